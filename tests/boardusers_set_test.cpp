// boardusers set: what it stores against what the editor's keys store for
// the same answer, what it refuses (and that a refusal writes nothing), the
// rename with the index, and the board's files it must not write.
#include <gtest/gtest.h>

#include <filesystem>

#include "admin/set.h"
#include "shared/user_fields.h"
#include "boardusers_board.h"
#include "field_editor_checks.h"
#include "platform/fault_injection.h"
#include "support/permissions.h"
#include "shared/user_file.h"
#include "shared/user_index.h"

namespace {

using boardusers_test::Outcome;
using boardusers_test::SmallBoard;
namespace f = shared::fields;
namespace fs = std::filesystem;

// The system date the date checks judge by: June 15 of a year ending in 95.
constexpr std::string_view kToday = "06-15-1995";

// The date is handed in and not taken from the clock, so a case such as first_call_date=06/16/95
// is "after today" on whatever day the tests run. Both outputs are caught apart, since many cases
// require one of them to be empty.
Outcome Set(const boardusers::Board& board, const boardusers::Args& args, std::string_view today = kToday) {
  std::ostringstream out, err;
  int status = boardusers::RunSetOn(board, args, today, out, err);
  return {status, out.str(), err.str()};
}

boardusers::Board BoardOf(const testsupport::Board& b) { return {b.userFile(), b.mainDir()}; }

// The bytes of a field of record 2 in a user file's bytes.
std::string FieldBytes(const std::string& users, const shared::FieldDescription& field) {
  return users.substr(static_cast<size_t>(256 + field.offset), static_cast<size_t>(field.size));
}

// The bytes a text field should hold: the text, a NUL, then blanks up to the field's size. "1-2-3"
// in the 13 bytes of a phone number is 5 characters, the NUL and 7 blanks; a password of 15
// characters and its NUL fill the 16 bytes with no blank left.
std::string Stored(const std::string& text, int size) {
  std::string out = text + '\0';
  out.resize(static_cast<size_t>(size), ' ');
  return out;
}

// The number's bytes, lowest first, as the file holds them. 32767 in two bytes is FF 7F. A
// negative value goes through the unsigned type, which keeps its two's complement: -5 in four
// bytes is FB FF FF FF.
std::string Number(int64_t value, int size) {
  std::string out;
  for (int k = 0; k < size; ++k) out.push_back(static_cast<char>(static_cast<uint64_t>(value) >> (8 * k)));
  return out;
}

// Ext(scan): the two characters of an extended key.
std::string Ext(char scan) { return std::string(1, '\0') + scan; }

// One answer given in two ways, as keys in the editor and as an argument of set, with the value
// both must store. For a field that is no text the number is compared and the stored text is left
// empty.
struct Accepted {
  unsigned char key;      // the editor's command
  std::string keys;       // what the sysop types there
  std::string assignment;
  std::string stored;     // the field's text as stored; for a number, empty
  int64_t number = 0;
};

TEST(BoardusersSet, StoresWhatTheEditorStoresAndOnlyThatField) {
  const Accepted cases[] = {
      {'S', "32767\r", "security_level=32767", "", 32767},
      {'S', "0\r", "security_level=0", "", 0},
      {'S', "-\r", "security_level=-", "", 0},  // a lone minus is the number 0
      // A digit put before a minus sign in insert mode: the number is what
      // stands before the minus.
      {'S', "-3" + Ext(75) + Ext(75) + Ext(82) + "5\r", "security_level=5-3", "", 5},
      {'T', "-32767\r", "time_left_today=-32767", "", -32767},
      {'C', "1\r", "call_count=1", "", 1},
      {'E', "2147483647\r", "upload_count=2147483647", "", 2147483647},
      {'E', "-2147483647\r", "upload_count=-2147483647", "", -2147483647},
      {'W', "-5\r", "download_count=-5", "", -5},
      {'M', "0\r", "message_count=0", "", 0},
      {'K', "77\r", "kilobytes_downloaded=77", "", 77},
      {'Y', "0099\r", "kilobytes_uploaded=0099", "", 99},
      {'&', "e", "help_level=E", "", 1},
      {'&', "s", "help_level=super-expert", "", 2},
      {'&', "n", "help_level=0", "", 0},
      {'L', "y", "locked_out=y", "", 1},
      {'L', "n", "locked_out=No", "", 0},
      {'U', "y", "deleted=YES", "", 1},
      {'!', "y", "net_status=Yes", "", 1},
      {'!', "n", "net_status=n", "", 0},
      {'I', "f", "default_editor=full-screen", "", 2},
      {'I', "l", "default_editor=L", "", 1},
      {'I', "n", "default_editor=no default", "", 0},
      {'*', "a", "chat_status=available", "", 0},
      {'*', "u", "chat_status=U", "", 1},
      {'A', "new york, ny\r", "address=new york, ny", "New York, Ny"},
      {'A', " 12 elm st. \r", "address= 12 elm st. ", " 12 Elm St. "},  // blanks kept
      {'P', "secret\r", "password=secret", "Secret"},
      {'P', "abcdefghijklmno\r", "password=abcdefghijklmno", "Abcdefghijklmno"},
      {'H', "1-2-3\r", "phone_number=1-2-3", "1-2-3"},
      {'H', "555-123-4567\r", "phone_number=555-123-4567", "555-123-4567"},
      {'D', "12/25/84\r", "birth_date=12/25/84", "12/25/84"},
      {'D', "00/00/60\r", "birth_date=00/00/60", ""},  // refused by both: its value is 0
      {'D', "01/00/60\r", "birth_date=01/00/60", "01/00/60"},
      {'O', "06/15/95\r", "first_call_date=06/15/95", "06/15/95"},  // today
      {'O', "05/31/95\r", "first_call_date=05/31/95", "05/31/95"},
      {'N', "mary jones\r", "name=mary jones", "Mary Jones"},
      {'N', " cy  cole\r", "name= cy  cole", " Cy  Cole"},  // another user's name, as typed
  };
  // Both boards hold the index of their three users, so that a rename's
  // index can be compared too.
  const std::string index = boardbuilder::IndexFile({"Ann Alder", "John Doe", "Cy Cole"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.assignment);
    const std::string name = c.assignment.substr(0, c.assignment.find('='));
    const shared::FieldDescription* field = shared::FieldNamed(name);
    ASSERT_NE(field, nullptr);

    fieldtests::FieldRig rig;
    rig.backend.SetDate(std::string(kToday));
    rig.board.dir.Write(boardbuilder::kIndexFile, index);
    rig.Run(c.key, c.keys);
    const std::string byEditor = FieldBytes(rig.board.usersBytes(), *field);

    testsupport::Board board(fieldtests::ThreeUsers());
    board.dir.Write(boardbuilder::kIndexFile, index);
    const std::string before = board.usersBytes();
    Outcome o = Set(BoardOf(board), {"2", c.assignment});
    const std::string bySet = FieldBytes(board.usersBytes(), *field);
    EXPECT_EQ(bySet, byEditor);
    EXPECT_EQ(board.dir.Read(boardbuilder::kIndexFile), rig.board.dir.Read(boardbuilder::kIndexFile));
    EXPECT_EQ(board.dir.Read(boardbuilder::kIndexFile) != index, c.key == 'N') << "only a rename writes the index";
    if (c.stored.empty() && c.key == 'D') {
      EXPECT_EQ(o.status, boardusers::kExitRefused);
      EXPECT_EQ(board.usersBytes(), before);
      continue;
    }
    EXPECT_EQ(o.status, boardusers::kExitOk) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_TRUE(fieldtests::OnlyChanged(before, board.usersBytes(), field->offset, field->size));
    EXPECT_EQ(bySet, IsText(*field) ? Stored(c.stored, field->size) : Number(c.number, field->size));
  }
}

// The message is the part that differs from case to case. The two tests that use this type put
// their own beginning and end around it.
struct Refused {
  std::string assignment;
  std::string message;
};

TEST(BoardusersSet, RefusesWithTheEditorsWordsAndWritesNothing) {
  // Limits are tried one step outside: 32768 after 32767, and 100000 with six characters for a
  // field of five. A lone minus counts as 0, so call_count refuses it with the words for zero. The
  // birth date 13/40/99 brings three findings in one message, while a first call date reports the
  // first one alone. Quotes around a value show how the message writes it when it is empty or
  // begins with a blank; they are not part of the argument.
  const Refused cases[] = {
      {"security_level=-1", "A security level is NOT negative!"},
      {"security_level=32768", "Please enter a number in the range of '0' to '32767'."},
      {"time_left_today=32768", "Please enter a number in the range of -32767 to 32767."},
      {"time_left_today=-32768", "Please enter a number in the range of -32767 to 32767."},
      {"call_count=-5", "Gee, I've never heard of someone who calls LESS than never! :)"},
      {"call_count=32768", "You cannot enter numbers higher than 32,767!"},
      {"call_count=0", "You cannot enter zero."},
      {"call_count=-", "You cannot enter zero."},
      {"upload_count=2147483648",
       "You Can't Enter Values Less than -2,147,483,647 or more than 2,147,483,647!!"},
      {"kilobytes_uploaded=-2147483648",
       "You Can't Enter Values Less than -2,147,483,647 or more than 2,147,483,647!!"},
      {"name=\"   \"", "Invalid Name"},
      {"phone_number=555:123:4567", "The Number MUST be in the form XXX-XXX-XXXX! [X = ANY NUMBER!!]"},
      {"phone_number=\" 55-5-1\"", "The Number MUST be in the form XXX-XXX-XXXX! [X = ANY NUMBER!!]"},
      {"phone_number=555-123", "The Phone Number MUST be in the form XXX-XXX-XXXX!"},
      {"phone_number=000-555-123", "The Phone Number MUST be in the form XXX-XXX-XXXX!"},
      {"birth_date=12/5/60", "The Birth Date MUST be in the form 'MM/DD/YY'!"},
      {"birth_date=12-25-60", "The Birth Date MUST be in the form 'MM/DD/YY'!"},
      {"birth_date=12/25/6x", "The Number MUST be in the form XX/XX/XX! [X = ANY NUMBER!!]"},
      {"birth_date=13/40/99",
       "A year does NOT have 13 months!! A month does NOT have 40 days!! I Didn't think you were THAT young!!"},
      {"birth_date=12/25/85", "I Didn't think you were THAT young!!"},
      {"first_call_date=1/1/95", "The New Date MUST be in the form 'MM/DD/YY'!"},
      {"first_call_date=06/16/95", "The caller CANNOT have called AFTER TODAY!!"},
      {"first_call_date=07/01/95", "The caller CANNOT have called AFTER TODAY!!"},
      {"first_call_date=13/01/95", "A year does NOT have 13 months!!"},  // only the first finding
      {"first_call_date=12/32/99", "A month does NOT have 32 days!!"},
      // What the line editor cannot take at all.
      {"security_level=\"\"", "an empty answer changes nothing: the editor says \"Function Aborted!\""},
      {"security_level=+5", "the editor's field takes only digits and \"-\", not \"+\""},
      {"security_level=1.5", "the editor's field takes only digits and \"-\", not \".\""},
      {"security_level=100000", "longer than the 5 characters the editor's field takes"},
      {"upload_count=123456789012", "longer than the 11 characters the editor's field takes"},
      {"name=Zo\xC3\xAB", "the editor's field takes only the ASCII characters from the blank to \"}\", not \"\xC3\xAB\""},
      {"name=tilde~", "the editor's field takes only the ASCII characters from the blank to \"}\", not \"~\""},
      {"name=" + std::string(31, 'a'), "longer than the 30 characters the editor's field takes"},
      {"password=" + std::string(16, 'a'), "longer than the 15 characters the editor's field takes"},
      {"birth_date=12/25/1960", "longer than the 8 characters the editor's field takes"},
      // Keys the questions and menus do not take.
      {"locked_out=maybe", "takes the editor's keys Y, N, the words Yes, No or the values 1, 0"},
      {"net_status=unknown", "takes the editor's keys Y, N, the words Yes, No or the values 1, 0"},
      {"help_level=Q", "takes the editor's keys N, E, S, the words Novice, Expert, Super-Expert or the values 0, 1, 2"},
      {"default_editor=3",
       "takes the editor's keys F, L, N, the words Full-Screen, Line Editor, No Default or the values 2, 1, 0"},
      {"chat_status=y", "takes the editor's keys A, U, the words Available, Unavailable or the values 0, 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.assignment);
    // A new board for every case, so a value wrongly stored by one cannot hide behind the next.
    SmallBoard b;
    const std::string users = b.Users(), index = b.Index();
    std::string arg = c.assignment;
    // Takes out the quotes that belong to the message alone: phone_number=" 55-5-1" is passed with
    // the blank but without quotes. This works because no case has a quote within the value
    // itself. The expected error below uses the assignment with its quotes.
    arg.erase(std::remove(arg.begin(), arg.end(), '"'), arg.end());
    Outcome o = Set(b.board, {"2", arg});
    EXPECT_EQ(o.status, boardusers::kExitRefused);
    EXPECT_EQ(o.out, "");
    // The whole of standard error is compared, so a second message for the same value would fail
    // too.
    EXPECT_EQ(o.err, "boardusers: " + b.usersPath() + ": record 2: " + c.assignment + ": " + c.message + "\n");
    EXPECT_EQ(b.Users(), users);
    EXPECT_EQ(b.Index(), index);
  }
}

TEST(BoardusersSet, OneRefusedValueKeepsEveryOtherChangeOut) {
  SmallBoard b;
  const std::string users = b.Users(), index = b.Index();
  Outcome o = Set(b.board, {"bob ray", "security_level=255", "name=robert ray", "call_count=0", "locked_out=y",
                            "birth_date=13/01/60"});
  EXPECT_EQ(o.status, boardusers::kExitRefused);
  EXPECT_EQ(o.err, "boardusers: " + b.usersPath() + ": record 3: call_count=0: You cannot enter zero.\n" +
                       "boardusers: " + b.usersPath() + ": record 3: birth_date=13/01/60: A year does NOT have 13 months!!\n");
  EXPECT_EQ(b.Users(), users);
  EXPECT_EQ(b.Index(), index);

  // Without the refused ones, every change goes into the record's one write.
  o = Set(b.board, {"bob ray", "security_level=255", "name=robert ray", "locked_out=y"});
  ASSERT_EQ(o.status, boardusers::kExitOk) << o.err;
  EXPECT_EQ(o.out, b.usersPath() + ": record 3: security_level = 255\n" + b.usersPath() +
                       ": record 3: name = \"Robert Ray\"\n" + b.usersPath() + ": record 3: locked_out = 1 (Yes)\n");
  shared::UserRecord rec;
  shared::UserFile(b.usersPath()).ReadRecord(3, rec);
  EXPECT_EQ(rec.Get(f::SecurityLevel), 255);
  EXPECT_EQ(rec.FieldText(f::Name), "Robert Ray");
  EXPECT_EQ(rec.Get(f::LockedOut), 1);
}

// The index the board would build for the user file as it now is.
std::string IndexOfUsers(const SmallBoard& b) {
  shared::UserFile users(b.usersPath(), platform::FileAccess::ReadOnly);
  // The shared:: prefix matters: it calls the library's function, which has the same name as this
  // one but other parameters.
  return shared::EncodeIndex(shared::IndexOfUsers(users, users.Count()));
}

TEST(BoardusersSet, ARenameMovesTheIndexEntryAndChecksClean) {
  SmallBoard b;
  const std::string before = b.Users();
  Outcome o = Set(b.board, {"2", "name=ann other"});
  ASSERT_EQ(o.status, boardusers::kExitOk) << o.err;
  EXPECT_TRUE(fieldtests::OnlyChanged(before, b.Users(), f::Name.offset, f::Name.size));
  shared::UserRecord rec;
  shared::UserFile(b.usersPath()).ReadRecord(2, rec);
  EXPECT_EQ(rec.RawText(f::Name), Stored("Ann Other", 31));

  // Record 2's entry has the new name's key, and stands where that key sorts.
  auto entries = shared::DecodeIndex(b.Index());
  ASSERT_EQ(entries.size(), 5u);
  auto entry = std::find_if(entries.begin(), entries.end(), [](auto& e) { return e.RecordNo == 2; });
  ASSERT_NE(entry, entries.end());
  EXPECT_EQ(entry->NameCrc, shared::CRC32STR("Ann Other"));
  EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(), shared::InIndexOrder));
  EXPECT_EQ(b.Index(), IndexOfUsers(b));
  Outcome check = boardusers_test::RunCommand(boardusers::RunCheck, b.board);
  EXPECT_EQ(check.status, boardusers::kExitOk) << check.out;

