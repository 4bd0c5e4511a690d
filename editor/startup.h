#pragma once
#include "editor/editor_state.h"

namespace editor {

// The command line as the editor keeps it: the arguments joined by one
// blank, leading blanks removed, a to z in capitals.
std::string MakeCommandLine(int argc, char** argv);
// The whole run of the editor after the command line is taken: checks,
// backup, tables, then the two screens in turn. Ends only by throwing
// platform::ProgramExit (quit or a fatal screen).
[[noreturn]] void RunEditor(EditorState& st);

}  // namespace editor
