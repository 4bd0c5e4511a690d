// The fixer end to end on the scripted console: its screens, the bytes it
// leaves in the user file, and its failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include <optional>
#include <sstream>

#include "fixer/usage.h"
#include "fixer/vaskel.h"
#include "shared/text_rules.h"
#include "platform/errors.h"
#include "platform/fault_injection.h"
#include "shared/user_file.h"
#include "support/board_fixture.h"
#include "support/boardusers_run.h"
#include "support/held_lock.h"
#include "support/permissions.h"
#include "support/test_support.h"

namespace {

using platform::Screen;
using shared::UserRecord;
using testsupport::HasText;
using testsupport::MakeUser;
using testsupport::RowBlank;
using testsupport::ScopedEnv;
using testsupport::TempDir;

// The scripted backend, plus what a test of the pass needs: the pass draws
// without waiting, so its screen is caught as it changes, and the clock can
// be given the readings a real pass would see.
class FixerBackend : public platform::ScriptedBackend {
 public:
  std::deque<double> timerReadings;
  std::optional<Screen> passScreen;
  std::vector<std::string> counters;  // the record numbers shown, in order

  void Changed(const Screen& s) override {
    if (s.Text(11).find("Processing") == std::string::npos) return;
    passScreen = s;
    std::string shown = s.Text(12, 52, 60);
    shown.erase(shown.find_last_not_of(' ') + 1);
    if (!shown.empty() && (counters.empty() || counters.back() != shown)) counters.push_back(shown);
  }
  double Timer() override {
    if (timerReadings.empty()) return ScriptedBackend::Timer();
    double t = timerReadings.front();
    timerReadings.pop_front();
    return t;
  }
};

struct Line {
  int row;
  int col;
  std::string text;
  int colour;
};

void ExpectOnlyLines(const Screen& s, const std::vector<Line>& lines, const std::string& what) {
  std::vector<bool> used(26, false);
  for (const Line& l : lines) {
    EXPECT_TRUE(HasText(s, l.row, l.col, l.text, l.colour)) << what;
    used[l.row] = true;
  }
  for (int r = 1; r <= 25; ++r) {
    if (!used[r]) {
      EXPECT_TRUE(RowBlank(s, r)) << what << ": row " << r << " reads '" << testsupport::Trimmed(s, r) << "'";
    }
  }
}

class VaskelTest : public ::testing::Test {
 protected:
  TempDir root;
  ScopedEnv drive{"DOS_DRIVE_C", root.str()};
  FixerBackend backend;
  platform::Console con{backend, platform::EndOfInput::PressEnter};

  void TearDown() override { platform::faults::ClearAll(); }

  void WriteUsers(const std::string& bytes) { root.Write("DUNVIK/MWORK/USERS.DAT", bytes); }
  void WriteUsers(const std::vector<UserRecord>& users) { WriteUsers(testsupport::UserFileBytes(users)); }
  std::string Users() const { return root.Read("DUNVIK/MWORK/USERS.DAT"); }

