// Symbolic links on a shared board and the file layer's writes, as a
// hostile member of the board's group would plant them for root to follow:
// a write goes through a link only when the link belongs to the account
// that writes or to its directory's owner and leads to a file of its own
// owner (root's own links and the writer's own lead anywhere). A refused
// link is a RefusedLink that names it and its owner, and the file it leads
// to keeps every byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/file_copy.h"
#include "platform/record_file.h"
#include "platform/replace_file.h"
#include "support/board_tree.h"
#include "support/planted_links.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Account;
using testsupport::GiveToBoard;
using testsupport::kBoardAccount;
using testsupport::kBoardUid;
using testsupport::kGroupMember;
using testsupport::kMemberUid;
using testsupport::kRoot;
using testsupport::PlantLinkAs;
using testsupport::TakeTree;
using testsupport::Tree;

const std::string kOldBytes = std::string(256, 'o') + std::string(256, 'p');

// A board in a directory of root's, and a directory of root's outside it
// for the files and directories links lead to.
struct Layout {
  testsupport::TempDir top;
  testsupport::TempDir outside;
  fs::path main = top.path() / "BOARD";
  fs::path mwork = main / "MWORK";

  Layout() {
    fs::permissions(top.path(), fs::perms(0755));
    fs::permissions(outside.path(), fs::perms(0755));
  }
};

// A directory or a file of kOldBytes at path, owned by owner (the board's
// account gets its group too), its parents made as root's.
void Make(const fs::path& path, uid_t owner, bool directory) {
  fs::create_directories(directory ? path : path.parent_path());
  if (!directory) testsupport::WriteFileBytes(path, kOldBytes);
  if (owner == kBoardUid) {
    EXPECT_TRUE(GiveToBoard(path));
  } else {
    EXPECT_EQ(::chown(path.c_str(), owner, owner), 0) << path;
  }
}

// What a case planted: the name to write, the file a followed link leads
// to, and the link the rule must refuse, if it must.
struct Planted {
  fs::path write;
  fs::path target;
  std::optional<fs::path> refused;
  uid_t owner = 0;  // the refused link's
  std::string why;  // what the refusal says of it: where it lies or where it leads
};

struct LinkCase {
  const char* what;
  std::function<Planted(Layout&, const std::string& name)> plant;
};

enum class Refused { No, ForItsPlace, ForItsTarget };

// The refusal a case expects of the link at path planted by who.
Planted Expect(const fs::path& write, const fs::path& target, Refused refused, const fs::path& link, uid_t who) {
  switch (refused) {
    case Refused::No: return Planted{write, target, std::nullopt};
    case Refused::ForItsPlace: return Planted{write, target, link, who, "in a directory of uid 4001"};
    case Refused::ForItsTarget: return Planted{write, target, link, who, "to a file of uid 0"};
  }
  return {};
}

// A link at the file's own name in MWORK, to a file outside the board of
// targetOwner's; with via, through a second link of via's beside it.
struct AtTheName {
  const char* what;
  Account planter;
  std::optional<Account> via;
  uid_t targetOwner;
  Refused refused;  // of the via link where there is one, else of the planter's

  LinkCase Case() const {
    return {what, [c = *this](Layout& l, const std::string& name) {
              Make(l.mwork, kBoardUid, true);
              EXPECT_TRUE(GiveToBoard(l.main));
              fs::path target = l.outside.path() / ("OF" + std::to_string(c.targetOwner)) / name;
              Make(target.parent_path(), c.targetOwner, true);
              Make(target, c.targetOwner, false);
              if (c.via) {
                EXPECT_TRUE(PlantLinkAs(*c.via, target, l.mwork / "NEXT"));
              }
              EXPECT_TRUE(PlantLinkAs(c.planter, c.via ? fs::path("NEXT") : target, l.mwork / name));
              const fs::path& refused = c.via ? l.mwork / "NEXT" : l.mwork / name;
              return Expect(l.mwork / name, target, c.refused, refused, c.via ? c.via->uid : c.planter.uid);
            }};
  }
};

