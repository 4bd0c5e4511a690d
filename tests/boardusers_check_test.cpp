// boardusers check: a clean board, every kind of finding on the user file
// and on the index, one line each naming the file and the record, and a
// board in use.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

#include "admin/check.h"
#include "boardusers_board.h"
#include "shared/user_file.h"
#include "shared/user_index.h"

namespace {

using boardusers_test::Outcome;
using boardusers_test::RunCommand;
using boardusers_test::SmallBoard;
namespace f = shared::fields;

// Runs check on the small board with its two output streams caught apart, so that findings and
// faults can be told from each other.
Outcome Check(const SmallBoard& b, const boardusers::Args& args = {}) { return RunCommand(boardusers::RunCheck, b.board, args); }

TEST(BoardusersCheck, CleanBoardPassesAndStaysClean) {
  SmallBoard b;
  Outcome o = Check(b);
  EXPECT_EQ(o.status, boardusers::kExitOk) << o.out << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "");

  // A rename as the editor does it, the index first and then the record,
  // leaves a board that is as clean.
  std::string name = "ann marie lee-smith";
  // Check compares the key in the index with the key of the name in the record, so both steps must
  // use the same name. The numbers are the record, 2, and the board's count of users, 5.
  shared::UpdateIndexEntry(b.dir.str() + "/MWORK", name, 2, 5);
  {
    // The block closes the user file before check opens it. The record is read first and written
    // back whole, so the fields other than the name keep their values.
    shared::UserFile users(b.usersPath());
    shared::UserRecord rec;
    users.ReadRecord(2, rec);
    rec.StoreText(f::Name, name);
    users.WriteRecord(2, rec);
  }
  o = Check(b);
  EXPECT_EQ(o.status, boardusers::kExitOk) << o.out << o.err;
}

// One change to a clean record and the full text of the one finding it must cause.
struct RecordCase {
  const char* what;
  std::function<void(shared::UserRecord&)> change;
  const char* finding;  // nullptr: the value is one the editor takes
};

