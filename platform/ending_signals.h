#pragma once
// The signals that end the program from outside (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT): whoever changed the terminal's modes catches them to give the
// modes back first.
#include <signal.h>

#include <array>

namespace platform {

inline constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
using EndingHandlers = std::array<struct sigaction, std::size(kEndingSignals)>;

// Puts handler in for each of them, each blocking the others while it
// runs; a signal the caller ignores (nohup) stays ignored. Returns what was
// in before.
EndingHandlers CatchEndingSignals(void (*handler)(int));
void RestoreEndingSignals(const EndingHandlers& previous);

}  // namespace platform