const std::vector<LinkCase>& LinksAtTheName() {
  static const std::vector<LinkCase> cases = [] {
    const std::vector<AtTheName> rows = {
        {"another account of the board's group, to root's file", kGroupMember, {}, 0, Refused::ForItsPlace},
        {"another account of the board's group, to a file of its own", kGroupMember, {}, kMemberUid,
         Refused::ForItsPlace},
        {"the board's account, to root's file", kBoardAccount, {}, 0, Refused::ForItsTarget},
        {"the board's account, to a file of its own", kBoardAccount, {}, kBoardUid, Refused::No},
        {"root, to root's file, through a second link of root's", kRoot, kRoot, 0, Refused::No},
        {"the board's account, through another account's link beside it", kBoardAccount, kGroupMember, kBoardUid,
         Refused::ForItsPlace},
    };
    std::vector<LinkCase> out;
    for (const AtTheName& r : rows) out.push_back(r.Case());
    return out;
  }();
  return cases;
}

// A link in place of a directory on the way: at MWORK, to a directory of
// targetOwner's that holds the file; or at the main directory (a drive
// mapped to /srv/bbs, and /srv/bbs a link), to one of targetOwner's that
// holds the board's MWORK.
struct OnTheWay {
  const char* what;
  Account planter;
  bool atMwork;
  uid_t targetOwner;
  Refused refused;

  LinkCase Case() const {
    return {what, [c = *this](Layout& l, const std::string& name) {
              fs::path real = l.outside.path() / "REAL";
              Make(real, c.targetOwner, true);
              fs::path link = c.atMwork ? l.mwork : l.main;
              fs::path file = c.atMwork ? real / name : real / "MWORK" / name;
              if (c.atMwork) {
                Make(l.main, kBoardUid, true);
                Make(file, c.targetOwner, false);
              } else {
                Make(real / "MWORK", kBoardUid, true);
                Make(file, kBoardUid, false);
              }
              EXPECT_TRUE(PlantLinkAs(c.planter, real, link));
              return Expect(l.mwork / name, file, c.refused, link, c.planter.uid);
            }};
  }
};

const std::vector<LinkCase>& LinksOnTheWay() {
  static const std::vector<LinkCase> cases = [] {
    const std::vector<OnTheWay> rows = {
        {"another account of the board's group in place of MWORK, to a directory of root's", kGroupMember, true, 0,
         Refused::ForItsPlace},
        {"the board's account in place of MWORK, to a directory of root's", kBoardAccount, true, 0,
         Refused::ForItsTarget},
        {"the board's account in place of MWORK, to a directory of its own", kBoardAccount, true, kBoardUid,
         Refused::No},
        {"root's link in place of the board's directory, to root's directory", kRoot, false, 0, Refused::No},
        {"root's link in place of the board's directory, to a directory of the board's account", kRoot, false,
         kBoardUid, Refused::No},
    };
    std::vector<LinkCase> out;
    for (const OnTheWay& r : rows) out.push_back(r.Case());
    return out;
  }();
  return cases;
}

// A write of the file layer, and what it leaves in the file it wrote.
struct Writer {
  const char* what;
  const char* name;
  std::function<void(const fs::path& file)> write;
  std::string written;
};

const std::string kRecord(256, 'R');
const std::string kNewIndex = "a new index";

const std::vector<Writer>& Writers() {
  static const std::vector<Writer> writers = {
      {"a record written", "USERS.DAT",
       [](const fs::path& file) {
         platform::RecordFile f(file.string(), 256);
         f.Write(1, reinterpret_cast<const uint8_t*>(kRecord.data()));
       },
       kRecord + kOldBytes.substr(256)},
      {"a file rewritten whole", "USERS.IDX",
       [](const fs::path& file) { platform::ReplaceFile(file.string(), kNewIndex); }, kNewIndex},
  };
  return writers;
}

