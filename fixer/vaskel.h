#pragma once
#include <iosfwd>
#include <string>

#include "platform/console.h"

namespace fixer {

// One run of the fixer on the command line; ends by throwing
// platform::ProgramExit (0 after the credit, 1 after a fatal screen). A
// board in use is waited for up to waitSeconds. A failure that the file
// layer words (a refused link) is also said on standard error, after the
// screen.
[[noreturn]] void RunFixer(platform::Console& con, const std::string& commandLine, double waitSeconds = 0);
// The numbers of the fixer's own fatal screens, beyond the run-time errors.
inline constexpr int kNoMainDirectory = 101;  // the command line names no directory
inline constexpr int kNoUserFile = 102;       // the directory holds no MWORK\USERS.DAT
inline constexpr int kNoCommandLine = 103;

// The fixer's failure handler: clears the screen, draws the screen for the
// number, and ends the program with status 1.
[[noreturn]] void FixerFatalError(platform::Console& con, int number);
// A value in the picture "**#####.###": rounded to three decimals, right
// aligned in 11 places, the places the number leaves empty filled with "*".
std::string StarPicture(double value);

}  // namespace fixer
