#pragma once
// What `check` finds on a board, piece by piece: the findings on one user
// record, and those on the name index against the records' keys. Each
// finding is one text; RunCheck puts the file and the record in front.
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/user_file.h"
#include "shared/user_index.h"
#include "shared/user_record.h"

namespace boardusers {

// Every field against what the record screen's editors store: the ranges
// of the numbers and flags, the end mark of the texts within their input
// limits, a name that is not blank, the forms of the phone number and of
// the dates.
std::vector<std::string> RecordFindings(const shared::UserRecord& rec);
// The same by the rules alone, without the look below.
std::vector<std::string> FindingsByTheRules(const shared::UserRecord& rec);

// Nearly every record of a board has its phone number and its dates in
// their common forms and every number in range: such a record, told at a
// glance, has no finding, and the rules are kept for the rest. True only
// where the rules find nothing.
bool PlainlyClean(const shared::UserRecord& rec);
// "555-123-4567", its first group not 000.
bool PlainPhoneNumber(std::string_view phone);
// "MM/DD/YY" with a month from 01 to 12 and a day up to 31.
bool PlainDate(std::string_view date);

struct FileFinding {
  int64_t record;  // 0 when about the file as a whole
  std::string text;
  bool noRecords = false;  // no user records at all: none is worth judging
  bool lastName = false;   // the last record's name, which a new name mends
};

// The start-up's tests of the user file, in its order (a file without
// records, a program, a last name the board will not take, a torn last
// record), and the reach of the index's record numbers.
std::vector<FileFinding> UserFileFindings(const shared::UserFile& users);
// Those findings told on err, each followed by what the command does
// about it (outcome), but for the last name where passLastName; true when
// any was told.
bool ComplainOfFileFindings(const shared::UserFile& users, std::string_view fileName, std::string_view outcome,
                            bool passLastName, std::ostream& err);

struct IndexFinding {
  int64_t entry;   // its place in the index from 1; 0 for a record without an entry
  int64_t record;  // the record the finding is about
  std::string text;
};

// The index's entries (in file order) against keys, keys[r - 1] being
// the key of record r: entries of records the user file does not hold,
// repeated records, stale keys, entries out of order, records without an
// entry.
std::vector<IndexFinding> IndexFindings(std::span<const shared::UserIndexEntry> entries,
                                        std::span<const int32_t> keys);

}  // namespace boardusers