  // Runs the fixer as its command line would and gives its exit status.
  int Run(std::vector<std::string> args = {"C:\\DUNVIK"}) { return Run(con, args); }
  static int Run(platform::Console& console, std::vector<std::string> args, double waitSeconds = 0) {
    std::vector<char*> argv{const_cast<char*>("vaskel")};
    for (auto& a : args) argv.push_back(a.data());
    try {
      fixer::RunFixer(console, shared::CommandLineOf(static_cast<int>(argv.size()), argv.data()), waitSeconds);
    } catch (const platform::ProgramExit& e) {
      return e.status;
    }
  }
  // The screen as it stood at the wait for a key.
  const Screen& KeyWaitScreen() const { return KeyWaitScreen(backend); }
  static const Screen& KeyWaitScreen(const FixerBackend& backend) {
    for (const auto& w : backend.waits())
      if (w.kind == platform::ScriptedBackend::Wait::Key) return w.screen;
    static const Screen none;
    ADD_FAILURE() << "the fixer did not wait for a key";
    return none;
  }
};

std::vector<Line> SummaryLines(const std::string& count, const std::string& elapsed) {
  return {{13, 1, "Number of Records Updated......:", 9},
          {13, 33, count, 15},
          {15, 1, "Time Elapsed...................:", 15},
          {15, 33, elapsed, 14},
          {15, 44, " Seconds Elapsed", 14},
          {20, 26, "Press Any Key To Continue....", 10}};
}

TEST_F(VaskelTest, PassSummaryKeyAndCredit) {
  WriteUsers({MakeUser("One", 5), MakeUser("Two", 0), MakeUser("Three", -5), MakeUser("Four", 32767),
              MakeUser("Five", 1)});
  backend.timerReadings = {1000.0, 1003.5};
  backend.Type("x");
  EXPECT_EQ(Run(), 0);

  ASSERT_TRUE(backend.passScreen.has_value());
  ExpectOnlyLines(*backend.passScreen,
                  {{11, 18, "Processing User Data File....Please Wait....", 31},
                   {12, 18, "User Record #........: ", 8},
                   {12, 52, "5", 15}},
                  "pass");
  EXPECT_EQ(backend.counters, (std::vector<std::string>{"1", "2", "3", "4", "5"}));

  ExpectOnlyLines(KeyWaitScreen(), SummaryLines(" 2 ", "******3.500"), "summary");
  EXPECT_EQ(backend.pendingKeys(), 0u);

  ExpectOnlyLines(con.screen(),
                  {{12, 25, "Tha", 15}, {12, 28, "nk", 7}, {12, 30, "s ", 8}, {12, 32, "F", 15},
                   {12, 33, "o", 10},   {12, 34, "r ", 2}, {12, 36, "Us", 15}, {12, 38, "i", 11},
                   {12, 39, "ng ", 3},  {13, 30, "V", 8},  {13, 31, "a", 7},   {13, 32, "s", 15},
                   {13, 33, "k", 10},   {13, 34, "e", 2},  {13, 35, "l", 7},   {14, 33, " by ", 7},
                   {15, 34, "Brandell", 8}},
                  "credit");
}

TEST_F(VaskelTest, OnlyRepairedRecordsChangeAndOnlyInCallCount) {
  const std::vector<int16_t> counts = {5, 0, -5, 32767, 1, -32768, 2};
  std::vector<UserRecord> users;
  for (size_t i = 0; i < counts.size(); ++i) users.push_back(MakeUser("User " + std::to_string(i + 1), counts[i]));
  WriteUsers(users);
  const std::string before = Users();

  EXPECT_EQ(Run(), 0);
  const std::string after = Users();
  ASSERT_EQ(after.size(), before.size());
  for (size_t r = 0; r < counts.size(); ++r) {
    for (size_t i = 0; i < 256; ++i) {
      size_t at = r * 256 + i;
      bool countByte = i == 135 || i == 136;
      if (counts[r] <= 0 && countByte) {
        EXPECT_EQ(static_cast<uint8_t>(after[at]), i == 135 ? 1 : 0) << "record " << r + 1 << " byte " << i;
      } else {
        EXPECT_EQ(after[at], before[at]) << "record " << r + 1 << " byte " << i;
      }
    }
  }
  EXPECT_TRUE(HasText(KeyWaitScreen(), 13, 33, " 3 ", 15));

  // A second pass finds nothing to do.
  FixerBackend again;
  platform::Console con2(again, platform::EndOfInput::PressEnter);
  EXPECT_EQ(Run(con2, {"C:\\DUNVIK"}), 0);
  EXPECT_EQ(Users(), after);
  const Screen* summary = nullptr;
  for (const auto& w : again.waits())
    if (w.kind == platform::ScriptedBackend::Wait::Key) summary = &w.screen;
  ASSERT_NE(summary, nullptr);
  EXPECT_TRUE(HasText(*summary, 13, 33, " 0 ", 15));
}

TEST_F(VaskelTest, MainDirectoryInAnyFormFindsTheSameFile) {
  const std::vector<std::vector<std::string>> forms = {
      {"C:\\DUNVIK"}, {"C:\\DUNVIK\\"}, {"c:\\dunvik"}, {"  c:/Dunvik/"}, {root.str() + "/DUNVIK"}};
  for (const auto& args : forms) {
    WriteUsers({MakeUser("One", 0)});
    FixerBackend b;
    platform::Console c(b, platform::EndOfInput::PressEnter);
    EXPECT_EQ(Run(c, args), 0) << args[0];
    EXPECT_EQ(static_cast<uint8_t>(Users()[135]), 1) << args[0];
  }
}

// A directory that ends in "/" gets no second separator: the path to the
// user file stays within the 79 characters that the file test looks at.
TEST_F(VaskelTest, MainDirEndingInASlashTakesNoSecondSlash) {
  const std::string dir(60, 'D');
  const std::string main = "C:\\" + dir + "/";
  ASSERT_EQ((main + "MWORK\\USERS.DAT").size(), 79u);
  root.Write(dir + "/MWORK/USERS.DAT", testsupport::UserFileBytes({MakeUser("One", 0)}));
  EXPECT_EQ(Run({main}), 0);
  EXPECT_EQ(static_cast<uint8_t>(root.Read(dir + "/MWORK/USERS.DAT")[135]), 1);
}

TEST_F(VaskelTest, FatalScreens) {
  WriteUsers({MakeUser("One", 0)});
  root.Write("EMPTY/MWORK/OTHER.DAT", "x");
  ::unsetenv("DOS_DRIVE_Q");
  const std::vector<Line> screen101 = {
      {3, 10, "I Couldn't Find the Directory Specified on the Command Line.", 10},
      {4, 18, "Please Try again with the CORRECT Directory.", 11}};
  const std::vector<Line> screen102 = {
      {3, 9, "Sorry, but The User File Does NOT exist in the Path Specified.", 9},
      {4, 20, "Please Try Again With a Corrected Path.", 10}};
  const std::vector<Line> screen103 = {{5, 17, "You Did Not Specify a Command Line. Try Again.", 9},
                                       {6, 29, "The Correct Syntax is:", 10},
                                       {8, 32, "VASKEL C:\\Dunvik", 15},
                                       {9, 16, "Where C:\\Dunvik is your Main Dunvik Directory!!", 8}};
  struct Case {
    std::vector<std::string> args;
    const std::vector<Line>& screen;
  };
  const Case cases[] = {
      {{}, screen103},
      {{"   "}, screen103},
      {{"C:\\NOWHERE"}, screen101},
      {{"C:\\DUNVIK\\MWORK\\USERS.DAT"}, screen101},  // a plain file
      {{"C:\\DUNVIK", "EXTRA"}, screen101},           // more words are part of the name
      {{"Q:\\DUNVIK"}, screen101},                    // a drive with no mapping
      {{"C:\\EMPTY"}, screen102},
      {{"C:\\"}, screen102},
  };
  const std::string before = Users();
  for (const Case& c : cases) {
    FixerBackend b;
    platform::Console console(b, platform::EndOfInput::PressEnter);
    b.Type("x");
    std::string what = c.args.empty() ? "no argument" : "'" + c.args[0] + "'";
    EXPECT_EQ(Run(console, c.args), 1) << what;
    ExpectOnlyLines(console.screen(), c.screen, what);
    EXPECT_EQ(b.pendingKeys(), 1u) << what << ": a fatal screen waits for no key";
  }
  EXPECT_EQ(Users(), before);
}

// A file of three batches (512 records to a read) whose repairs form runs
// of adjacent records: [1], [3, 4], [511, 512] and [513, 514] on both sides
// of the first boundary, and [1099, 1100] at the end, where record 1100 is
// partial (200 of its bytes in the file).
constexpr int kBatchedRecords = 1100;
const std::vector<int> kRepaired = {1, 3, 4, 511, 512, 513, 514, 1099, 1100};
constexpr size_t kRunsOfRepairs = 5;

std::string BatchedUsers() {
  std::vector<UserRecord> users;
  for (int i = 1; i <= kBatchedRecords; ++i) {
    bool repair = std::find(kRepaired.begin(), kRepaired.end(), i) != kRepaired.end();
    users.push_back(MakeUser("User " + std::to_string(i), static_cast<int16_t>(repair ? -(i % 7) : 1 + i % 9)));
  }
  std::string bytes = testsupport::UserFileBytes(users);
  bytes.resize(bytes.size() - 56);
  return bytes;
}

int16_t CallCountOf(const std::string& bytes, int record) {
  size_t at = static_cast<size_t>(record - 1) * 256 + 135;
  return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// What the pass should leave: the records of `done` repaired, every other
// byte as it was.
std::string Repaired(std::string bytes, const std::vector<int>& done) {
  for (int r : done) bytes.replace(static_cast<size_t>(r - 1) * 256 + 135, 2, std::string("\1\0", 2));
  return bytes;
}

void ExpectSameRecords(const std::string& got, const std::string& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t r = 0; r * 256 < want.size(); ++r)
    if (got.compare(r * 256, 256, want, r * 256, 256) != 0)
      ADD_FAILURE() << what << ": record " << r + 1 << " has call count " << CallCountOf(got, static_cast<int>(r + 1))
                    << ", wants " << CallCountOf(want, static_cast<int>(r + 1));
}

TEST_F(VaskelTest, RunsOfRepairsAcrossBatchesAreAllItWrites) {
  const std::string before = BatchedUsers();
  WriteUsers(before);
  EXPECT_EQ(Run(), 0);
  ExpectSameRecords(Users(), Repaired(before, kRepaired), "pass");
  EXPECT_TRUE(HasText(KeyWaitScreen(), 13, 33, " 9 ", 15));
  // Every record number was shown, in turn, up to the partial last one.
  ASSERT_EQ(backend.counters.size(), static_cast<size_t>(kBatchedRecords));
  EXPECT_EQ(backend.counters.front(), "1");
  EXPECT_EQ(backend.counters[512], "513");
  EXPECT_EQ(backend.counters.back(), "1100");

  // One write a run: a failure set for the write after the last run never
  // comes, and one set for the last run keeps every run before it.
  for (size_t skip : {kRunsOfRepairs, kRunsOfRepairs - 1}) {
    SCOPED_TRACE(skip);
    WriteUsers(before);
    std::filesystem::remove(root.path() / "DUNVIK/MWORK/CORBIEL.JNL");  // each case makes its journal
    FixerBackend b;
    platform::Console console(b, platform::EndOfInput::PressEnter);
    // The journal's two writes (its header, the pass's entry) come first.
    platform::faults::Inject(platform::faults::Op::Write, ENOSPC, static_cast<int>(skip) + 2);
    int status = Run(console, {"C:\\DUNVIK"});
    platform::faults::ClearAll();
    bool lastFailed = skip < kRunsOfRepairs;
    EXPECT_EQ(status, lastFailed ? 1 : 0);
    std::vector<int> done = kRepaired;
    if (lastFailed) done.resize(done.size() - 2);
    ExpectSameRecords(Users(), Repaired(before, done), "write " + std::to_string(skip + 1));
  }
}

// Without a screen that shows changes between waits, the pass draws only the
// last record number: the pass screen it leaves is the one every number
// drawn would leave, and the repairs are the same.
TEST_F(VaskelTest, UnseenPassDrawsOnlyTheLastNumber) {
  class Unseen : public FixerBackend {
   public:
    bool ShowsChangesBetweenWaits() const override { return false; }
  };
  const std::string before = BatchedUsers();
  WriteUsers(before);
  EXPECT_EQ(Run(), 0);
  WriteUsers(before);
  Unseen b;
  platform::Console console(b, platform::EndOfInput::PressEnter);
  EXPECT_EQ(Run(console, {"C:\\DUNVIK"}), 0);
  EXPECT_EQ(b.counters, std::vector<std::string>{"1100"});
  ASSERT_TRUE(b.passScreen.has_value());
  EXPECT_EQ(*b.passScreen, *backend.passScreen);
  ExpectSameRecords(Users(), Repaired(before, kRepaired), "unseen");
  EXPECT_TRUE(HasText(KeyWaitScreen(b), 13, 33, " 9 ", 15));
}

std::vector<Line> UnexpectedErrorLines(const std::string& number, const std::string& message) {
  // The 77-character line starts in column 5, so its last "!" goes on at
  // column 1 of the next row, as the console wraps.
  return {{2, 5, "UNEXPECTED ERROR!!! - Please Inform the Author of the Following Information!", 15},
          {3, 1, "!", 15},
          {4, 6, "Error Code..:", 8},
          {4, 19, number, 14},
          {5, 6, "Error Description..: ", 9},
          {5, 27, message, 14}};
}

TEST_F(VaskelTest, FailedPassShowsItsErrorKeepsEarlierRepairs) {
  const std::vector<int> firstBatch = {1, 3, 4, 511, 512};
  struct Case {
    platform::faults::Op op;
    int err;
    int skip;
    std::string number;
    std::string message;
    std::vector<int> repaired;  // records written before the failure
  };
  const Case cases[] = {
      // The second run's write: the first run stays repaired.
      {platform::faults::Op::Write, ENOSPC, 1, " 61 ", "Disk full", {1}},
      // Half of the first run's one record: its count is past the half.
      {platform::faults::Op::Write, 0, 0, " 61 ", "Disk full", {}},
      // The first write of the second batch, the run that continues the
      // one that ended the first batch.
      {platform::faults::Op::Write, EIO, 3, " 57 ", "Device I/O error", firstBatch},
      // The second batch cannot be read: the first batch's repairs stay.
      {platform::faults::Op::Read, EIO, 1, " 57 ", "Device I/O error", firstBatch},
      // Every repair was written before the one flush failed.
      {platform::faults::Op::Sync, EIO, 0, " 57 ", "Device I/O error", kRepaired},
  };
  // The calls of the journal, made before the pass's first write: the
  // journal's header and the pass's entry are two writes and two flushes;
  // the repairs are found by a read of the three batches, and the new
  // journal is read once.
  auto journalCalls = [](platform::faults::Op op) {
    return op == platform::faults::Op::Read ? 4 : 2;
  };
  const std::string before = BatchedUsers();
  for (const Case& c : cases) {
    WriteUsers(before);
    std::filesystem::remove(root.path() / "DUNVIK/MWORK/CORBIEL.JNL");  // each case makes its journal
    FixerBackend b;
    platform::Console console(b, platform::EndOfInput::PressEnter);
    platform::faults::Inject(c.op, c.err, c.skip + journalCalls(c.op));
    EXPECT_EQ(Run(console, {"C:\\DUNVIK"}), 1) << c.message;
    platform::faults::ClearAll();
    ExpectOnlyLines(console.screen(), UnexpectedErrorLines(c.number, c.message), c.message);
    ExpectSameRecords(Users(), Repaired(before, c.repaired), c.message + " after " + std::to_string(c.skip));
  }
}

// Another program cuts the user file short while the pass is in its second
// batch. The records it no longer holds read as zeros, counts below 1 that
// look due for a repair: written, they would make the file grow again. The
// batch that meets the new end ends the pass on the unexpected-error screen
// with none of its repairs written; the batches before keep theirs.
TEST_F(VaskelTest, AFileCutShortMidPassIsNotWrittenPastItsEnd) {
  class Cutting : public FixerBackend {
   public:
    std::function<void()> cut;
    void Changed(const Screen& s) override {
      FixerBackend::Changed(s);
      if (cut && !counters.empty() && counters.back() == "600") std::exchange(cut, nullptr)();
    }
  };
  struct Case {
    int64_t cutTo;  // records left
    std::vector<int> repaired;
  };
  const Case cases[] = {
      // The second batch's run [513, 514] ends past the new end.
      {513, {1, 3, 4, 511, 512}},
      // The second batch is held whole; the third reads zeros past 1050.
      {1050, {1, 3, 4, 511, 512, 513, 514}},
  };
  const std::string before = BatchedUsers();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cutTo);
    WriteUsers(before);
    Cutting b;
    b.cut = [&] { std::filesystem::resize_file(root.path() / "DUNVIK/MWORK/USERS.DAT", c.cutTo * 256); };
    platform::Console console(b, platform::EndOfInput::PressEnter);
    b.Type("x");
    EXPECT_EQ(Run(console, {"C:\\DUNVIK"}), 1);
    EXPECT_FALSE(b.cut) << "the file was never cut";
    ExpectOnlyLines(console.screen(), UnexpectedErrorLines(" 75 ", "Path/File access error"), "cut");
    EXPECT_EQ(b.pendingKeys(), 1u);
    ExpectSameRecords(Users(), Repaired(before, c.repaired).substr(0, c.cutTo * 256), "cut");
  }
}

