// The hooks a program hands the file layer: each operation that can take
// long runs them once, before it has done anything; the quick ones around
// it run none.
#include "platform/file_hooks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/file_copy.h"
#include "platform/record_file.h"
#include "platform/replace_file.h"
#include "shared/journal.h"
#include "shared/user_file.h"
#include "shared/user_record.h"
#include "support/held_lock.h"
#include "support/test_support.h"

namespace {

using testsupport::TempDir;

TEST(FileHooks, SlowWorkRunsThemFirst) {
  struct Case {
    const char* what;
    std::string before;  // the file's bytes in the board's directory
    // Runs the quick steps, then the slow one, calling slow() just before it.
    std::function<void(TempDir&, const platform::FileHooks&, const std::function<void()>& slow)> run;
    // Whether the files stand as before the slow step, as the hooks must
    // find them.
    std::function<bool(TempDir&)> untouched;
  };
  const Case cases[] = {
      {"a record file's flush", "abcd",
       [](TempDir& d, const platform::FileHooks& hooks, const std::function<void()>& slow) {
         platform::RecordFile file(d.str() + "/DATA.DAT", 4, platform::FileAccess::ReadWrite, hooks);
         uint8_t rec[4];
         file.Read(1, rec);
         file.Write(1, reinterpret_cast<const uint8_t*>("wxyz"));
         slow();
         file.Sync();
       },
       [](TempDir& d) { return d.Read("DATA.DAT") == "wxyz"; }},
      {"a whole file written anew", "old",
       [](TempDir& d, const platform::FileHooks& hooks, const std::function<void()>& slow) {
         slow();
         platform::ReplaceFile(d.str() + "/DATA.DAT", "new", hooks);
       },
       [](TempDir& d) { return d.Read("DATA.DAT") == "old"; }},
      {"a copy", "data",
       [](TempDir& d, const platform::FileHooks& hooks, const std::function<void()>& slow) {
         slow();
         EXPECT_EQ(platform::CopyFileKeepingTime(d.str() + "/DATA.DAT", d.str() + "/COPY.DAT", hooks), 0);
       },
       [](TempDir& d) { return !d.Exists("COPY.DAT"); }},
      // The other program lets go of the lock after a while.
      {"a wait for the user file's lock", std::string(512, 'u'),
       [](TempDir& d, const platform::FileHooks& hooks, const std::function<void()>& slow) {
         const std::string path = d.str() + "/DATA.DAT";
         shared::UserFile users(path, platform::FileAccess::ReadWrite, hooks);
         EXPECT_EQ(users.Count(), 2);
         testsupport::HeldLock other(path, 0.3);
         ASSERT_TRUE(other.held());
         slow();
         EXPECT_EQ(users.TryLockFor(5), platform::LockOutcome::Locked);
       },
       [](TempDir&) { return true; }},
      // A journal at its bound: the entry that passes it has the journal
      // written anew without its oldest entries. The entry before it is
      // made by a journal without hooks, and its change reaches the file,
      // so that it is kept.
      {"a full journal written anew", std::string(256, 'u'),
       [](TempDir& d, const platform::FileHooks& hooks, const std::function<void()>& slow) {
         testsupport::ScopedEnv bound("CORBIEL_JOURNAL_SIZE", "1K");
         std::filesystem::create_directory(d.path() / "MWORK");
         const shared::BoardFiles files(shared::BoardPaths(d.str()), d.str() + "/DATA.DAT");
         shared::UserRecord before, after;
         before.bytes().fill('u');
         after.bytes().fill('v');
         shared::JournalEntry entry;
         entry.files.push_back(shared::RecordChange(1, before, after));
         shared::Journal::Open(files, "test", shared::ChangeKind::Field, {}).Append(entry);
         d.Write("DATA.DAT", std::string(256, 'v'));
         d.Write("KEPT.JNL", d.Read("MWORK/CORBIEL.JNL"));
         shared::Journal full = shared::Journal::Open(files, "test", shared::ChangeKind::Field, {}, hooks);
         slow();
         full.Append(entry);
         EXPECT_LT(d.Read("MWORK/CORBIEL.JNL").size(), 2 * d.Read("KEPT.JNL").size());
       },
       [](TempDir& d) { return d.Read("MWORK/CORBIEL.JNL") == d.Read("KEPT.JNL"); }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("DATA.DAT", c.before);
    int ran = 0;
    bool slowBegun = false;
    bool sawUntouched = false;
    platform::FileHooks hooks{[&] {
      ++ran;
      sawUntouched = slowBegun && c.untouched(dir);
    }};
    c.run(dir, hooks, [&] {
      EXPECT_EQ(ran, 0) << c.what << ": the hooks ran at a quick step";
      slowBegun = true;
    });
    EXPECT_EQ(ran, 1) << c.what;
    EXPECT_TRUE(sawUntouched) << c.what << ": the hooks ran after the work had begun";
  }
}

// A free lock is taken at once: there is no wait to show the screen for.
TEST(FileHooks, AFreeLockIsNoSlowWork) {
  TempDir dir;
  dir.Write("USERS.DAT", std::string(256, 'u'));
  int ran = 0;
  shared::UserFile users(dir.str() + "/USERS.DAT", platform::FileAccess::ReadWrite,
                         platform::FileHooks{[&] { ++ran; }});
  EXPECT_EQ(users.TryLockFor(5), platform::LockOutcome::Locked);
  EXPECT_EQ(ran, 0);
}

}  // namespace
