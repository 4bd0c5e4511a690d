#pragma once
#include <string>

#include "editor/editor_state.h"
#include "platform/console.h"

namespace editor {

// The whole run of the editor after the command line is taken: checks,
// backup, tables, then the two screens in turn. Ends only by throwing
// platform::ProgramExit (quit or a fatal screen).
[[noreturn]] void RunEditor(EditorState& st);
// The editor on a console, every way out turned into an exit status: 0
// after a quit (or the end of input, taken as a quit), 1 after a fatal
// screen. A failed operation becomes the fatal screen of its run-time error
// number; running out of memory is run-time error 7.
int RunEditorMain(platform::Console& con, const std::string& commandLine);

}  // namespace editor