TEST(BoardusersCheck, FieldsAgainstTheEditorsRanges) {
  // The 32-bit counters run from -2147483647, one above the type's lowest value, just as the time
  // left stops at -32767; the lowest value itself is a finding in both sizes.
  constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
  // Most ranges are tried at a bound or one step past it. StoreText suits the ordinary texts, but
  // a field without its NUL has to be filled byte by byte: a name has 31 bytes, so 30 letters pass
  // and 31 do not. The last case stores byte 0x81, which is "ü" in code page 437, and expects it
  // in the message as the UTF-8 bytes C3 BC.
  const RecordCase cases[] = {
      {"lowest security level", [](auto& r) { r.Set(f::SecurityLevel, 0); }, nullptr},
      {"highest security level", [](auto& r) { r.Set(f::SecurityLevel, 32767); }, nullptr},
      {"negative security level", [](auto& r) { r.Set(f::SecurityLevel, -1); },
       "the security level is -1, outside 0 to 32767"},
      {"one call", [](auto& r) { r.Set(f::CallCount, 1); }, nullptr},
      {"no calls", [](auto& r) { r.Set(f::CallCount, 0); }, "the number of calls is 0, outside 1 to 32767"},
      {"lowest 16-bit call count", [](auto& r) { r.Set(f::CallCount, -32768); },
       "the number of calls is -32768, outside 1 to 32767"},
      {"lowest time the editor takes", [](auto& r) { r.Set(f::TimeLeftToday, -32767); }, nullptr},
      {"time below it", [](auto& r) { r.Set(f::TimeLeftToday, -32768); },
       "the time left today is -32768, outside -32767 to 32767"},
      {"help level beyond", [](auto& r) { r.Set(f::HelpLevel, 3); }, "the help level is 3, outside 0 to 2"},
      {"locked out 2", [](auto& r) { r.Set(f::LockedOut, 2); }, "the locked out flag is 2, outside 0 to 1"},
      {"deleted -1", [](auto& r) { r.Set(f::Deleted, -1); }, "the deleted flag is -1, outside 0 to 1"},
      {"net status unknown", [](auto& r) { r.Set(f::NetStatus, 2); }, "the net status is 2, outside 0 to 1"},
      {"lowest counter the editor takes", [](auto& r) { r.Set(f::UploadCount, kMin32 + 1); }, nullptr},
      {"counter below it", [](auto& r) { r.Set(f::MessageCount, kMin32); },
       "the number of messages is -2147483648, outside -2147483647 to 2147483647"},
      {"editor 7", [](auto& r) { r.Set(f::DefaultEditor, 7); }, "the default editor is 7, outside 0 to 2"},
      {"chat -1", [](auto& r) { r.Set(f::ChatStatus, -1); }, "the chat status is -1, outside 0 to 1"},
      {"blank name", [](auto& r) { r.StoreText(f::Name, "   "); }, "the name is blank"},
      {"name of 30 letters", [](auto& r) { r.StoreText(f::Name, std::string(30, 'a')); }, nullptr},
      {"name without its end", [](auto& r) { std::fill_n(r.data() + f::Name.offset, 31, 'a'); },
       "the name fills its 31 bytes with no end mark (NUL)"},
      {"password without its end", [](auto& r) { std::fill_n(r.data() + f::Password.offset, 16, 'x'); },
       "the password fills its 16 bytes with no end mark (NUL)"},
      {"phone without dashes", [](auto& r) { r.StoreText(f::PhoneNumber, "5551234567"); },
       "the phone number \"5551234567\" is not of the form XXX-XXX-XXXX"},
      {"phone with letters", [](auto& r) { r.StoreText(f::PhoneNumber, "555-CALL-ME"); },
       "the phone number \"555-CALL-ME\" is not of the form XXX-XXX-XXXX"},
      {"phone of zeros", [](auto& r) { r.StoreText(f::PhoneNumber, "000-123-4567"); },
       "the phone number \"000-123-4567\" is not of the form XXX-XXX-XXXX"},
      {"empty phone", [](auto& r) { r.StoreText(f::PhoneNumber, ""); },
       "the phone number \"\" is not of the form XXX-XXX-XXXX"},
      {"short groups, dashes anywhere", [](auto& r) { r.StoreText(f::PhoneNumber, "5-5-1"); }, nullptr},
      {"birth date with dashes", [](auto& r) { r.StoreText(f::BirthDate, "04-12-71"); },
       "the birth date \"04-12-71\" is not of the form MM/DD/YY"},
      {"birth date too short", [](auto& r) { r.StoreText(f::BirthDate, "4/12/71"); },
       "the birth date \"4/12/71\" is not of the form MM/DD/YY"},
      {"month 13", [](auto& r) { r.StoreText(f::BirthDate, "13/12/71"); },
       "the birth date \"13/12/71\" has month 13"},
      {"day 32", [](auto& r) { r.StoreText(f::FirstCallDate, "01/32/93"); },
       "the date of first call \"01/32/93\" has day 32"},
      {"empty first call", [](auto& r) { r.StoreText(f::FirstCallDate, ""); },
       "the date of first call \"\" is not of the form MM/DD/YY"},
      {"a phone in code page 437", [](auto& r) { r.StoreText(f::PhoneNumber, "\x81-1"); },
       "the phone number \"\xC3\xBC-1\" is not of the form XXX-XXX-XXXX"},
  };
  for (const RecordCase& c : cases) {
    // A fresh record for each case keeps one change from adding its finding to the next.
    shared::UserRecord rec = boardbuilder::SampleUser("Ann Lee");
    c.change(rec);
    std::vector<std::string> found = boardusers::RecordFindings(rec);
    if (!c.finding) {
      // The message is put together only when the expectation fails, and then there is a first
      // finding to show; on an empty list front() would be undefined.
      EXPECT_TRUE(found.empty()) << c.what << ": " << found.front();
    } else {
      // Exactly one finding: a bad value must not be reported twice, say as a wrong month and also
      // as a wrong form. ASSERT is needed because the next line reads the first element.
      ASSERT_EQ(found.size(), 1u) << c.what;
      EXPECT_EQ(found.front(), c.finding) << c.what;
    }
  }
}

