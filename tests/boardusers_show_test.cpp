// show: a user by number or by name, with the record screen's words.
#include <gtest/gtest.h>

#include "support/board_fixture.h"
#include "support/boardusers_run.h"
#include "support/json_value.h"

namespace {

using namespace testsupport;
namespace f = shared::fields;
using boardusers::RunShow;

// The tests count on this order: the two John Smiths are records 2 and 4, the user with coded
// values is record 3 and the longest name is record 5, the last. Adding or moving a user changes
// the numbers they expect.
Board NamedBoard() {
  shared::UserRecord coded = MakeUser("Mary O'Hara");
  coded.Set(f::HelpLevel, 2);
  coded.Set(f::NetStatus, 7);
  coded.Set(f::DefaultEditor, 1);
  // The letter is stored as its character code, so show prints 81 for it.
  coded.Set(f::Protocol, 'Q');
  return Board({MakeUser("Sysop"), MakeUser("John Smith"), coded, MakeUser("John Smith"),
                MakeUser("Reginald T Abernathy-Moore III")});
}

// The value on show's text line of a field, after its label.
std::string Line(const std::string& out, const std::string& field) {
  // The newline in front and the blank behind make the whole label match, so a longer label that
  // begins or ends with the field's name is passed over. The first line of the output has no
  // newline before it and cannot be found this way.
  size_t at = out.find("\n" + field + " ");
  if (at == std::string::npos) return "(no line " + field + ")";
  size_t from = out.find_first_not_of(' ', at + 1 + field.size());
  return out.substr(from, out.find('\n', from) - from);
}

TEST(BoardusersShowTest, UserByNumberOrAsTheEditorsSearchFinds) {
  Board board = NamedBoard();
  struct Case {
    std::string user;
    std::string record;
  };
  const Case cases[] = {
      {"3", "3 of 5"},
      {"005", "5 of 5"},
      {"john smith", "2 of 5"},  // the first of two
      {"  JOHN   SMITH ", "(none)"},  // blanks inside the name are the name's
      {"  JOHN SMITH ", "2 of 5"},
      {"reginald t abernathy-moore iii", "5 of 5"},
      {"mary o'hara", "3 of 5"},
  };
  for (const auto& c : cases) {
    CommandRun run = RunCommand(RunShow, board, {c.user});
    // The label "record" is padded to 22 columns, so the value starts at offset 22 and its length
    // is the newline's position less 22. A failed run must not be cut like this: substr throws
    // when the output is shorter than 22 characters.
    std::string shown = run.status == 0 ? run.out.substr(22, run.out.find('\n') - 22) : "(none)";
    EXPECT_EQ(shown, c.record) << c.user << ": " << run.err;
  }
}

TEST(BoardusersShowTest, ASharedNameShowsTheFirstAndWhoElse) {
  Board board = NamedBoard();  // John Smith at records 2 and 4
  CommandRun twin = RunCommand(RunShow, board, {"JOHN smith"});
  EXPECT_EQ(twin.status, 0);
  EXPECT_EQ(twin.out.substr(0, twin.out.find('\n')), "record                2 of 5");
  EXPECT_EQ(twin.err, "boardusers: " + board.userFile() +
                          ": records 2 and 4 hold the name \"John Smith\"; this is record 2, the first, as the "
                          "editor's search finds it\n");
  // The JSON on standard output is the user's alone.
  CommandRun json = RunCommand(RunShow, board, {"john smith", "--format", "json"});
  EXPECT_EQ(ParseJson(json.out)["record"].number(), 2);
  EXPECT_EQ(json.err, twin.err);
  // A number names one record, a name one record holds one user: no word.
  for (std::string user : {"4", "mary o'hara"}) {
    CommandRun one = RunCommand(RunShow, board, {user});
    EXPECT_EQ(one.status, 0) << user;
    EXPECT_EQ(one.err, "") << user;
  }
}

TEST(BoardusersShowTest, UnknownUserIsRefusedNamingTheFile) {
  Board board = NamedBoard();
  struct Case {
    std::string user;
    std::string said;
  };
  // Records count from 1, so 0 and 6 lie just outside the five. The row of nines is too large for
  // a 64-bit integer and must come back digit for digit, not wrapped round to some other record.
  // The last two rows are bytes that are not UTF-8 and a well-formed character that the code page
  // lacks.
  const Case cases[] = {
      {"0", "no record 0 (the file holds records 1 to 5)"},
      {"6", "no record 6"},
      {"99999999999999999999", "no record 99999999999999999999"},
      {"Nobody Here", "User NOT Found: \"Nobody Here\""},
      {"\xff\xfe", "has a character the board's code page has not"},
      {"\u4e2d", "has a character the board's code page has not"},
  };
  for (const auto& c : cases) {
    CommandRun run = RunCommand(RunShow, board, {c.user});
    EXPECT_EQ(run.status, 2) << c.user;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.find("boardusers: " + board.userFile() + ": "), 0u) << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
  EXPECT_EQ(RunCommand(RunShow, board, {}).status, 2);
  EXPECT_EQ(RunCommand(RunShow, board, {"1", "2"}).status, 2);
  EXPECT_EQ(RunCommand(RunShow, board, {"1", "--format", "csv"}).status, 2);
}

TEST(BoardusersShowTest, CodedFieldsCarryTheRecordScreensWords) {
  Board board = NamedBoard();
  // The letter before the first blank is matched with the stored 81, and the name ends at the
  // comma, so only "Quick Modem" is shown.
  board.dir.Write("NWORK/EXTPROT.MNU", "Q Quick Modem,qm.exe\r\nR Other,x\r\n");
  CommandRun text = RunCommand(RunShow, board, {"3"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(Line(text.out, "help_level"), "2 (Super-Expert)");
  EXPECT_EQ(Line(text.out, "net_status"), "7 (Unknown)");
  EXPECT_EQ(Line(text.out, "default_editor"), "1 (Line Editor)");
  EXPECT_EQ(Line(text.out, "protocol"), "81 (Quick Modem)");
  EXPECT_EQ(Line(text.out, "name"), "Mary O'Hara");

  CommandRun json = RunCommand(RunShow, board, {"Mary O'Hara", "--format", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  JsonValue user = ParseJson(json.out);
  EXPECT_EQ(user["record"].number(), 3);
  EXPECT_EQ(user["help_level"].number(), 2);
  EXPECT_EQ(user["words"]["help_level"].text(), "Super-Expert");
  EXPECT_EQ(user["words"]["protocol"].text(), "Quick Modem");

  // Without the board's menu the built-in names stand.
  std::filesystem::remove(board.dir.path() / "NWORK/EXTPROT.MNU");
  // Code 90 is 'Z', which has a built-in name; 81 had its name from the menu alone.
  EXPECT_EQ(Line(RunCommand(RunShow, board, {"3"}).out, "protocol"), "81 (Undetectable)");
  EXPECT_EQ(Line(RunCommand(RunShow, board, {"1"}).out, "protocol"), "90 (Zmodem)");
}

TEST(BoardusersShowTest, BytesATextLosesAreShownBesideIt) {
  shared::UserRecord rec = MakeUser("Ann Lee");
  // "Ann Lee" fills offsets 0 to 6 and its NUL is at 7, so offset 10 lies in the padding. In the
  // bytes shown, 00 is followed by two blanks (20 20) and then the 5a written here.
  rec.data()[f::Name.offset + 10] = 'Z';  // after the NUL: not part of the name
  Board board({rec});
  CommandRun run = RunCommand(RunShow, board, {"1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Line(run.out, "name"),
            "Ann Lee  [bytes 416e6e204c65650020205a2020202020202020202020202020202020202020]");
}

}  // namespace
