// Programs killed (SIGKILL) at random moments of a journaled change on
// the largest board: a set, a rename and a vaskel pass. Whatever moment it
// was, the files are old or new, the journal agrees with them (an entry
// only for a change that reached them), history reads it, and undo of the
// last entry gives back the old bytes or has nothing to take back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "admin/program.h"
#include "fixer/vaskel.h"
#include "platform/console.h"
#include "platform/errors.h"
#include "platform/scripted_backend.h"
#include "shared/namecas2.h"
#include "shared/user_record.h"
#include "support/test_support.h"
#include "tools/board_builder/board_builder.h"

namespace {

namespace fs = std::filesystem;
constexpr int kUsers = 32767;
constexpr int kChanged = 20000;

std::string Name(int i) { return "User Number " + std::to_string(i); }

// The largest board, every tenth user due for vaskel.
struct BoardBytes {
  std::string users, index;
  BoardBytes() {
    std::vector<shared::UserRecord> recs(kUsers);
    std::vector<std::string> names;
    for (int i = 1; i <= kUsers; ++i) {
      recs[i - 1].StoreText(shared::fields::Name, Name(i));
      recs[i - 1].Set(shared::fields::CallCount, static_cast<int16_t>(i % 10 ? 5 : 0));
      names.push_back(shared::NAMECAS2(Name(i)));
    }
    users = boardbuilder::UserFile(recs);
    index = boardbuilder::IndexFile(names);
  }
};

const BoardBytes& Original() {
  static const BoardBytes bytes;
  return bytes;
}

int Boardusers(const fs::path& root, std::vector<std::string> args, std::string* out = nullptr) {
  args.insert(args.begin(), {"--board", root.string()});
  std::ostringstream o, e;
  int status = boardusers::RunBoardusers(args, o, e);
  if (out) *out = o.str();
  return status;
}

struct KillCase {
  std::string what;
  std::function<void(const fs::path&)> run;  // in the child
};

std::string Record(const std::string& users, int n) { return users.substr(static_cast<size_t>(n - 1) * 256, 256); }

TEST(JournalUnderKill, KilledAnyMomentFilesAndJournalAgree) {
  const std::vector<KillCase> cases = {
      {"set", [](const fs::path& root) { Boardusers(root, {"set", std::to_string(kChanged), "security_level=250"}); }},
      {"rename", [](const fs::path& root) { Boardusers(root, {"set", std::to_string(kChanged), "name=Mary Jones"}); }},
      {"vaskel",
       [](const fs::path& root) {
         platform::ScriptedBackend backend;
         platform::Console con(backend, platform::EndOfInput::PressEnter);
         try {
           fixer::RunFixer(con, root.string());
         } catch (const platform::ProgramExit&) {
         }
       }},
  };
  std::mt19937 random(20270101);
  for (const KillCase& c : cases) {
    SCOPED_TRACE(c.what);
    // What the change leaves when it runs to its end, and how long it takes.
    testsupport::TempDir whole;
    whole.Write(boardbuilder::kUsersFile, Original().users);
    whole.Write(boardbuilder::kIndexFile, Original().index);
    const auto start = std::chrono::steady_clock::now();
    c.run(whole.path());
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const std::string doneUsers = whole.Read(boardbuilder::kUsersFile);
    const std::string doneIndex = whole.Read(boardbuilder::kIndexFile);
    ASSERT_NE(doneUsers, Original().users);

    int journaled = 0, notYet = 0;
    for (int round = 0; round < 100; ++round) {
      SCOPED_TRACE(round);
      testsupport::TempDir dir;
      dir.Write(boardbuilder::kUsersFile, Original().users);
      dir.Write(boardbuilder::kIndexFile, Original().index);
      // From the start of the child to a little past the change's end.
      std::uniform_int_distribution<long> at(0, took.count() * 3 / 2 + 2000);
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        c.run(dir.path());
        _exit(0);
      }
      std::this_thread::sleep_for(std::chrono::microseconds(at(random)));
      kill(child, SIGKILL);
      int status = 0;
      waitpid(child, &status, 0);

      const std::string users = dir.Read(boardbuilder::kUsersFile);
      const std::string index = dir.Read(boardbuilder::kIndexFile);
      ASSERT_EQ(users.size(), Original().users.size());
      // Record by record old or new: a pass may be cut between records.
      for (int n = 1; n <= kUsers; ++n) {
        const std::string r = Record(users, n);
        if (r != Record(Original().users, n) && r != Record(doneUsers, n)) {
          ADD_FAILURE() << "record " << n << " is neither old nor new";
          break;
        }
      }
      EXPECT_TRUE(index == Original().index || index == doneIndex) << "the index is neither old nor new";

      std::string history;
      ASSERT_EQ(Boardusers(dir.path(), {"history"}, &history), 0);
      const bool listed = history.rfind("1  ", 0) == 0;
      const bool untouched = users == Original().users && index == Original().index;
      // An entry is listed exactly when some of its change reached the files.
      EXPECT_EQ(listed, !untouched) << history;
      std::string undone;
      const int undo = Boardusers(dir.path(), {"undo", "--last", "1"}, &undone);
      if (listed) {
        EXPECT_EQ(undo, 0);
        EXPECT_EQ(dir.Read(boardbuilder::kUsersFile), Original().users);
        EXPECT_EQ(dir.Read(boardbuilder::kIndexFile), Original().index);
        ++journaled;
      } else {
        EXPECT_EQ(undo, 2) << "nothing to take back";
        EXPECT_EQ(dir.Read(boardbuilder::kUsersFile), Original().users);
        ++notYet;
      }
    }
    // The moments fell on both sides of the change.
    EXPECT_GT(journaled, 0);
    EXPECT_GT(notYet, 0);
  }
}

}  // namespace
