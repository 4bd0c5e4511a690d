#pragma once
#include "platform/console.h"
#include <string>

namespace fixer {

// The text after the program name as the fixer takes it: the arguments
// joined by one blank, leading blanks removed, a to z in capitals.
std::string MakeCommandLine(int argc, char** argv);
// One run of the fixer on the command line; ends by throwing
// platform::ProgramExit (0 after the credit, 1 after a fatal screen).
[[noreturn]] void RunFixer(platform::Console& con, const std::string& commandLine);

}  // namespace fixer
