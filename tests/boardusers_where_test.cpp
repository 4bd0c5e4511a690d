// list --where on the fields that are not plain numbers or texts: dates
// compare as dates, a name as the editor's search seeks it, a field set
// with one key by what set takes. Each question put to list is put again
// to the records by a plain reading of them here, and both must name the
// same users.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "support/board_fixture.h"
#include "support/boardusers_run.h"

namespace {

using namespace testsupport;
namespace f = shared::fields;
using boardusers::RunList;

// Year, month, day (and hour, minute) of a stored date, read here by
// position as the board writes it; nothing where a part is not two digits.
using Day = std::tuple<int, int, int>;
using Moment = std::tuple<int, int, int, int, int>;

// Both digits must lie inside the string, so a short or empty text gives nothing instead of
// reading past its end. The cast is needed because isdigit is undefined for a negative char, which
// a byte above 127 can be.
std::optional<int> Two(const std::string& s, size_t at) {
  if (at + 2 > s.size() || !isdigit(static_cast<unsigned char>(s[at])) ||
      !isdigit(static_cast<unsigned char>(s[at + 1])))
    return std::nullopt;
  return std::stoi(s.substr(at, 2));
}
// The year goes first in the tuple because tuples compare from left to right, which makes the
// comparison one by date: "12-01-94" becomes (94, 12, 1) and "01-01-00" becomes (0, 1, 1), which
// is earlier. The separators are not looked at, so dates with dashes and with slashes are read
// alike.
std::optional<Day> DayOf(const std::string& s) {
  auto m = Two(s, 0), d = Two(s, 3), y = Two(s, 6);
  if (!m || !d || !y) return std::nullopt;
  return Day{*y, *m, *d};
}
// The order of the checks matters: a minute found at offset 12 proves that the text has at least
// 14 characters, so s[8] and s[11] are in range when they are read. "12-01-94 1x:00" has a day but
// no moment.
std::optional<Moment> MomentOf(const std::string& s) {
  auto day = DayOf(s);
  auto h = Two(s, 9), mi = Two(s, 12);
  if (!day || !h || !mi || s[8] != ' ' || s[11] != ':') return std::nullopt;
  return Moment{std::get<0>(*day), std::get<1>(*day), std::get<2>(*day), *h, *mi};
}

// Forty users whose dates, names and coded fields vary, with dates of the
// year 00 and 99, and some that cannot be read.
std::vector<shared::UserRecord> Users() {
  const char* names[] = {"Ann Other", "Bob Ray", "Reginald T Abernathy-Moore III", "Cy Young", "Ann Otherwise"};
  const char* broken[] = {"xx-xx-xx xx:xx", "12-01-94 1x:00", "1-2-94 10:00", ""};
  std::vector<shared::UserRecord> users;
  // A fixed seed and unsigned arithmetic, which wraps by definition, give the same row of numbers
  // on each run. The shift drops the low bits, which repeat after a short cycle in a generator of
  // this kind.
  unsigned seed = 7;
  auto next = [&](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  char text[32];
  for (int i = 0; i < 40; ++i) {
    shared::UserRecord rec = MakeUser(names[i % 5]);
    // Index 0 divides by both 9 and 11 and takes year 00, as 9 is asked first; 11, 22 and 33 take
    // 99. The rest fall in 93 to 95, and with months 10 to 12 and days 1 to 3 they crowd round the
    // 12-01-94 that the rules ask about.
    const unsigned year = i % 9 == 0 ? 0 : i % 11 == 0 ? 99 : 93 + next(3);
    snprintf(text, sizeof text, "%02u-%02u-%02u %02u:%02u", 10 + next(3), 1 + next(3), year, 9 + next(3) * 1,
             next(2) * 30);
    // Indexes 5, 18 and 31 get an unreadable text, broken[0], [1] and [2] in turn.
    rec.StoreText(f::LastCall, i % 13 == 5 ? broken[(i / 13) % 4] : text);
    // Days stop at 28 so that each date exists in whichever month is drawn.
    snprintf(text, sizeof text, "%02u/%02u/%02u", 1 + next(12), 1 + next(28), 40 + next(40));
    rec.StoreText(f::BirthDate, i % 17 == 3 ? "no date" : text);
    snprintf(text, sizeof text, "%02u/%02u/%02u", 1 + next(12), 1 + next(28), 93 + next(3));
    rec.StoreText(f::FirstCallDate, text);
    rec.Set(f::LockedOut, static_cast<int16_t>(next(2)));
    // 7 has no word of its own, so these users can be asked for only by number or by a comparison.
    rec.Set(f::HelpLevel, static_cast<int16_t>(i % 10 == 4 ? 7 : next(3)));
    rec.Set(f::DefaultEditor, static_cast<int16_t>(next(3)));
    rec.Set(f::ChatStatus, static_cast<int16_t>(next(2)));
    users.push_back(rec);
  }
  // These replace what the loop stored and sit on the edges of the rules. Index 2, at 10:30, is
  // not after the day 12-01-94 but is after 12-01-94 10:00, while index 1, at 10:00 exactly, is
  // neither. Index 3 is the first minute of the next day and index 4 the last of the day before.
  users[1].StoreText(f::LastCall, "12-01-94 10:00");
  users[2].StoreText(f::LastCall, "12-01-94 10:30");
  users[3].StoreText(f::LastCall, "12-02-94 00:00");
  users[4].StoreText(f::LastCall, "11-30-94 23:59");
  users[6].StoreText(f::LastCall, "12-01-94 1x:00");  // its day can be read, its time not
  return users;
}

shared::UserRecord User(const std::string& name, const std::string& lastCall) {
  shared::UserRecord rec = MakeUser(name);
  rec.StoreText(f::LastCall, lastCall);
  return rec;
}

TEST(BoardusersWhereTest, ListPicksTheUsersAPlainReadingPicks) {
  const std::vector<shared::UserRecord> users = Users();
  Board board(users);
  using Rec = shared::UserRecord;
  auto last = [](const Rec& r) { return DayOf(r.FieldText(f::LastCall)); };
  auto lastAt = [](const Rec& r) { return MomentOf(r.FieldText(f::LastCall)); };
  auto born = [](const Rec& r) { return DayOf(r.FieldText(f::BirthDate)); };
  auto first = [](const Rec& r) { return DayOf(r.FieldText(f::FirstCallDate)); };
  auto name = [](const Rec& r) { return r.FieldText(f::Name); };
  auto number = [](const Rec& r, shared::Int16Field field) { return r.Get(field); };
  struct Case {
    std::string rule;
    std::function<bool(const Rec&)> picks;
  };
  // A date predicate asks first whether the date can be read, so an unreadable one is not picked
  // even by "!="; with names and numbers "!=" picks everyone else. Words and keys stand for their
  // numbers: "help_level>=e" means at least 1 and so takes in the users at 7 too. "~" on a date
  // searches the stored text, which needs no readable date.
  const Case cases[] = {
      {"last_call>12-01-94", [&](const Rec& r) { return last(r) && *last(r) > Day{94, 12, 1}; }},
      {"last_call>=12-01-94", [&](const Rec& r) { return last(r) && *last(r) >= Day{94, 12, 1}; }},
      {"last_call=12/01/94", [&](const Rec& r) { return last(r) && *last(r) == Day{94, 12, 1}; }},
      {"last_call!=12-01-94", [&](const Rec& r) { return last(r) && *last(r) != Day{94, 12, 1}; }},
      {"last_call<01-01-94", [&](const Rec& r) { return last(r) && *last(r) < Day{94, 1, 1}; }},
      {"last_call>12-01-94 10:00",
       [&](const Rec& r) { return lastAt(r) && *lastAt(r) > Moment{94, 12, 1, 10, 0}; }},
      {"last_call<=12-01-94 10:30",
       [&](const Rec& r) { return lastAt(r) && *lastAt(r) <= Moment{94, 12, 1, 10, 30}; }},
      {"last_call~12-01-94", [&](const Rec& r) { return r.FieldText(f::LastCall).find("12-01-94") != std::string::npos; }},
      {"birth_date<01/01/60", [&](const Rec& r) { return born(r) && *born(r) < Day{60, 1, 1}; }},
      {"birth_date>=06-15-70", [&](const Rec& r) { return born(r) && *born(r) >= Day{70, 6, 15}; }},
      {"first_call_date>06/30/94", [&](const Rec& r) { return first(r) && *first(r) > Day{94, 6, 30}; }},
      {"name=ann other", [&](const Rec& r) { return name(r) == "Ann Other"; }},
      {"name =  ANN OTHER ", [&](const Rec& r) { return name(r) == "Ann Other"; }},
      {"name!=ann other", [&](const Rec& r) { return name(r) != "Ann Other"; }},
      {"name=reginald t abernathy-moore iii",
       [&](const Rec& r) { return name(r) == "Reginald T Abernathy-Moore III"; }},
      {"name~ann oth", [&](const Rec& r) { return name(r).starts_with("Ann Other"); }},
      {"locked_out=Y", [&](const Rec& r) { return number(r, f::LockedOut) == 1; }},
      {"locked_out=no", [&](const Rec& r) { return number(r, f::LockedOut) == 0; }},
      {"locked_out=1", [&](const Rec& r) { return number(r, f::LockedOut) == 1; }},
      {"help_level=expert", [&](const Rec& r) { return number(r, f::HelpLevel) == 1; }},
      {"help_level>=e", [&](const Rec& r) { return number(r, f::HelpLevel) >= 1; }},
      {"help_level=7", [&](const Rec& r) { return number(r, f::HelpLevel) == 7; }},
      {"default_editor=F", [&](const Rec& r) { return number(r, f::DefaultEditor) == 2; }},
      {"default_editor!=line editor", [&](const Rec& r) { return number(r, f::DefaultEditor) != 1; }},
      {"chat_status=Unavailable", [&](const Rec& r) { return number(r, f::ChatStatus) == 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    std::string expected;
    // Record numbers start at 1, so index i is record i + 1. They are joined with single blanks,
    // the form RecordsListed is compared in.
    for (size_t i = 0; i < users.size(); ++i)
      if (c.picks(users[i])) expected += (expected.empty() ? "" : " ") + std::to_string(i + 1);
    CommandRun run = RunCommand(RunList, board, {"--format", "csv", "--fields", "record", "--where", c.rule});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(RecordsListed(run), expected);
    EXPECT_FALSE(expected.empty());  // a question that picks nobody shows nothing
  }
}

// The few users the rules above turn on, by name: the year 00 comes before
// 93, a day compares without its time, a stored date that cannot be read
// is none of the days asked of it.
TEST(BoardusersWhereTest, DatesCompareByTheirTwoDigitYear) {
  Board board({User("Ann", "12-01-94 10:00"), User("Bob", "01-01-00 08:00"), User("Cy", "xx-xx-xx xx:xx"),
               User("Di", "12-31-99 23:59"), User("Ed", "12-02-94 00:00")});
  struct Case {
    std::string rule;
    std::string records;
  };
  // For ">12-01-94" Di (99, 12, 31) and Ed (94, 12, 2) are later, Ann is on the day itself, Bob's
  // year 00 is earlier and Cy has no date, which leaves records 4 and 5. Asking from 10:01 on
  // brings in the time and still leaves out Ann, who called at 10:00.
  const Case cases[] = {
      {"last_call>12-01-94", "4 5"},
      {"last_call=12-01-94", "1"},
      {"last_call!=12-01-94", "2 4 5"},
      {"last_call<12-01-94", "2"},
      {"last_call<01-02-00", "2"},
      {"last_call>=12-01-94 10:01", "4 5"},
      {"last_call~xx", "3"},
  };
  for (const auto& c : cases) {
    CommandRun run = RunCommand(RunList, board, {"--format", "csv", "--fields", "record", "--where", c.rule});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(RecordsListed(run), c.records) << c.rule;
  }
}

TEST(BoardusersWhereTest, AValueTheFieldCannotHoldIsRefused) {
  Board board({MakeUser("Ann Other")});
  struct Case {
    std::string rule;
    std::string said;
  };
  // Some rows give the message at length, the others only its start, since the text is searched
  // for inside the error. A date must match its form to the end: a trailing blank, a four-digit
  // year or a time on a birth date is refused. A field with words but no fixed range, like
  // help_level, also offers whole numbers, while locked_out names just its keys.
  const Case cases[] = {
      {"last_call>yesterday", "last_call is a date, MM-DD-YY or MM-DD-YY HH:MM, and \"yesterday\" is none"},
      {"last_call>12-01-1994", "last_call is a date"},
      {"last_call>12-01-94 25:00", "last_call is a date"},
      {"last_call>12-01-94 10:00 ", "last_call is a date"},
      {"last_call=12.01.94", "last_call is a date"},
      {"birth_date=13/01/60", "birth_date is a date, MM/DD/YY, and \"13/01/60\" is none"},
      {"birth_date=01/00/60", "birth_date is a date"},
      {"birth_date=01/01/60 10:00", "birth_date is a date"},
      {"first_call_date<", "first_call_date is a date"},
      {"help_level=guru",
       "help_level takes the editor's keys N, E, S, the words Novice, Expert, Super-Expert or the values 0, 1, 2 "
       "or another whole number, and \"guru\" is none of them"},
      {"locked_out=maybe", "locked_out takes the editor's keys Y, N"},
      {"name=\xe2\x82\xac", "name is in the board's code page, and \"\xe2\x82\xac\" has a character it has not"},
  };
  for (const auto& c : cases) {
    CommandRun run = RunCommand(RunList, board, {"--where", c.rule});
    EXPECT_EQ(run.status, 2) << c.rule;
    EXPECT_EQ(run.out, "");
    // The two ends are checked apart from the middle, so each refusal must name the command and
    // option first and close with the pointer to the help, whichever field it is about.
    EXPECT_TRUE(run.err.starts_with("boardusers: list: --where ")) << run.err;
    EXPECT_TRUE(run.err.ends_with("\nTry 'boardusers --help'.\n")) << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
}

}  // namespace
