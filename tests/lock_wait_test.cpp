// Waiting for a board in use: the lock is asked for again until it is
// free or the time is up, and --wait takes only the seconds it can wait.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shared/user_file.h"
#include "shared/wait_option.h"
#include "support/held_lock.h"
#include "support/test_support.h"

namespace {

using platform::LockOutcome;
using testsupport::HeldLock;
using testsupport::Stopwatch;

struct LockWaitTest : ::testing::Test {
  testsupport::TempDir dir;
  std::string path = dir.str() + "/USERS.DAT";
  void SetUp() override { dir.Write("USERS.DAT", std::string(512, 'A')); }
};

TEST_F(LockWaitTest, ALockLetGoDuringTheWaitIsTaken) {
  HeldLock other(path, 0.3);
  ASSERT_TRUE(other.held());
  shared::UserFile file(path);
  Stopwatch watch;
  EXPECT_EQ(file.TryLockFor(2), LockOutcome::Locked);
  // Taken at the first try after the release, not at the end of the wait.
  EXPECT_GE(watch.Seconds(), 0.3);
  EXPECT_LT(watch.Seconds(), 1.5);
}

TEST_F(LockWaitTest, ALockHeldPastTheWaitIsInUseWhenItEnds) {
  HeldLock other(path, -1);
  ASSERT_TRUE(other.held());
  for (double seconds : {0.0, 0.4}) {
    shared::UserFile file(path, platform::FileAccess::ReadOnly);  // a reader is kept out as well
    Stopwatch watch;
    EXPECT_EQ(file.TryLockFor(seconds), LockOutcome::InUse) << seconds;
    EXPECT_GE(watch.Seconds(), seconds);
    EXPECT_LT(watch.Seconds(), seconds + 0.5);
  }
}

TEST_F(LockWaitTest, AFreeLockIsTakenAtOnce) {
  shared::UserFile file(path);
  Stopwatch watch;
  EXPECT_EQ(file.TryLockFor(5), LockOutcome::Locked);
  EXPECT_LT(watch.Seconds(), 0.5);
}

TEST(WaitOption, TakesPlainSecondsUpToADay) {
  struct Case {
    std::string text;
    std::optional<double> seconds;
  };
  const Case cases[] = {
      {"0", 0},         {"30", 30},         {"0.5", 0.5},          {"2.", 2},         {".25", 0.25},
      {"86400", 86400}, {"0086400.0", 86400}, {"86400.5", std::nullopt}, {"86401", std::nullopt},
      {"", std::nullopt},   {".", std::nullopt},  {"-1", std::nullopt},  {"+1", std::nullopt},
      {"1e3", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}, {" 1", std::nullopt},
      {"1 ", std::nullopt},  {"1.2.3", std::nullopt}, {"0x10", std::nullopt}, {"5s", std::nullopt},
      {"99999999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(shared::WaitSeconds(c.text), c.seconds) << '"' << c.text << '"';
}

TEST(WaitOption, TheRefusalQuotesWhatWasGiven) {
  EXPECT_EQ(shared::WaitRefusal("soon\x1b[2J"),
            "--wait takes the seconds to wait for a board in use, from 0 to 86400, not \"soon\\x1b[2J\"");
  EXPECT_EQ(shared::WaitRefusal(std::nullopt), "--wait takes the seconds to wait for a board in use, from 0 to 86400");
}

}  // namespace