  // The editor's search finds the user by the new name.
  o = Set(b.board, {"ANN OTHER", "security_level=9"});
  EXPECT_EQ(o.status, boardusers::kExitOk) << o.err;
  EXPECT_EQ(o.out, b.usersPath() + ": record 2: security_level = 9\n");
}

TEST(BoardusersSet, TheNameRulesOfTheEditor) {
  // The user is given by record number. The last record has a rule of its own about how a name may
  // begin, so the same name can be refused there and taken in record 2.
  struct Case {
    std::string user, name;
    std::string stored;  // empty: refused with "Invalid Name"
  };
  // The backquote stands between "Z" and "a" in ASCII, so it lies within "A" to "z" and is taken,
  // and the letter after it gets the capital. A digit or a blank lies before "A" and is refused
  // for record 5.
  const Case cases[] = {
      {"5", "7 of nine", ""},  // the last record's name must begin with "A" to "z"
      {"5", "  zed", ""},      // as stored, with the blanks before it
      {"5", "zed", "Zed"},
      {"5", "`tick", "`Tick"},
      {"2", "7 of nine", "7 Of Nine"},
      {"2", "  zed  ", "  Zed  "},  // blanks typed around a name stay
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user + ": " + c.name);
    SmallBoard b;
    const std::string users = b.Users(), index = b.Index();
    Outcome o = Set(b.board, {c.user, "name=" + c.name});
    if (c.stored.empty()) {
      EXPECT_EQ(o.status, boardusers::kExitRefused);
      // Looks for the words at the end of the line, whatever value the message shows before them.
      EXPECT_NE(o.err.find(": Invalid Name\n"), std::string::npos) << o.err;
      EXPECT_EQ(b.Users(), users);
      EXPECT_EQ(b.Index(), index);
      continue;
    }
    ASSERT_EQ(o.status, boardusers::kExitOk) << o.err;
    shared::UserRecord rec;
    shared::UserFile(b.usersPath()).ReadRecord(std::stoi(c.user), rec);
    EXPECT_EQ(rec.FieldText(f::Name), c.stored);
    // Blanks before a name and a digit at its start count in the key too, so the index is compared
    // for these names as well.
    EXPECT_EQ(b.Index(), IndexOfUsers(b));
  }

  // Another case of the same letters is no rename: nothing written.
  SmallBoard b;
  const std::string users = b.Users(), index = b.Index();
  // Record 4 already holds "John Smith". The command succeeds with a line that says why nothing
  // was done, so a script that sets the same name twice does not fail the second time.
  Outcome o = Set(b.board, {"4", "name=JOHN SMITH"});
  EXPECT_EQ(o.status, boardusers::kExitOk);
  EXPECT_EQ(o.out, b.usersPath() + ": record 4: name unchanged: the name differs only in the case of its letters\n");
  EXPECT_EQ(b.Users(), users);
  EXPECT_EQ(b.Index(), index);
}

