#pragma once
// The lists of private file areas and private message conferences with the
// access of the user on screen, ten to a page, and the dialog that flips
// that access for one conference.
#include <string_view>

#include "editor/editor_state.h"

namespace editor {

// How the private configuration menu opens a list.
enum class ListStart {
  Show,        // the list, page by page
  LoadOnly,    // load the names (once a run) and draw nothing
  ChangeMode,  // the change dialog at once
};

void FileAreaList(EditorState& st, ListStart start = ListStart::Show);
void MsgAreaList(EditorState& st, ListStart start = ListStart::Show);

// Judge a text typed in the change dialog: the number of a private
// conference of the kind, 1 to 9999. Refusals show their own waits.
bool CheckFileConfChoice(EditorState& st, std::string_view text);
bool CheckMsgConfChoice(EditorState& st, std::string_view text);

// Screen pieces the menu and the lists share.
// Rows first..last (at most 24) blanked on black; these blanks, and those
// of the next, keep the foreground last drawn in.
void BlankRows(platform::Console& con, int first, int last);
// The 8 columns at (8,38) where an empty list says "None".
void BlankNoneWord(platform::Console& con);

}  // namespace editor
