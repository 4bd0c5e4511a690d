#pragma once
#include <cstdint>

#include "editor/area_lists.h"
#include "editor/keyboard.h"
#include "editor/shown_record.h"
#include "editor/text_table.h"
#include "platform/console.h"
#include "shared/board_paths.h"
#include "shared/user_file.h"

namespace editor {

// What the private configuration menu works on: the screen and the keys,
// the user file held for the run, the record on screen (the menu steps it,
// and the record screen goes on from the one it leaves), the names a
// search looks in, the board's files, and the lists' tables, which outlive
// the menu.
struct MenuState {
  platform::Console& con;
  Keyboard& keyboard;
  const shared::UserFile& userFile;
  ShownRecord& shown;
  const TextTable& userNames;  // 1..userCount
  int16_t userCount;
  shared::BoardPaths paths;
  ConfLists& lists;

  // A list of the user on screen.
  ListState List() const { return {con, keyboard, userFile, paths, shown.CurrentRecord, lists}; }
};

// The private configuration menu; returns when "{" is pressed.
void PrivateConfigMenu(const MenuState& menu);

}  // namespace editor