TEST(BoardusersSet, FieldsTheEditorKeepsAndBadCommandsRefused) {
  const Refused cases[] = {
      {"record=3", "set: record cannot be set: the editor does not change it"},
      {"protocol=66", "set: protocol cannot be set: the editor does not change it"},
      {"last_call=01/01/95 10:00", "set: last_call cannot be set: the editor does not change it"},
      {"reserved_124=00", "set: reserved_124 cannot be set: the editor does not change it"},
      {"reserved_189=00", "set: reserved_189 cannot be set: the editor does not change it"},
      // Only the fields set changes: no reserved bytes, no protocol, no last call.
      {"colour=red", "set: no field colour (the fields it sets: name,password,address,phone_number,birth_date,"
                     "first_call_date,security_level,call_count,time_left_today,help_level,locked_out,deleted,"
                     "net_status,upload_count,download_count,kilobytes_uploaded,kilobytes_downloaded,"
                     "message_count,default_editor,chat_status)"},
      {"security_level", "set: FIELD=VALUE expected, not \"security_level\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.assignment);
    SmallBoard b;
    const std::string users = b.Users();
    Outcome o = Set(b.board, {"2", c.assignment});
    EXPECT_EQ(o.status, boardusers::kExitRefused);
    EXPECT_EQ(o.err, "boardusers: " + c.message + "\nTry 'boardusers --help'.\n");
    EXPECT_EQ(b.Users(), users);
  }
  SmallBoard b;
  const std::string users = b.Users();
  EXPECT_EQ(Set(b.board, {"2"}).status, boardusers::kExitRefused);
  EXPECT_EQ(Set(b.board, {}).status, boardusers::kExitRefused);
  EXPECT_EQ(Set(b.board, {"2", "deleted=y", "deleted=n"}).err,
            "boardusers: set: deleted is given twice\nTry 'boardusers --help'.\n");
  EXPECT_EQ(Set(b.board, {"2", "--force", "deleted=y"}).status, boardusers::kExitRefused);
  Outcome nobody = Set(b.board, {"Nobody Here", "deleted=y"});
  EXPECT_EQ(nobody.status, boardusers::kExitRefused);
  EXPECT_EQ(nobody.err, "boardusers: " + b.usersPath() + ": User NOT Found: \"Nobody Here\"\n");
  EXPECT_EQ(Set(b.board, {"6", "deleted=y"}).status, boardusers::kExitRefused);
  EXPECT_EQ(b.Users(), users);
}

// A name that several records hold names no one user to change: the
// refusal lists them, and each is reached by its number.
TEST(BoardusersSet, ASharedNameIsRefusedListingItsRecords) {
  SmallBoard b;  // John Smith at records 4 and 5
  const std::string users = b.Users(), index = b.Index();
  for (std::string name : {"john smith", "  JOHN SMITH "}) {
    Outcome o = Set(b.board, {name, "security_level=9"});
    EXPECT_EQ(o.status, boardusers::kExitRefused) << name;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "boardusers: " + b.usersPath() +
                         ": records 4 and 5 hold the name \"John Smith\"; name the one to change by its record "
                         "number\n");
  }
  EXPECT_EQ(b.Users(), users);
  EXPECT_EQ(b.Index(), index);

  // A third holder of the name, by a rename of record 2.
  ASSERT_EQ(Set(b.board, {"2", "name=john smith"}).status, boardusers::kExitOk);
  EXPECT_NE(Set(b.board, {"John Smith", "deleted=y"}).err.find(": records 2, 4 and 5 hold the name"),
            std::string::npos);

  Outcome byNumber = Set(b.board, {"5", "security_level=9"});
  EXPECT_EQ(byNumber.status, boardusers::kExitOk) << byNumber.err;
  EXPECT_EQ(byNumber.err, "");
  shared::UserRecord rec;
  shared::UserFile(b.usersPath()).ReadRecord(5, rec);
  EXPECT_EQ(rec.Get(f::SecurityLevel), 9);
  // A name that one record holds is that user.
  EXPECT_EQ(Set(b.board, {"bob ray", "security_level=9"}).status, boardusers::kExitOk);
}