// Runs the writer on what the case planted, as root: a followed link has
// the file it leads to written, and every link stays; a refused one throws
// RefusedLink naming the link and its owner, and nothing changes anywhere.
void ExpectTheRule(const LinkCase& c, const Writer& w) {
  SCOPED_TRACE(std::string(c.what) + "; " + w.what);
  Layout l;
  Planted p = c.plant(l, w.name);
  ASSERT_FALSE(::testing::Test::HasFailure());
  Tree board = TakeTree(l.top.path());
  Tree outside = TakeTree(l.outside.path());

  std::optional<platform::RefusedLink> refusal;
  try {
    w.write(p.write);
  } catch (const platform::RefusedLink& e) {
    refusal = e;
  }

  EXPECT_EQ(TakeTree(l.top.path()), board) << "the links on the board stay as they were";
  if (!p.refused) {
    ASSERT_FALSE(refusal) << refusal->what();
    EXPECT_EQ(testsupport::ReadFileBytes(p.target), w.written);
    outside[fs::relative(p.target, l.outside.path()).string()] = "file:" + w.written;
    EXPECT_EQ(TakeTree(l.outside.path()), outside);
    return;
  }
  ASSERT_TRUE(refusal) << "the write went through";
  EXPECT_EQ(refusal->number(), platform::kPermissionDenied);
  EXPECT_EQ(refusal->link(), p.refused->string());
  EXPECT_EQ(refusal->owner(), p.owner);
  const std::string said = refusal->what();
  EXPECT_EQ(said.rfind(p.refused->string() + " is a symbolic link of uid " + std::to_string(p.owner), 0), 0u) << said;
  EXPECT_NE(said.find(p.why), std::string::npos) << said;
  EXPECT_NE(said.find("a link is followed for writing only when it belongs to the account running the program or "
                      "to the owner of the directory that holds it, and leads to a file of its own owner"),
            std::string::npos)
      << said;
  EXPECT_EQ(testsupport::ReadFileBytes(p.target), kOldBytes) << "the file the link leads to was written";
  EXPECT_EQ(TakeTree(l.outside.path()), outside);
}

TEST(LinkRule, ALinkAtTheFileItselfIsFollowedOnlyAsTheRuleSays) {
  if (!testsupport::CanRunAsOthers()) GTEST_SKIP() << "needs root to act as the board's accounts";
  for (const LinkCase& c : LinksAtTheName())
    for (const Writer& w : Writers()) ExpectTheRule(c, w);
}

TEST(LinkRule, ALinkForADirectoryIsFollowedOnlyAsTheRuleSays) {
  if (!testsupport::CanRunAsOthers()) GTEST_SKIP() << "needs root to act as the board's accounts";
  for (const LinkCase& c : LinksOnTheWay())
    for (const Writer& w : Writers()) ExpectTheRule(c, w);
}

// A new file (the backup) never follows a link at its own name; a link in
// place of its directory is judged as any other, and a refused one makes
// the copy fail as a directory closed to this account does.
TEST(LinkRule, ANewFileIsMadeOnlyInADirectoryTheRuleReaches) {
  if (!testsupport::CanRunAsOthers()) GTEST_SKIP() << "needs root to act as the board's accounts";
  for (const LinkCase& c : LinksOnTheWay()) {
    SCOPED_TRACE(c.what);
    Layout l;
    Planted p = c.plant(l, "USERS.DAT");
    ASSERT_FALSE(::testing::Test::HasFailure());
    Tree board = TakeTree(l.top.path());
    Tree outside = TakeTree(l.outside.path());

    int code = platform::CopyFileKeepingTime(p.write.string(), (l.mwork / "USRS.DAT").string());

    EXPECT_EQ(TakeTree(l.top.path()), board);
    fs::path copy = p.target.parent_path() / "USRS.DAT";
    if (p.refused) {
      EXPECT_EQ(code, EACCES);
      EXPECT_EQ(TakeTree(l.outside.path()), outside) << "a file was made through the link";
    } else {
      EXPECT_EQ(code, 0);
      EXPECT_EQ(testsupport::ReadFileBytes(copy), kOldBytes);
    }
  }
}

// The rule judges by who runs: the board's own account follows its own
// links to its own files, and not another account's.
TEST(LinkRule, TheBoardsAccountFollowsItsOwnLinksAndNoOneElses) {
  if (!testsupport::CanRunAsOthers()) GTEST_SKIP() << "needs root to act as the board's accounts";
  const std::vector<AtTheName> rows = {
      {"its own link", kBoardAccount, {}, kBoardUid, Refused::No},
      {"a link of another account of its group", kGroupMember, {}, kBoardUid, Refused::ForItsPlace},
  };
  for (const AtTheName& r : rows) {
    for (const Writer& w : Writers()) {
      SCOPED_TRACE(std::string(r.what) + "; " + w.what);
      Layout l;
      Planted p = r.Case().plant(l, w.name);
      ASSERT_FALSE(::testing::Test::HasFailure());

      int result = testsupport::RunAs(kBoardAccount, [&] {
        w.write(p.write);
        return 0;
      });

      EXPECT_EQ(result, p.refused ? platform::kPermissionDenied : 0);
      EXPECT_EQ(testsupport::ReadFileBytes(p.target), p.refused ? kOldBytes : w.written);
      EXPECT_TRUE(fs::is_symlink(p.write));
    }
  }
}

}  // namespace