// A user file the fixer may only read is opened so: with nothing to repair
// the pass ends as usual; the first record that needs a repair ends it on
// the refused write's error, with nothing written.
TEST_F(VaskelTest, AReadOnlyFileIsPassedUntilARepairIsDue) {
  struct Case {
    std::string what;
    std::string bytes;
    int status;
  };
  std::vector<UserRecord> fine;
  for (int i = 1; i <= 600; ++i) fine.push_back(MakeUser("User " + std::to_string(i), 3));
  const Case cases[] = {
      {"nothing to repair", testsupport::UserFileBytes(fine), 0},
      {"repairs due", BatchedUsers(), 1},
  };
  const std::string users = root.str() + "/DUNVIK/MWORK/USERS.DAT";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteUsers(c.bytes);
    std::filesystem::permissions(users, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    FixerBackend b;
    platform::Console console(b, platform::EndOfInput::PressEnter);
    int status = -1;
    {
      testsupport::WithoutPermissionOverride plain;
      ASSERT_TRUE(plain.works()) << "cannot give up root's permission override here";
      status = Run(console, {"C:\\DUNVIK"});
    }
    std::filesystem::permissions(users, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(Users(), c.bytes);
    if (c.status == 0) {
      ExpectOnlyLines(KeyWaitScreen(b), SummaryLines(" 0 ", "******0.000"), "summary");
    } else {
      EXPECT_TRUE(HasText(console.screen(), 4, 19, " 70 ", 14));
      EXPECT_TRUE(HasText(console.screen(), 5, 27, "Permission denied", 14));
      EXPECT_TRUE(b.waits().empty());
    }
  }
}

// Another program holding the user file (the editor, a second fixer) keeps
// the fixer out before its pass: its own screen, status 1, nothing written.
TEST_F(VaskelTest, AUserFileInUseIsLeftAlone) {
  const std::string before = BatchedUsers();
  WriteUsers(before);
  for (auto access : {platform::FileAccess::ReadWrite, platform::FileAccess::ReadOnly}) {
    shared::UserFile other("C:\\DUNVIK\\MWORK\\USERS.DAT", access);
    ASSERT_EQ(other.TryLock(), platform::LockOutcome::Locked);
    FixerBackend b;
    platform::Console console(b, platform::EndOfInput::PressEnter);
    b.Type("x");
    EXPECT_EQ(Run(console, {"C:\\DUNVIK"}), 1);
    ExpectOnlyLines(console.screen(),
                    {{12, 20, "USERS.DAT is in use by another program.", 12}, {13, 28, "Close it and try again.", 7}},
                    "in use");
    EXPECT_EQ(b.pendingKeys(), 1u);
    EXPECT_EQ(Users(), before);
  }
  // Once the other program is gone, the fixer runs.
  EXPECT_EQ(Run(), 0);
  ExpectSameRecords(Users(), Repaired(before, kRepaired), "after");
}

// The lock is the run's, not only the pass's: a second fixer started while
// the first waits on its key after the summary finds the board in use and
// writes nothing; once the first has ended, the board is free.
TEST_F(VaskelTest, TheLockIsHeldUntilTheProgramEnds) {
  class Waiting : public FixerBackend {
   public:
    std::function<void()> atKey;
    std::optional<platform::DosKey> NextKey() override {
      if (atKey) std::exchange(atKey, nullptr)();
      return FixerBackend::NextKey();
    }
  };
  WriteUsers({MakeUser("One", 0), MakeUser("Two", 4)});
  Waiting first;
  platform::Console console(first, platform::EndOfInput::PressEnter);
  FixerBackend second;
  platform::Console secondConsole(second, platform::EndOfInput::PressEnter);
  second.Type("x");
  int secondStatus = -1;
  std::string atTheWait;
  bool lockFileAtTheWait = false;
  first.atKey = [&] {
    atTheWait = Users();
    lockFileAtTheWait = root.Exists("DUNVIK/MWORK/CORBIEL.LCK");
    secondStatus = Run(secondConsole, {"C:\\DUNVIK"});
  };
  first.Type("x");
  EXPECT_EQ(Run(console, {"C:\\DUNVIK"}), 0);
  EXPECT_FALSE(first.atKey) << "the fixer did not wait for a key";
  EXPECT_EQ(secondStatus, 1);
  ExpectOnlyLines(secondConsole.screen(),
                  {{12, 20, "USERS.DAT is in use by another program.", 12}, {13, 28, "Close it and try again.", 7}},
                  "second fixer");
  EXPECT_EQ(Users(), atTheWait);
  EXPECT_TRUE(lockFileAtTheWait) << "the board's lock file is the run's too";
  EXPECT_FALSE(root.Exists("DUNVIK/MWORK/CORBIEL.LCK")) << "and goes at its end";

  FixerBackend after;
  platform::Console afterConsole(after, platform::EndOfInput::PressEnter);
  EXPECT_EQ(Run(afterConsole, {"C:\\DUNVIK"}), 0);
  EXPECT_TRUE(HasText(KeyWaitScreen(after), 13, 33, " 0 ", 15));
}

TEST_F(VaskelTest, AUserFileInUseIsWaitedForUpToTheSecondsGiven) {
  const std::string before = BatchedUsers();
  WriteUsers(before);
  // The fixer's run while another program holds the board and lets it go
  // after release seconds (never, below 0), the fixer waiting up to wait:
  // it goes on at the release, or gives up when the wait is over.
  auto runHeld = [&](platform::Console& console, double release, double wait) {
    testsupport::HeldLock editor(root.str() + "/DUNVIK/MWORK/USERS.DAT", release);
    EXPECT_TRUE(editor.held());
    testsupport::Stopwatch watch;
    int status = Run(console, {"C:\\DUNVIK"}, wait);
    const double least = release < 0 ? wait : release;
    EXPECT_GE(watch.Seconds(), least);
    EXPECT_LT(watch.Seconds(), least + 1.2);
    return status;
  };
  // Let go during the wait: the pass runs as on a free board.
  EXPECT_EQ(runHeld(con, 0.3, 2), 0);
  EXPECT_TRUE(HasText(KeyWaitScreen(), 13, 33, " 9 ", 15));
  ExpectSameRecords(Users(), Repaired(before, kRepaired), "after the wait");
  // Held past it: the screen and status of a board in use, nothing written.
  WriteUsers(before);
  FixerBackend b;
  platform::Console console(b, platform::EndOfInput::PressEnter);
  EXPECT_EQ(runHeld(console, -1, 0.4), 1);
  ExpectOnlyLines(console.screen(),
                  {{12, 20, "USERS.DAT is in use by another program.", 12}, {13, 28, "Close it and try again.", 7}},
                  "in use");
  EXPECT_EQ(Users(), before);
}

// --wait stands before the directory; every other command line is the
// directory, whole, as before.
TEST(VaskelCommandLine, WaitSecondsComeBeforeTheDirectory) {
  struct Case {
    std::vector<std::string> args;
    std::optional<fixer::FixerCommandLine> taken;
    std::string said;
  };
  const std::string takes = "vaskel: --wait takes the seconds to wait for a board in use, from 0 to 86400";
  const std::string tryHelp = "\nTry 'vaskel --help'.\n";
  const Case cases[] = {
      {{"c:\\dunvik"}, fixer::FixerCommandLine{"C:\\DUNVIK", 0}, ""},
      {{}, fixer::FixerCommandLine{"", 0}, ""},
      {{"--wait", "30", "c:\\dunvik"}, fixer::FixerCommandLine{"C:\\DUNVIK", 30}, ""},
      {{"--wait=0.5", "/srv/bbs", "x"}, fixer::FixerCommandLine{"/SRV/BBS X", 0.5}, ""},
      {{"--wait", "5"}, fixer::FixerCommandLine{"", 5}, ""},
      {{"c:\\dunvik", "--wait", "5"}, fixer::FixerCommandLine{"C:\\DUNVIK --WAIT 5", 0}, ""},
      {{"--WAIT", "5", "x"}, fixer::FixerCommandLine{"--WAIT 5 X", 0}, ""},
      {{"--waitx", "x"}, fixer::FixerCommandLine{"--WAITX X", 0}, ""},
      {{"--wait"}, std::nullopt, takes + tryHelp},
      {{"--wait", "soon\x1b[2J", "c:\\dunvik"}, std::nullopt, takes + ", not \"soon\\x1b[2J\"" + tryHelp},
      {{"--wait=", "c:\\dunvik"}, std::nullopt, takes + ", not \"\"" + tryHelp},
      {{"--wait", "-1", "c:\\dunvik"}, std::nullopt, takes + ", not \"-1\"" + tryHelp},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    std::vector<char*> argv{const_cast<char*>("vaskel")};
    for (auto& a : args) argv.push_back(a.data());
    std::ostringstream err;
    auto taken = fixer::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), err);
    std::string what = c.args.empty() ? "(nothing)" : c.args[0];
    ASSERT_EQ(taken.has_value(), c.taken.has_value()) << what;
    if (taken) {
      EXPECT_EQ(taken->mainDir, c.taken->mainDir) << what;
      EXPECT_EQ(taken->waitSeconds, c.taken->waitSeconds) << what;
    }
    EXPECT_EQ(err.str(), c.said) << what;
  }
}