// undo and restore write too: a name that several records hold is refused
// as set refuses it, and nothing is written.
TEST(BoardusersSet, UndoAndRestoreRefuseASharedNameToo) {
  SmallBoard b;  // John Smith at records 4 and 5
  ASSERT_EQ(Set(b.board, {"4", "security_level=9"}).status, boardusers::kExitOk);
  ASSERT_EQ(Set(b.board, {"5", "security_level=8"}).status, boardusers::kExitOk);
  Outcome exported = boardusers_test::RunCommand(boardusers::RunExport, b.board);
  ASSERT_EQ(exported.status, boardusers::kExitOk) << exported.err;
  b.dir.Write("EXPORT.JSN", exported.out);
  const std::string exportPath = b.dir.str() + "/EXPORT.JSN";
  const std::string users = b.Users(), index = b.Index();
  const std::string refusal =
      "boardusers: " + b.usersPath() + ": records 4 and 5 hold the name \"John Smith\"; name the one to change by its "
      "record number\n";
  Outcome undo = boardusers_test::RunCommand(boardusers::RunUndo, b.board, {"--last", "1", "john smith"});
  EXPECT_EQ(undo.status, boardusers::kExitRefused);
  EXPECT_EQ(undo.err, refusal);
  Outcome restore = boardusers_test::RunCommand(boardusers::RunRestore, b.board, {exportPath, "john smith"});
  EXPECT_EQ(restore.status, boardusers::kExitRefused);
  EXPECT_EQ(restore.err, refusal);
  EXPECT_EQ(b.Users(), users);
  EXPECT_EQ(b.Index(), index);
  // By its number, the one meant.
  Outcome byNumber = boardusers_test::RunCommand(boardusers::RunUndo, b.board, {"--last", "1", "4"});
  EXPECT_EQ(byNumber.status, boardusers::kExitOk) << byNumber.err;
  shared::UserRecord rec;
  shared::UserFile(b.usersPath()).ReadRecord(4, rec);
  EXPECT_NE(rec.Get(f::SecurityLevel), 9);
}

