#pragma once
// Running a program on the user's terminal: the terminal backend when input
// and output are a terminal, plain text otherwise. The terminal is given
// back in its normal mode on every way out, and the last screen is left
// visible.
#include <functional>

#include "platform/console.h"

namespace platform {

// Runs body on a console of the real terminal and returns the exit status:
// the status of the ProgramExit that ended it, 0 when body returns, 1 after
// an exception that nothing handled. SIGINT, SIGTERM and SIGHUP restore the
// terminal and end the process with status 128 + the signal's number.
int RunOnTerminal(const std::function<void(Console&)>& body, EndOfInput policy);

}  // namespace platform
