#pragma once
// The lists of private file areas and private message conferences with the
// access of the user on screen, ten to a page, and the dialog that flips
// that access for one conference.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "editor/editor_state.h"
#include "editor/text_table.h"

namespace editor {

// What the lists keep of one kind of conference, from the first time the
// menu opens to the end of the run.
struct ConfTable {
  explicit ConfTable(int16_t records)
      : count(records), numbers(static_cast<size_t>(records > 0 ? records : 0) + 1, 0.0f) {}
  // The definition file's records when start-up measured it.
  int16_t count;
  // 1..count, read from the definition file the first time the list is
  // drawn or loaded: a private conference's name is not empty.
  std::optional<TextTable> names;
  // The private conferences' record numbers in order, then zeros.
  std::vector<float> numbers;  // 1..count
};

// The two lists' state, made from the counts start-up measured.
struct ConfLists {
  explicit ConfLists(const EditorTables& tables) : file(tables.FileConfCount), msg(tables.MsgConfCount) {}
  ConfTable file;
  ConfTable msg;
  // A list's rows stand in rows 3 to 13, for the menu to blank.
  bool shown = false;
};

// How the private configuration menu opens a list.
enum class ListStart {
  Show,        // the list, page by page
  LoadOnly,    // load the names (once a run) and draw nothing
  ChangeMode,  // the change dialog at once
};

void FileAreaList(EditorState& st, ConfLists& lists, ListStart start = ListStart::Show);
void MsgAreaList(EditorState& st, ConfLists& lists, ListStart start = ListStart::Show);

// Judge a text typed in the change dialog: the number of a private
// conference of the kind, 1 to 9999. Refusals show their own waits.
bool CheckFileConfChoice(EditorState& st, ConfLists& lists, std::string_view text);
bool CheckMsgConfChoice(EditorState& st, ConfLists& lists, std::string_view text);

// Screen pieces the menu and the lists share.
// Rows first..last (at most 24) blanked on black; these blanks, and those
// of the next, keep the foreground last drawn in.
void BlankRows(platform::Console& con, int first, int last);
// The 8 columns at (8,38) where an empty list says "None".
void BlankNoneWord(platform::Console& con);

}  // namespace editor
