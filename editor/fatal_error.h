#pragma once
#include "editor/editor_state.h"

namespace editor {

// The editor's one failure handler: clears the screen, draws the screen for
// the number and ends the program (throws platform::ProgramExit{1}).
[[noreturn]] void FatalError(EditorState& st, int number);
// The two screens start-up ends with directly; both end the program.
[[noreturn]] void PathErrorScreen(EditorState& st);
[[noreturn]] void ExecutableFileScreen(EditorState& st);
// Another program holds the user file: the editor ends before it writes
// anything.
[[noreturn]] void BoardInUseScreen(EditorState& st);

}  // namespace editor