// The program itself: a refused --wait is told on standard error before
// anything is drawn; a board held past the wait ends it as a board in use.
TEST(VaskelCommandLine, TheProgramWaitsOrRefusesItsWait) {
  testsupport::Board board({MakeUser("One", 0)});
  const std::string before = board.usersBytes();
  testsupport::CommandRun refused = testsupport::RunExecutable(VASKEL_PATH, board.dir.str(), "--wait soon .");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "vaskel: --wait takes the seconds to wait for a board in use, from 0 to 86400, not \"soon\"\n"
            "Try 'vaskel --help'.\n");
  {
    testsupport::HeldLock editor(board.userFile(), -1);
    ASSERT_TRUE(editor.held());
    testsupport::Stopwatch watch;
    testsupport::CommandRun held = testsupport::RunExecutable(VASKEL_PATH, board.dir.str(), "--wait 0.4 .");
    EXPECT_GE(watch.Seconds(), 0.4);
    EXPECT_EQ(held.status, 1);
    EXPECT_NE(held.out.find("USERS.DAT is in use by another program."), std::string::npos) << held.out;
  }
  EXPECT_EQ(board.usersBytes(), before);
  testsupport::HeldLock editor(board.userFile(), 0.3);
  ASSERT_TRUE(editor.held());
  testsupport::CommandRun waited = testsupport::RunExecutable(VASKEL_PATH, board.dir.str(), "--wait=2 .");
  EXPECT_EQ(waited.status, 0) << waited.out;
  EXPECT_NE(waited.out.find("Number of Records Updated......: 1\n"), std::string::npos) << waited.out;
  EXPECT_EQ(static_cast<uint8_t>(board.usersBytes()[135]), 1);
}

