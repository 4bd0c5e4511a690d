#pragma once
#include <string_view>

#include "platform/console.h"

namespace editor {

// The numbers of the editor's own fatal screens, beyond the run-time errors
// (a missing file, 53, and a file that is no user file, 59 or 63, have
// screens of their own too).
inline constexpr int kNoConfigFile = 1;           // no CORBIEL.CFG here
inline constexpr int kNoBoardFile = 101;          // a file of the board is missing
inline constexpr int kNoMainDirectory = 112;      // the configuration's main directory is missing
inline constexpr int kEmptyConferenceFile = 123;  // a conference definition file holds nothing
inline constexpr int kBackupFailed = 186;         // the disk would not take the backup

// The editor's one failure handler: clears the screen, draws the screen for
// the number and ends the program (throws platform::ProgramExit{1}).
[[noreturn]] void FatalError(platform::Console& con, int number);
// The two screens start-up ends with directly; both end the program.
[[noreturn]] void PathErrorScreen(platform::Console& con);
[[noreturn]] void ExecutableFileScreen(platform::Console& con);
// Another program holds the user file: the editor ends before it writes
// anything. holderLine names a holder that only the board's lock file
// showed.
[[noreturn]] void BoardInUseScreen(platform::Console& con, std::string_view holderLine = {});

}  // namespace editor
