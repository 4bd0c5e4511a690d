#pragma once
// The editor's settings file and the paths of the board's files.
#include <string>
#include <string_view>

#include "editor/editor_state.h"
#include "shared/board_paths.h"

namespace editor {

// Entry n (1..15) of CORBIEL.CFG, "" past its last line. The file is read
// once, on the first call; a missing file is run-time error 53.
std::string ConfigLine(EditorState& st, int n);
// The board whose main directory is entry 2.
shared::BoardPaths BoardPathsOf(EditorState& st);
// A board file under the main directory (entry 2), joined with exactly one
// separator: BbsPath("MWORK\\FAREA.DAT").
std::string BbsPath(EditorState& st, std::string_view rel);

}  // namespace editor
