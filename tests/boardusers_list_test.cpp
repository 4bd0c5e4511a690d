// list: which users --where picks, the columns --fields picks, and the
// three forms of its output.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/board_fixture.h"
#include "support/boardusers_run.h"
#include "support/json_value.h"

namespace {

using namespace testsupport;
namespace f = shared::fields;
using boardusers::RunList;

// Builds boards of known users, runs the list command on them with RunCommand, and compares its
// status, output and messages with what those users must give. User starts from the record
// MakeUser makes and sets a level and an address over it, so the table test's 5 calls and last
// call come from MakeUser. Expectations name users by record number, counted from 1 in the order
// the board is given them.
shared::UserRecord User(const std::string& name, int16_t level, const std::string& address) {
  shared::UserRecord rec = MakeUser(name);
  rec.Set(f::SecurityLevel, level);
  rec.StoreText(f::Address, address);
  return rec;
}

// The order here is part of the expectations: a user put in or moved changes the record numbers in
// the tests that share this board. The \x8E literal is split because "b" and "e" are hex digits
// too and would be read into the escape.
Board SmallBoard() {
  return Board({User("Sysop", 255, "Topeka, Ks"), User("Ann Lee", 10, "Dover, De"), User("Bob Ray", 255, "Reno, Nv"),
                User("Ed \x8E" "berg", -1, "Kiel, \"Nord\""), User("Zed", 32767, "Dover, Oh")});
}

TEST(BoardusersListTest, WhereKeepsTheUsersEveryRuleHoldsFor) {
  Board board = SmallBoard();
  struct Case {
    std::vector<std::string> rules;
    std::string records;
  };
  // Several rules must all hold: address~DOVER finds 2 and 5, security_level>100 finds 1, 3 and 5,
  // so 5 is left. With < numbers compare by value, so -1 is below 10, and texts by their
  // characters: "Bob Ray" is longer than "B" and so comes after it.
  const Case cases[] = {
      {{}, "1 2 3 4 5"},
      {{"security_level=255"}, "1 3"},
      {{"security_level = 255"}, "1 3"},
      {{"security_level!=255"}, "2 4 5"},
      {{"security_level<10"}, "4"},
      {{"security_level<=10"}, "2 4"},
      {{"security_level>255"}, "5"},
      {{"security_level>=-1"}, "1 2 3 4 5"},
      {{"record>3"}, "4 5"},
      {{"address~dover"}, "2 5"},
      {{"address~DOVER", "security_level>100"}, "5"},
      {{"name=Ann Lee"}, "2"},
      {{"name=ann lee"}, "2"},  // sought in the board's name case, as the editor's search seeks it
      {{"address=dover, de"}, ""},  // another text is compared as it is
      {{"name~\u00c4b"}, "4"},  // the decoded text, as list shows it
      {{"name<B"}, "2"},
      {{"security_level~25"}, "1 3"},  // ~ looks for the digits
      {{"address~\"nord\""}, "4"},
      {{"name=Nobody"}, ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"--format", "csv", "--fields", "record"};
    for (const auto& rule : c.rules) {
      args.push_back("--where");
      args.push_back(rule);
    }
    CommandRun run = RunCommand(RunList, board, args);
    // Finding nobody is no error: the cases that expect no records still need status 0.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(RecordsListed(run), c.records) << (c.rules.empty() ? "" : c.rules[0]);
  }
}

TEST(BoardusersListTest, TheTableLinesUpTheDefaultColumns) {
  Board board({User("Sysop", 255, "Topeka, Ks"), User("Ed \x8E" "berg", -1, "Kiel")});
  CommandRun run = RunCommand(RunList, board);
  ASSERT_EQ(run.status, 0) << run.err;
  // Texts stand left and numbers right in a column as wide as its longest entry, two blanks apart.
  // Width counts characters, not bytes: "Ed Äberg" is 8 wide though its UTF-8 takes 9 bytes. The
  // last header is not padded out to the 14 characters of the dates under it.
  EXPECT_EQ(run.out,
            "record  name      address     security_level  call_count  last_call\n"
            "     1  Sysop     Topeka, Ks             255           5  06-14-95 14:35\n"
            "     2  Ed \u00c4berg  Kiel                    -1           5  06-14-95 14:35\n");
}

TEST(BoardusersListTest, FieldsPicksTheColumnsOfEachForm) {
  Board board = SmallBoard();
  CommandRun csv = RunCommand(RunList, board, {"--format=csv", "--fields=name,address,locked_out", "--where", "record=4"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  // The address holds a comma and quotes, so it is put in quotes and its own are doubled; the name
  // needs none.
  EXPECT_EQ(csv.out, "name,address,locked_out\r\nEd \u00c4berg,\"Kiel, \"\"Nord\"\"\",0\r\n");

  CommandRun json = RunCommand(RunList, board, {"--format", "json", "--fields", "record,name,security_level"});
  ASSERT_EQ(json.status, 0) << json.err;
  JsonValue users = ParseJson(json.out);
  ASSERT_EQ(users.array().size(), 5u);
  EXPECT_EQ(users.array()[3]["name"].text(), "Ed \u00c4berg");
  EXPECT_EQ(users.array()[3]["security_level"].number(), -1);
  EXPECT_EQ(users.array()[4]["record"].number(), 5);
  // Exactly the three fields asked for, with nothing added to the object.
  EXPECT_EQ(users.array()[4].object().size(), 3u);

  CommandRun none = RunCommand(RunList, board, {"--format", "json", "--where", "record>9"});
  // With no user listed the output must still be a whole JSON list, or a reader would fail on it.
  EXPECT_EQ(ParseJson(none.out).array().size(), 0u);
}

// A board of several hundred users is read in more than one batch of
// records: what one batch finds must shape what the others write.
TEST(BoardusersListTest, ALargeBoardIsListedAsOneWhole) {
  std::vector<shared::UserRecord> users;
  for (int r = 1; r <= 700; ++r) users.push_back(User("User " + std::to_string(r), static_cast<int16_t>(r % 7 == 0 ? 255 : 10), "Kiel"));
  // Index 599 is record 600. As 600 is no multiple of 7, its level was 10 already, and the
  // level-255 users counted further down stay the same.
  users[599] = User("A name far longer than most", 10, "Dover");
  Board board(users);

  // The first rows listed stand in a later batch than the first: the list
  // still opens as a JSON list does, and holds them all in order.
  CommandRun json = RunCommand(RunList, board, {"--format", "json", "--fields", "record", "--where", "record>=600"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_TRUE(json.out.starts_with("[\n{\"record\":600},\n{\"record\":601}")) << json.out.substr(0, 40);
  JsonValue listed = ParseJson(json.out);
  // Records 600 to 700, both ends counted, are 101.
  ASSERT_EQ(listed.array().size(), 101u);
  EXPECT_EQ(listed.array()[100]["record"].number(), 700);

  CommandRun csv = RunCommand(RunList, board, {"--format", "csv", "--fields", "record", "--where", "security_level=255"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  // The header comes once for the whole list, not once a batch, followed by the 100 multiples of 7
  // up to 700.
  std::string expected = "record\r\n";
  for (int r = 7; r <= 700; r += 7) expected += std::to_string(r) + "\r\n";
  EXPECT_EQ(csv.out, expected);

  // The one long name, in the second batch, widens the column of every row.
  CommandRun table = RunCommand(RunList, board, {"--fields", "name,record"});
  ASSERT_EQ(table.status, 0) << table.err;
  // The long name has 27 characters and "User 1" has 6, so 21 blanks fill the first row; "name"
  // takes 23 for the same reason.
  const std::string pad(std::string("A name far longer than most").size() - std::string("User 1").size(), ' ');
  // The inner find gives the end of the header line and the outer one the end of the first row, so
  // just these two lines are compared.
  EXPECT_EQ(table.out.substr(0, table.out.find('\n', table.out.find('\n') + 1) + 1),
            "name" + std::string(23, ' ') + "  record\nUser 1" + pad + "       1\n");
  EXPECT_NE(table.out.find("\nA name far longer than most     600\n"), std::string::npos);
  EXPECT_EQ(std::count(table.out.begin(), table.out.end(), '\n'), 701);
}

TEST(BoardusersListTest, RefusedCommandLinesNameWhatIsWrong) {
  Board board = SmallBoard();
  struct Case {
    std::vector<std::string> args;
    std::string said;
  };
  // Each text needs to stand somewhere in the message, not be all of it. "1x" is refused though it
  // starts with a digit, and an empty --fields counts as a field with an empty name, not as a list
  // of no columns.
  const Case cases[] = {
      {{"--where", "level=1"}, "--where \"level=1\" is not FIELD OP VALUE"},
      {{"--where", "security_level 255"}, "is not FIELD OP VALUE"},
      {{"--where", "security_level=high"}, "security_level is a number, and \"high\" is none"},
      {{"--where", "call_count>=1x"}, "call_count is a number"},
      {{"--fields", "name,age"}, "no field \"age\""},
      {{"--fields", ""}, "no field \"\""},
      {{"--format", "xml"}, "no format xml (table, csv, json)"},
      {{"--sort", "name"}, "unknown option --sort"},
      {{"--where"}, "--where needs a value"},
      {{"Sysop"}, "takes no Sysop"},
  };
  for (const auto& c : cases) {
    CommandRun run = RunCommand(RunList, board, c.args);
    EXPECT_EQ(run.status, 2) << c.said;
    // A refusal leaves standard output empty, so a script that reads it does not take part of a
    // list for the whole.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
}

}  // namespace
