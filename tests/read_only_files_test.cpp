// A board whose files the editor may read but not change: the start-up, the
// record screen and the private lists need no right to write any of them,
// so such a board starts and lists, and its bytes stay as they were. (The
// user file itself stays writable here; the editor changes records in it.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/board_fixture.h"
#include "support/board_run.h"
#include "support/board_tree.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::HasText;
using testsupport::MakeUser;
using testsupport::Tree;

constexpr uid_t kNobody = 65534;

// Three users; file area 1 and message conference 1 private, with access
// files that let every user in; a protocol menu that names the users'
// protocol; an index; the backup made already.
struct ReadOnlyBoard {
  testsupport::Board board{{MakeUser("Ann Archer"), MakeUser("Bob Baker"), MakeUser("Cy Cole")},
                           {{false, "Open Files"}, {true, "Secret Files"}},
                           {{true, "Secret Talk"}}};
  ReadOnlyBoard() {
    board.dir.Write("MWORK/USRS.DAT", board.usersBytes());
    board.dir.Write("MWORK/F0002.USR", std::string("\1\0\1\0\1\0", 6));
    board.dir.Write("MWORK/M0001.LMR", std::string(24, '\0').replace(2, 1, "\1").replace(10, 1, "\1"));
    board.dir.Write("NWORK/EXTPROT.MNU", "Z Zed Special,ZSPEC.BAT\r\n");
    board.dir.Write("MWORK/USERS.IDX", std::string(18, '\0'));
  }
  fs::path root() const { return board.dir.path(); }
  fs::path users() const { return root() / "MWORK/USERS.DAT"; }
  // Every entry of the board but the user file, the board's root included.
  std::vector<fs::path> allButUsers() const {
    std::vector<fs::path> out{root()};
    for (const auto& e : fs::recursive_directory_iterator(root()))
      if (e.path() != users()) out.push_back(e.path());
    return out;
  }
};

// The keys of the run: the private menu, its file areas, its message
// conferences, quit.
constexpr const char* kKeys = "}PRQ";

// The immutable flag on each path for the scope: not even root may then
// open the file for writing, nor add or remove an entry of the directory.
class Immutable {
 public:
  explicit Immutable(const std::vector<fs::path>& paths) {
    for (const auto& p : paths) {
      if (!Set(p, true)) {
        why_ = "the file system keeps no immutable flag: " + p.string();
        return;
      }
      set_.push_back(p);
    }
  }
  ~Immutable() {
    for (const auto& p : set_) Set(p, false);
  }
  Immutable(const Immutable&) = delete;
  Immutable& operator=(const Immutable&) = delete;
  const std::string& why() const { return why_; }

 private:
  static bool Set(const fs::path& p, bool on) {
    int fd = open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return ok;
  }
  std::vector<fs::path> set_;
  std::string why_;
};

TEST(ReadOnlyFiles, ImmutableFilesStartShowAndList) {
  ReadOnlyBoard b;
  Tree before = testsupport::TakeTree(b.root());
  Immutable frozen(b.allButUsers());
  if (!frozen.why().empty()) GTEST_SKIP() << frozen.why();

  testsupport::EditorRun run(b.root(), kKeys);
  EXPECT_EQ(run.status, 0);
  std::vector<platform::Screen> keyScreens;
  for (const auto& w : run.backend.waits())
    if (w.kind == platform::ScriptedBackend::Wait::Key) keyScreens.push_back(w.screen);
  ASSERT_EQ(keyScreens.size(), 4u) << "record screen, menu, file areas, message conferences";
  // The menu's name for the users' protocol, the lists with their states.
  EXPECT_TRUE(HasText(keyScreens[0], 7, 67, "Zed Special", 7));
  EXPECT_TRUE(HasText(keyScreens[2], 4, 15, "Secret Files", 15));
  EXPECT_TRUE(HasText(keyScreens[2], 4, 65, "Yes", 14));
  EXPECT_TRUE(HasText(keyScreens[3], 4, 15, "Secret Talk", 15));
  EXPECT_TRUE(HasText(keyScreens[3], 4, 70, "Yes", 14));
  EXPECT_EQ(testsupport::TakeTree(b.root()), before);
}

// The lines of the plain-text screens that show text, for a message.
::testing::AssertionResult ListedWithAccess(const std::string& out, const std::string& name) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.find(name) != std::string::npos && line.find("Yes") != std::string::npos)
      return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no line shows " << name << " with Yes in:\n" << out;
}

void ExpectStartedAndListed(const testsupport::ProgramRun& run) {
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("Current Protocol......: Zed Special"), std::string::npos) << run.out;
  EXPECT_TRUE(ListedWithAccess(run.out, "Secret Files"));
  EXPECT_TRUE(ListedWithAccess(run.out, "Secret Talk"));
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// The sysop's account may read the board but write only the user file: the
// rest belongs to root and is not writable by others.
TEST(ReadOnlyFiles, AnAccountThatMayOnlyReadStartsAndLists) {
  ReadOnlyBoard b;
  fs::permissions(b.root(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
  ASSERT_EQ(chown(b.users().c_str(), kNobody, kNobody), 0);
  Tree before = testsupport::TakeTree(b.root());
  // The temporary directory itself must let the account through.
  for (fs::path p = b.root().parent_path(); p != p.root_path(); p = p.parent_path())
    ASSERT_TRUE((fs::status(p).permissions() & fs::perms::others_exec) != fs::perms::none) << p;

  testsupport::ProgramRun run = testsupport::RunReal(
      b.root(), "setpriv --reuid=" + std::to_string(kNobody) + " --regid=" + std::to_string(kNobody) +
                    " --clear-groups " + Quoted(CORBIEL_PATH),
      kKeys);
  ExpectStartedAndListed(run);
  EXPECT_EQ(testsupport::TakeTree(b.root()), before);
}

// The whole board on a read-only mount, in a mount namespace of its own;
// only the user file is mounted writable again over it.
TEST(ReadOnlyFiles, ABoardOnAReadOnlyMountStartsAndLists) {
  ReadOnlyBoard b;
  Tree before = testsupport::TakeTree(b.root());
  const std::string root = Quoted(b.root().string());
  const std::string users = Quoted(b.users().string());
  const std::string probe = "unshare --mount --propagation private true";
  if (std::system((probe + " 2>/dev/null").c_str()) != 0) GTEST_SKIP() << "no mount namespace may be made here";

  std::string script = "mount --bind -o ro " + root + " " + root + " && mount --bind " + users + " " + users +
                       " && mount -o remount,bind,rw " + users + " && cd " + root +
                       " && ! touch MWORK/PROBE 2>/dev/null && exec " + Quoted(CORBIEL_PATH);
  testsupport::ProgramRun run =
      testsupport::RunReal(b.root(), "unshare --mount --propagation private sh -c " + Quoted(script), kKeys);
  ExpectStartedAndListed(run);
  EXPECT_EQ(testsupport::TakeTree(b.root()), before);
}

}  // namespace
