#pragma once
// The lists of private file areas and private message conferences with the
// access of the user on screen, ten to a page, and the dialog that flips
// that access for one conference. The private configuration menu calls them
// with LoadOnly (load the names, draw nothing), with ChangeMode (the dialog
// at once), or plainly (the list).
#include <string_view>

#include "editor/editor_state.h"

namespace editor {

void FileAreaList(EditorState& st);
void MsgAreaList(EditorState& st);

// Judge a text typed in the change dialog: the number of a private
// conference of the kind, 1 to 9999. Refusals show their own waits.
bool CheckFileConfChoice(EditorState& st, std::string_view text);
bool CheckMsgConfChoice(EditorState& st, std::string_view text);

// Screen pieces the menu and the lists share.
// Rows first..last (at most 24) blanked on black.
void BlankRows(platform::Console& con, int first, int last);
// The 8 columns at (8,38) where an empty list says "None".
void BlankNoneWord(platform::Console& con);

}  // namespace editor
