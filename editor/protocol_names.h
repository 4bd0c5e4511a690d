#pragma once
// The names of the users' transfer protocols: five built in, and the
// board's external ones from NWORK\EXTPROT.MNU.
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/editor_state.h"

namespace editor {

// Loads the lines of EXTPROT.MNU that can take part in lookups (the first
// 15) into ExtProtocolLine; a missing file leaves the table empty.
void LoadExtProtocolMenu(EditorState& st);
// The name of a stored Protocol value: the board's menu first (while the
// file at path exists), then the built-in names.
std::string ProtocolNameOf(EditorState& st, std::string_view path, int16_t value);
// Names every user's protocol into UserProtocolName, showing each record
// number at row 15, column 45 as it goes.
void ProtocolNamePass(EditorState& st);

}  // namespace editor