TEST(BoardusersSet, ABoardInUseOrReadOnlyKeepsItsFiles) {
  {
    SmallBoard b;
    const std::string users = b.Users();
    shared::UserFile reader(b.usersPath(), platform::FileAccess::ReadOnly);  // a list running meanwhile
    ASSERT_EQ(reader.TryLock(), platform::LockOutcome::Locked);
    Outcome o = Set(b.board, {"2", "deleted=y"});
    EXPECT_EQ(o.status, boardusers::kExitBoardFault);
    EXPECT_EQ(o.err, "boardusers: " + b.usersPath() +
                         ": the board is in use by another program (the editor, the fixer or boardusers); try again "
                         "when it has finished\n");
    EXPECT_EQ(b.Users(), users);
  }
  {
    SmallBoard b;
    const std::string users = b.Users();
    testsupport::ImmutableFile frozen(b.dir.path() / boardbuilder::kUsersFile);
    if (!frozen.works()) GTEST_SKIP() << frozen.why();
    Outcome o = Set(b.board, {"2", "deleted=y"});
    EXPECT_EQ(o.status, boardusers::kExitBoardFault);
    EXPECT_EQ(o.err, "boardusers: " + b.usersPath() +
                         ": cannot open the user file: Permission denied (run-time error 70)\n");
    EXPECT_EQ(b.Users(), users);
  }
  {
    // An index that may not be replaced stops a rename before the record
    // takes the new name; the board's name and key still agree.
    SmallBoard b;
    const std::string users = b.Users(), index = b.Index();
    testsupport::ImmutableFile frozen(b.dir.path() / boardbuilder::kIndexFile);
    if (!frozen.works()) GTEST_SKIP() << frozen.why();
    Outcome o = Set(b.board, {"2", "name=ann other", "deleted=y"});
    EXPECT_EQ(o.status, boardusers::kExitBoardFault);
    EXPECT_EQ(o.err.find("boardusers: " + b.indexPath() + ": record 2: set stopped: "), 0u) << o.err;
    EXPECT_EQ(b.Users(), users);
    EXPECT_EQ(b.Index(), index);
  }
}

