#pragma once
// The lists of private file areas and private message conferences with the
// access of the user on screen, ten to a page, and the dialog that flips
// that access for one conference.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "editor/keyboard.h"
#include "editor/text_table.h"
#include "platform/console.h"
#include "shared/board_paths.h"
#include "shared/user_file.h"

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

// The two lists' state, made from the definition files' records that
// start-up measured.
struct ConfLists {
  ConfLists(int16_t fileConfs, int16_t msgConfs) : file(fileConfs), msg(msgConfs) {}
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

// What a list works on: the screen and the keys, the user file (on a board
// that may only be read a change is turned away), the board's files, the
// user whose access it shows, and the tables of both lists.
struct ListState {
  platform::Console& con;
  Keyboard& keyboard;
  const shared::UserFile& userFile;
  const shared::BoardPaths& paths;
  int16_t record;
  ConfLists& lists;
};

void FileAreaList(const ListState& list, ListStart start = ListStart::Show);
void MsgAreaList(const ListState& list, ListStart start = ListStart::Show);

// Judge a text typed in the change dialog: the number of a private
// conference of the kind, 1 to 9999. Refusals show their own waits.
bool CheckFileConfChoice(const ListState& list, std::string_view text);
bool CheckMsgConfChoice(const ListState& list, std::string_view text);

// Screen pieces the menu and the lists share.
// Rows first..last (at most 24) blanked on black; these blanks, and those
// of the next, keep the foreground last drawn in.
void BlankRows(platform::Console& con, int first, int last);
// The 8 columns at (8,38) where an empty list says "None".
void BlankNoneWord(platform::Console& con);

}  // namespace editor