TEST(BoardusersCheck, FindingLinesNameTheFileAndTheRecord) {
  SmallBoard b;
  std::string users = b.Users();
  // Records count from 1 but their bytes from 0, so record 3 starts at 2 * 256 = 512 and record 4
  // at 768.
  boardbuilder::Put16(users, 2 * 256 + f::HelpLevel.offset, 5);  // record 3
  boardbuilder::Put16(users, 3 * 256 + f::CallCount.offset, 0);  // record 4
  // The names are as before, so the index still fits and the two field findings are the whole
  // report.
  b.SetUsers(users);
  Outcome o = Check(b);
  // Findings are the command's result and go to the output stream; the status alone marks the
  // board as faulty, and the error stream stays empty.
  EXPECT_EQ(o.status, boardusers::kExitBoardFault);
  EXPECT_EQ(o.out, b.usersPath() + ": record 3: the help level is 5, outside 0 to 2\n" + b.usersPath() +
                       ": record 4: the number of calls is 0, outside 1 to 32767\n");
  EXPECT_EQ(o.err, "");
}

TEST(BoardusersCheck, FindingsOfALargeBoardInRecordOrder) {
  // Large enough to be judged in several parts: the report must still run
  // from the first record to the last, every finding once.
  constexpr int kUsers = 20000;
  std::vector<shared::UserRecord> users;
  std::vector<std::string> names;
  for (int i = 1; i <= kUsers; ++i) {
    names.push_back("User " + std::to_string(i));
    users.push_back(boardbuilder::SampleUser(names.back()));
  }
  std::string expected;
  testsupport::TempDir dir;
  const std::string path = dir.str() + "/MWORK/USERS.DAT";
  // Steps of 1999 touch records 1, 2000, 3999 and so on up to 19991: eleven findings spread over
  // the whole file. Their lines are collected in the same order, so a part reported early or late
  // shows up as a difference.
  for (int r = 1; r <= kUsers; r += 1999) {
    users[r - 1].Set(f::ChatStatus, 9);
    expected += path + ": record " + std::to_string(r) + ": the chat status is 9, outside 0 to 1\n";
  }
  dir.Write(boardbuilder::kUsersFile, boardbuilder::UserFile(users));
  // The records were built from the old name, so changing it here spoils the index alone.
  names.back() = "Someone Else";  // the last record's key is stale
  dir.Write(boardbuilder::kIndexFile, boardbuilder::IndexFile(names));
  Outcome o = RunCommand(boardusers::RunCheck, boardusers::Board{path, dir.str()});
  EXPECT_EQ(o.status, boardusers::kExitBoardFault);
  // ASSERT because the next line cuts the output at this length, and substr throws when the text
  // is shorter.
  ASSERT_EQ(o.out.substr(0, expected.size()), expected);
  std::string rest = o.out.substr(expected.size());
  // Looks for the record and not the entry's number, since the place of an entry follows from its
  // key.
  EXPECT_NE(rest.find("(record 20000): stale key "), std::string::npos) << rest;
  EXPECT_EQ(std::count(rest.begin(), rest.end(), '\n'), 1) << rest;
}

// The entries of the small board's index in file order, by their record
// numbers: the builder's order is 4 5 ... as the keys fall.
std::vector<shared::UserIndexEntry> Entries(const SmallBoard& b) { return shared::DecodeIndex(b.Index()); }

// The entries are encoded in the order given; the cases below rely on this to store an index that
// is out of order.
std::string Bytes(const std::vector<shared::UserIndexEntry>& e) { return shared::EncodeIndex(e); }