// Another program cuts the user file short after set has read the user's
// record: the record is not written past the new end (the file would grow
// again, zeros for the records between), and a rename stops before the
// index names a user the file does not hold.
TEST(BoardusersSet, AUserFileCutShortMeanwhileIsNotWritten) {
  const std::vector<std::string> assignments[] = {{"4", "deleted=y"}, {"4", "name=ann other", "deleted=y"}};
  for (const auto& args : assignments) {
    SCOPED_TRACE(args[1]);
    SmallBoard b;
    const std::string cut = b.Users().substr(0, 3 * 256), index = b.Index();
    platform::faults::ActAtNext(platform::faults::Op::Look, [&] { fs::resize_file(b.dir.path() / boardbuilder::kUsersFile, cut.size()); });
    Outcome o = Set(b.board, args);
    platform::faults::ClearAll();
    EXPECT_EQ(o.status, boardusers::kExitBoardFault);
    EXPECT_EQ(o.err, "boardusers: " + b.usersPath() +
                         ": record 4: set stopped: Path/File access error (run-time error 75)\n");
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(b.Users(), cut);
    EXPECT_EQ(b.Index(), index);
  }
}

TEST(BoardusersSet, AFileTheEditorWouldRefuseIsLeftAlone) {
  SmallBoard b;
  b.SetUsers(b.Users() + std::string(200, 'x'));  // a torn last record
  const std::string users = b.Users();
  Outcome o = Set(b.board, {"2", "deleted=y"});
  EXPECT_EQ(o.status, boardusers::kExitBoardFault);
  EXPECT_NE(o.err.find("torn: 200 bytes of a record at the end"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("; nothing is changed\n"), std::string::npos) << o.err;
  EXPECT_EQ(b.Users(), users);

  // A last name the board will not start with is what a new name mends.
  SmallBoard bad;
  shared::UserRecord rec;
  {
    shared::UserFile file(bad.usersPath());
    file.ReadRecord(5, rec);
    rec.StoreText(f::Name, "#5");
    file.WriteRecord(5, rec);
  }
  o = Set(bad.board, {"5", "name=john smith"});
  EXPECT_EQ(o.status, boardusers::kExitOk) << o.err;
  EXPECT_EQ(bad.Index(), IndexOfUsers(bad));
}

}  // namespace