TEST_F(VaskelTest, TrailingPartialRecordReadsZerosNeverGrows) {
  struct Case {
    size_t tail;      // bytes of the third record that the file holds
    int updated;
    bool countHeld;   // the tail holds CallCount's two bytes
  };
  const Case cases[] = {
      {200, 1, true},    // counted, and its -3 is in the file
      {130, 1, false},   // counted; its count reads as 0 and the file has no bytes to change
      {128, 0, false},   // half a record after an even count: not counted
      {100, 0, false},
  };
  for (const Case& c : cases) {
    std::string bytes = testsupport::UserFileBytes({MakeUser("One", 5), MakeUser("Two", 5), MakeUser("Tail", -3)});
    bytes.resize(512 + c.tail);
    WriteUsers(bytes);
    FixerBackend b;
    platform::Console console(b, platform::EndOfInput::PressEnter);
    EXPECT_EQ(Run(console, {"C:\\DUNVIK"}), 0) << c.tail;
    std::string after = Users();
    ASSERT_EQ(after.size(), bytes.size()) << c.tail;
    if (c.countHeld) {
      EXPECT_EQ(after.substr(512 + 135, 2), std::string("\1\0", 2));
      bytes.replace(512 + 135, 2, std::string("\1\0", 2));
    }
    EXPECT_EQ(after, bytes) << c.tail;
    std::string shown = " " + std::to_string(c.updated) + " ";
    EXPECT_TRUE(HasText(b.waits().back().screen, 13, 33, shown, 15)) << c.tail;
  }
}