// The place counts from 0 while the findings count entries from 1, so callers add 1. A record
// without an entry fails the test but still returns a place, which lets the caller run on.
size_t PlaceOf(const std::vector<shared::UserIndexEntry>& e, int16_t record) {
  for (size_t p = 0; p < e.size(); ++p)
    if (e[p].RecordNo == record) return p;
  ADD_FAILURE() << "no entry of record " << record;
  return 0;
}

TEST(BoardusersCheck, EveryKindOfIndexFinding) {
  struct Case {
    const char* what;
    // Changes the board; returns the lines check must print, after the
    // index's path and ": ".
    std::function<std::vector<std::string>(SmallBoard&)> spoil;
  };
  // Each case spoils one thing and lists every line that must follow from it. As the whole output
  // is compared, a fault that drew further findings after it would fail the case too.
  const Case cases[] = {
      {"missing",
       [](SmallBoard& b) -> std::vector<std::string> {
         std::filesystem::remove(b.dir.path() / boardbuilder::kIndexFile);
         return {"missing: the board cannot find any user by name (boardusers reindex writes it)"};
       }},
      {"stale key: a name changed without the index",
       [](SmallBoard& b) -> std::vector<std::string> {
         // Record 2 is bytes 256 to 511. It is taken out, renamed and put back at the same length,
         // so the records after it do not move. The index is not written, which leaves its key for
         // "Ann Lee" stale.
         std::string users = b.Users();
         shared::UserRecord rec;
         std::copy_n(users.begin() + 256, 256, rec.data());
         rec.StoreText(f::Name, "Ann Other");
         users.replace(256, 256, reinterpret_cast<const char*>(rec.data()), 256);
         b.SetUsers(users);
         auto e = Entries(b);
         size_t p = PlaceOf(e, 2);
         // Eight hexadecimal digits and the closing NUL.
         char old[9], now[9];
         // The cast gives the format the unsigned value it needs; a key that is negative as a
         // signed number still prints as its eight digits.
         std::snprintf(old, sizeof old, "%08X", static_cast<uint32_t>(shared::CRC32STR("Ann Lee")));
         std::snprintf(now, sizeof now, "%08X", static_cast<uint32_t>(shared::CRC32STR("Ann Other")));
         return {"entry " + std::to_string(p + 1) + " (record 2): stale key " + old +
                 "; the record's name has the key " + now};
       }},
      {"an entry for a record that does not exist, in its place",
       [](SmallBoard& b) -> std::vector<std::string> {
         auto e = Entries(b);
         // Key -1 is FFFFFFFF unsigned, so the sixth entry is in order and only its record number,
         // 9 on a board of 5 users, is wrong.
         e.push_back({-1, 9});  // the largest key read as unsigned: last
         b.SetIndex(Bytes(e));
         return {"entry 6 (record 9): names a record the user file does not hold (it has 5)"};
       }},
      {"a record's entry twice",
       [](SmallBoard& b) -> std::vector<std::string> {
         auto e = Entries(b);
         // The copy has the same key and the same record as the entry before it. Among equal keys
         // the record numbers must fall, so an exact repeat is out of order as well as a repeat,
         // and both lines are due.
         e.push_back(e.back());
         b.SetIndex(Bytes(e));
         int r = e.back().RecordNo;
         return {"entry 6 (record " + std::to_string(r) + "): out of order after entry 5",
                 "entry 6 (record " + std::to_string(r) + "): repeats the record of entry 5"};
       }},
      {"two entries swapped",
       [](SmallBoard& b) -> std::vector<std::string> {
         auto e = Entries(b);
         // Entry 2 now holds what used to be first and is out of order after entry 1. Entry 3
         // still sorts after that one, so a single line is expected although two entries moved.
         std::swap(e[0], e[1]);
         b.SetIndex(Bytes(e));
         return {"entry 2 (record " + std::to_string(e[1].RecordNo) + "): out of order after entry 1"};
       }},
      {"equal keys with the lower record first",
       [](SmallBoard& b) -> std::vector<std::string> {
         auto e = Entries(b);
         // Both users named John Smith have one key, and the entry of record 5 stands directly
         // before that of record 4. After the swap record 5 is at the later place, p4, and that is
         // the entry reported.
         size_t p4 = PlaceOf(e, 4), p5 = PlaceOf(e, 5);
         EXPECT_EQ(p5 + 1, p4) << "the higher record of one name stands first";
         std::swap(e[p4], e[p5]);
         b.SetIndex(Bytes(e));
         return {"entry " + std::to_string(p4 + 1) + " (record 5): out of order after entry " + std::to_string(p5 + 1)};
       }},
      {"a record without an entry",
       [](SmallBoard& b) -> std::vector<std::string> {
         auto e = Entries(b);
         // The four entries left are still in order, so the gap can be noticed only by going
         // through the records; hence the line names a record and no entry.
         e.erase(e.begin() + static_cast<std::ptrdiff_t>(PlaceOf(e, 3)));
         b.SetIndex(Bytes(e));
         return {"record 3: has no entry: the board cannot find this user by name"};
       }},
      {"a torn tail",
       [](SmallBoard& b) -> std::vector<std::string> {
         // Three bytes after five whole entries: the remainder is numbered as entry 6, and the
         // five before it are still judged as sound.
         b.SetIndex(b.Index() + std::string("\x01\x02\x03", 3));
         return {"entry 6: torn: 3 bytes of an entry at the end"};
       }},
  };
  for (const Case& c : cases) {
    SmallBoard b;
    std::string expected;
    // The call to spoil both damages the board and returns the expected lines, so it has to run
    // before check does.
    for (const std::string& line : c.spoil(b)) expected += b.indexPath() + ": " + line + "\n";
    Outcome o = Check(b);
    EXPECT_EQ(o.status, boardusers::kExitBoardFault) << c.what;
    EXPECT_EQ(o.out, expected) << c.what;
    EXPECT_EQ(o.err, "") << c.what;
  }
}

