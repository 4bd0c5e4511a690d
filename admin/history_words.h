#pragma once
// What an entry of the board's journal changed, in the words of the record
// screen's fields: every wording of history, undo and restore is here, the
// fields named and worded as the field table (shared/user_fields) says.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shared/journal_entry.h"

namespace boardusers {

struct ChangeLine {
  std::string field;  // a field's name, "access" of a conference, "records"
  std::string before;
  std::string after;
};

struct ChangeWords {
  std::string user;  // the record's user name as the entry leaves it; empty when none
  std::vector<ChangeLine> lines;
  std::string note;  // what the lines do not say: "USERS.IDX in step", "entry 4 taken back"
};

// nameNow gives a record's name as the user file holds it now, for an
// entry that holds no whole record (a toggle); asked only then.
ChangeWords WordsOf(const shared::JournalEntry& entry, const std::function<std::string(int64_t)>& nameNow);

// "record 3's security_level", "MWORK\F0001.USR record 3", "MWORK\USERS.IDX":
// what changed since an entry, so that it cannot be taken back.
std::string ChangedPlace(const shared::FileChange& change, int64_t offset);

// "2027-01-01 05:20:11" (UTC), and the first second of a "YYYY-MM-DD"
// date (UTC); nothing for another text.
std::string TimeText(int64_t seconds);
std::optional<int64_t> DateStart(const std::string& text);

}  // namespace boardusers