TEST_F(VaskelTest, EmptyUserFileShowsNoRecordNumber) {
  WriteUsers(std::string());
  EXPECT_EQ(Run(), 0);
  ASSERT_TRUE(backend.passScreen.has_value());
  EXPECT_TRUE(backend.counters.empty());
  EXPECT_TRUE(HasText(KeyWaitScreen(), 13, 33, " 0 ", 15));
  EXPECT_EQ(Users(), "");
}

TEST_F(VaskelTest, ElapsedTimeAcrossMidnight) {
  WriteUsers({MakeUser("One", 3)});
  backend.timerReadings = {86399.5, 2.61};
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(HasText(KeyWaitScreen(), 15, 33, "******3.110", 14));
}

TEST_F(VaskelTest, KeyWaitTakesAWholeExtendedKeyOrTheEndOfInput) {
  WriteUsers({MakeUser("One", 3)});
  backend.TypeScan(59);
  backend.Type("q");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(backend.pendingKeys(), 1u);  // F1 is taken whole, "q" stays

  // A console that ends the session at the end of input still reaches the
  // credit: the fixer has nothing left to do but show it.
  FixerBackend b;
  platform::Console quitting(b, platform::EndOfInput::Quit);
  EXPECT_EQ(Run(quitting, {"C:\\DUNVIK"}), 0);
  EXPECT_TRUE(HasText(quitting.screen(), 15, 34, "Brandell", 8));
}

TEST(StarPicture, ElevenPlacesFilledWithAsterisks) {
  struct Case {
    double value;
    const char* shown;
  };
  const Case cases[] = {
      {3.5, "******3.500"},    {125.25, "****125.250"}, {0.11, "******0.110"}, {0, "******0.000"},
      {9.9996, "*****10.000"}, {86399.5, "**86399.500"}, {1234567.0, "1234567.000"},
      {12345678.0, "%12345678.000"},
  };
  for (const Case& c : cases) EXPECT_EQ(fixer::StarPicture(c.value), c.shown) << c.value;
}


}  // namespace