TEST(BoardusersCheck, UserFilesTheEditorWouldNotStartOn) {
  // Closes the lines for files that the editor refuses to open; the case of a program has its own
  // wording instead.
  const std::string noStart = ": the editor will not start on this file\n";
  struct Case {
    const char* what;
    std::function<std::string(const std::string&)> change;  // the user file's bytes
    std::string lines;                                     // after the user file's path
  };
  // The name is at the start of a record, so the changes at bytes 0 and 4 * 256 = 1024 hit the
  // names of records 1 and 5. "MZ" begins with a letter and would pass the test of the first byte,
  // so it needs a rule of its own. The "7" is byte 55, below "A".
  const Case cases[] = {
      {"empty", [](const std::string&) { return std::string(); }, ": holds no record (0 bytes)" + noStart},
      {"a program", [](std::string u) { return u.replace(0, 2, "MZ"); },
       ": record 1: begins with \"MZ\": this is a program, not a user file\n"},
      {"last name begins with a digit", [](std::string u) { return u.replace(4 * 256, 1, "7"); },
       ": record 5: the name begins with byte 55, outside \"A\" to \"z\"" + noStart},
      {"a byte too many", [](std::string u) { return u + "x"; },
       ": record 6: torn: 1 bytes of a record at the end" + noStart},
  };
  for (const Case& c : cases) {
    SmallBoard b;
    b.SetUsers(c.change(b.Users()));
    Outcome o = Check(b);
    EXPECT_EQ(o.status, boardusers::kExitBoardFault) << c.what;
    // Only the first line is compared, because a changed name or a lost record can also draw
    // findings on the index. Output without any line end gives an empty text here, as npos + 1
    // wraps to 0, and so fails.
    EXPECT_EQ(o.out.substr(0, o.out.find('\n') + 1), b.usersPath() + c.lines) << c.what << "\n" << o.out;
  }
}

