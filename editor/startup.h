#pragma once
#include <string>

#include "editor/editor_state.h"
#include "platform/console.h"

namespace editor {

// The whole run of the editor after the command line is taken: checks,
// backup, tables, then the two screens in turn. Ends only by throwing
// platform::ProgramExit (quit or a fatal screen).
[[noreturn]] void RunEditor(EditorState& st);
// The two parts of RunEditor. StartEditor returns once the checks, the
// backup and the tables are done (or throws as RunEditor does); RunScreens
// then runs the two screens in turn, on that state or on one that took
// over its tables.
void StartEditor(EditorState& st);
[[noreturn]] void RunScreens(EditorState& st);
// How a run of the editor ended.
struct EditorEnd {
  int status = 0;           // 0 after a quit or the end of input, 1 after a fatal screen
  bool inputEnded = false;  // the keys ran out
  int runTimeError = 0;     // the run-time error that ended it, if one did
};
// RunEditor on a state made ready for it, every way out turned into how it
// ended; the fatal screens have been drawn.
EditorEnd RunEditorToEnd(EditorState& st);
// RunScreens so, on a state that start-up made ready for it.
EditorEnd RunScreensToEnd(EditorState& st);
// The editor on a console, every way out turned into an exit status: 0
// after a quit (or the end of input, taken as a quit), 1 after a fatal
// screen. A failed operation becomes the fatal screen of its run-time error
// number; running out of memory is run-time error 7.
int RunEditorMain(platform::Console& con, const std::string& commandLine);

}  // namespace editor
