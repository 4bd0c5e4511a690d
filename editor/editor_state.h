#pragma once
// What start-up leaves for the screens and the record they stand on, with
// the console and the open user file, in one object that is passed to the
// code that needs it: a test builds one, runs a command on it and looks at
// it. The conference lists keep their own state (area_lists.h). Tables are
// indexed from 1 as the board numbers records; element 0 is unused.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/keyboard.h"
#include "editor/shown_record.h"
#include "editor/text_table.h"
#include "platform/console.h"
#include "platform/lock_file.h"
#include "platform/random.h"
#include "shared/journal.h"
#include "shared/user_file.h"

namespace editor {

// Everything but the console and the open user file: what start-up leaves
// for the screens, which a state can take over from another; and the
// record the screens stand on.
struct EditorTables : ShownRecord {
  platform::Random rnd;

  // Start-up.
  std::string CommandLine;
  bool ConfigRead = false;
  std::array<std::string, 16> ConfigEntries;  // 1..15
  std::string UserFilePath;
  int16_t UserCount = 0;
  std::vector<int16_t> UserProtocol;            // 1..UserCount
  TextTable UserProtocolName;                   // 1..UserCount
  TextTable UserNameTable;                      // 1..UserCount
  // The record screen fills the names table once, the first time it opens
  // (which also counts the records again and starts at record 1).
  bool NamesLoaded = false;

  // External protocol menu.
  std::vector<std::string> ExtProtocolLine;     // 1..15 (at most), as loaded
  std::array<std::string, 16> ExtProtocolKey;   // 1..15
  int16_t ExtProtocolKeyCount = 0;

  // The conference definition files' records, which size the lists'
  // tables (ConfLists, area_lists.h).
  int16_t FileConfCount = 0;
  int16_t MsgConfCount = 0;
};

struct EditorState : EditorTables {
  explicit EditorState(platform::Console& console) : con(console), keyboard(console) {}
  // On console, from a copy of the tables another state's start-up made;
  // the user file is not open yet (the record screen opens and locks it).
  EditorState(platform::Console& console, const EditorTables& tables)
      : EditorTables(tables), con(console), keyboard(console) {}

  platform::Console& con;
  // Every key the editor reads comes through it, whichever screen reads.
  Keyboard keyboard;
  shared::UserFile userFile;  // open and locked from start-up to the end of the run
  // The board's lock file beside the user file's lock, for a user file
  // held for writing; removed before the user file closes.
  platform::LockFile boardLock;
  // The board's journal, once the user file is held for writing; the
  // writes of shared/ record themselves in it while journalInUse lasts.
  std::optional<shared::Journal> journal;
  std::optional<shared::JournalInUse> journalInUse;

  bool HasSwitch(const char* name) const { return CommandLine.find(name) != std::string::npos; }
};

}  // namespace editor