TEST(BoardusersCheck, BoardInUseAndRefusedArguments) {
  SmallBoard b;
  {
    // Another reader is no hindrance: both hold read locks.
    shared::UserFile reader(b.usersPath(), platform::FileAccess::ReadOnly);
    ASSERT_EQ(reader.TryLock(), platform::LockOutcome::Locked);
    EXPECT_EQ(Check(b).status, boardusers::kExitOk);
  }
  {
    // Opened for writing, unlike the reader above, so its lock shuts check out. It is released at
    // the end of the block, before the calls below.
    shared::UserFile writer(b.usersPath());
    ASSERT_EQ(writer.TryLock(), platform::LockOutcome::Locked);
    Outcome o = Check(b);
    EXPECT_EQ(o.status, boardusers::kExitBoardFault);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "boardusers: " + b.usersPath() +
                         ": the board is in use by another program (the editor, the fixer or boardusers); try again "
                         "when it has finished\n");
  }
  // A wrong argument has a status of its own, apart from that of a faulty board, and its message
  // begins with the command's name as well as the program's.
  Outcome o = Check(b, {"--fix"});
  EXPECT_EQ(o.status, boardusers::kExitRefused);
  EXPECT_EQ(o.err, "boardusers check: takes no arguments, not \"--fix\"\n");

  // With the user file gone check ends on that fault, named on the error stream, although the
  // index is still there.
  std::filesystem::remove(b.dir.path() / boardbuilder::kUsersFile);
  o = Check(b);
  EXPECT_EQ(o.status, boardusers::kExitBoardFault);
  EXPECT_EQ(o.err, "boardusers: " + b.usersPath() + ": File not found\n");
}

}  // namespace

namespace {

// A board of several hundred users is read in more than one batch of
// records: the findings come in record order, and the index is judged
// against every record's key, whichever batch read it.
TEST(BoardusersCheck, ALargeBoardIsReportedInRecordOrder) {
  std::vector<std::string> names;
  std::vector<shared::UserRecord> users;
  for (int r = 1; r <= 700; ++r) {
    names.push_back("User " + std::to_string(r));
    users.push_back(boardbuilder::SampleUser(names.back()));
  }
  // Changed after the records were built and without touching a name, so these three faults leave
  // the index alone.
  for (int r : {3, 300, 650}) users[r - 1].Set(f::CallCount, 0);
  testsupport::TempDir dir;
  dir.Write(boardbuilder::kUsersFile, boardbuilder::UserFile(users));
  // Place 599 is record 600. The records already hold the old name, so only the entry's key
  // differs.
  names[599] = "Someone Else";  // record 600's entry keyed by another name
  dir.Write(boardbuilder::kIndexFile, boardbuilder::IndexFile(names));
  const boardusers::Board board{dir.str() + "/MWORK/USERS.DAT", dir.str()};

  Outcome o = RunCommand(boardusers::RunCheck, board);
  EXPECT_EQ(o.status, boardusers::kExitBoardFault) << o.err;
  std::vector<std::string> lines;
  // Takes the text up to each line end; a last piece without one would be dropped and show up as a
  // wrong count below.
  for (size_t at = 0, end; (end = o.out.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(o.out.substr(at, end - at));
  ASSERT_EQ(lines.size(), 4u) << o.out;
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(lines[static_cast<size_t>(k)], board.userFile + ": record " + std::to_string(std::vector{3, 300, 650}[static_cast<size_t>(k)]) +
                                                 ": the number of calls is 0, outside 1 to 32767");
  // The stale key of record 600 comes after the line for record 650: findings on the index follow
  // all those on the user file.
  EXPECT_NE(lines[3].find("(record 600): stale key"), std::string::npos) << lines[3];
}

}  // namespace
