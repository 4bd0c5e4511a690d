// The demo board maker, run as the program it is: the board it writes must
// hold together the way the editor and the fixer expect a real board to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "editor/startup.h"
#include "shared/namecas2.h"
#include "shared/program_info.h"
#include "shared/user_index.h"
#include "shared/user_record.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace shared::fields;
using testsupport::ReadFileBytes;
using testsupport::TempDir;

struct MkboardRun {
  int status;
  std::string out;
  std::string err;
};

// Runs build/mkboard with args (already shell-quoted where needed) and
// keeps its exit status and both streams in files beside the board.
MkboardRun RunMkboard(const TempDir& scratch, const std::string& args) {
  const fs::path out = scratch.path() / "mkboard.out";
  const fs::path err = scratch.path() / "mkboard.err";
  const fs::path rc = scratch.path() / "mkboard.rc";
  std::string cmd = std::string("'") + MKBOARD_PATH + "' " + args + " >'" + out.string() + "' 2>'" + err.string() +
                    "'; echo $? >'" + rc.string() + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return {std::stoi(ReadFileBytes(rc)), ReadFileBytes(out), ReadFileBytes(err)};
}

std::string Quoted(const fs::path& p) {
  std::string quoted(1, '\'');
  quoted += p.string();
  quoted += '\'';
  return quoted;
}

// Makes a board in scratch/name and fails the test when mkboard does not
// report success.
fs::path MakeBoard(const TempDir& scratch, const std::string& name, const std::string& options) {
  fs::path dir = scratch.path() / name;
  MkboardRun r = RunMkboard(scratch, Quoted(dir) + " " + options);
  EXPECT_EQ(r.status, 0) << r.err;
  return dir;
}

std::vector<shared::UserRecord> Users(const fs::path& board) {
  std::string bytes = ReadFileBytes(board / "MWORK" / "USERS.DAT");
  std::vector<shared::UserRecord> users(bytes.size() / shared::UserRecord::kSize);
  for (size_t i = 0; i < users.size(); ++i)
    std::copy_n(bytes.data() + i * shared::UserRecord::kSize, shared::UserRecord::kSize, users[i].data());
  return users;
}

int16_t Int16At(const std::string& bytes, size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

uint32_t Uint32At(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (size_t b = 0; b < 4; ++b) v |= uint32_t{static_cast<uint8_t>(bytes[at + b])} << (8 * b);
  return v;
}

// Every file of the board by its path under the board, with its bytes.
std::map<std::string, std::string> Files(const fs::path& board) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(board))
    if (e.is_regular_file()) files[fs::relative(e.path(), board).string()] = ReadFileBytes(e.path());
  return files;
}

std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(text.substr(from, at - from));
  EXPECT_EQ(from, text.size()) << "text after the last CR LF";
  return lines;
}

struct Conf {
  int number;
  int16_t flag;
  std::string name;
};

std::vector<Conf> Conferences(const std::string& bytes, size_t size, size_t flagAt, size_t nameAt) {
  EXPECT_EQ(bytes.size() % size, 0u);
  std::vector<Conf> confs;
  for (size_t i = 0; i * size < bytes.size(); ++i) {
    std::string name = bytes.substr(i * size + nameAt, 41);
    EXPECT_NE(name.find('\0'), std::string::npos) << "conference " << i + 1 << " has no NUL in its name";
    confs.push_back({static_cast<int>(i + 1), Int16At(bytes, i * size + flagAt), name.substr(0, name.find('\0'))});
  }
  return confs;
}

TEST(MkboardTest, SameSeedSameBytesAnotherSeedOtherUsers) {
  TempDir scratch;
  fs::path a = MakeBoard(scratch, "a", "--users 300 --seed 7");
  fs::path b = MakeBoard(scratch, "b", "--seed 7 --users 300");
  fs::path c = MakeBoard(scratch, "c", "--users 300 --seed 8");
  auto fa = Files(a), fb = Files(b), fc = Files(c);
  // The settings file names its own board, so it is the one file that
  // differs between two directories.
  fa.erase("CORBIEL.CFG");
  fb.erase("CORBIEL.CFG");
  fc.erase("CORBIEL.CFG");
  EXPECT_EQ(fa, fb);
  ASSERT_EQ(fa.size(), fc.size());
  EXPECT_NE(fa["MWORK/USERS.DAT"], fc["MWORK/USERS.DAT"]);
  EXPECT_NE(fa["MWORK/F0007.USR"], fc["MWORK/F0007.USR"]);
}

// A seed's board is the same whatever compiler built mkboard: these texts
// are what the demo board of seed 5 has always held (the end-to-end tests
// walk it), each a few numbers drawn one after another.
TEST(MkboardTest, ASeedGivesTheSameTextsWhateverBuiltTheMaker) {
  TempDir scratch;
  auto users = Users(MakeBoard(scratch, "board", "--users 20 --seed 5"));
  ASSERT_EQ(users.size(), 20u);
  struct Case {
    size_t record;
    const char* name;
    const char* phone;
    const char* born;
    const char* firstCall;
    const char* lastCall;
  };
  const Case cases[] = {
      {1, "Sysop", "698-602-7272", "01/28/42", "08/19/94", "03-20-95 14:17"},
      {4, "Jennifer J Torres", "398-754-3702", "01/24/51", "05/18/92", "08-07-95 10:00"},
      {12, "John Smith", "795-633-7389", "01/15/73", "01/28/88", "04-07-95 07:27"},
      {20, "Carol Flores", "570-630-1199", "05/26/38", "05/04/91", "11-17-95 23:17"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("record " + std::to_string(c.record));
    const shared::UserRecord& u = users[c.record - 1];
    EXPECT_EQ(u.FieldText(Name), c.name);
    EXPECT_EQ(u.FieldText(PhoneNumber), c.phone);
    EXPECT_EQ(u.FieldText(BirthDate), c.born);
    EXPECT_EQ(u.FieldText(FirstCallDate), c.firstCall);
    EXPECT_EQ(u.FieldText(LastCall), c.lastCall);
  }
}

// The sizes of every per-user file follow the user count, at both ends of
// the range the 16-bit record numbers allow.
TEST(MkboardTest, FilesAreSizedToTheUserCount) {
  for (int n : {1, 32767}) {
    SCOPED_TRACE(n);
    TempDir scratch;
    fs::path board = MakeBoard(scratch, "board", "--users " + std::to_string(n));
    auto files = Files(board);
    const size_t users = static_cast<size_t>(n);
    EXPECT_EQ(files["MWORK/USERS.DAT"].size(), users * 256);
    EXPECT_EQ(files["MWORK/USERS.IDX"].size(), users * 6);
    int fileAccess = 0, msgAccess = 0;
    for (const auto& [path, bytes] : files) {
      std::string name = fs::path(path).filename().string();
      if (name.size() == 9 && name[0] == 'F' && name.ends_with(".USR")) {
        ++fileAccess;
        EXPECT_EQ(bytes.size(), users * 2) << path;
      } else if (name.size() == 9 && name[0] == 'M' && name.ends_with(".LMR")) {
        ++msgAccess;
        EXPECT_EQ(bytes.size(), users * 8) << path;
      }
    }
    EXPECT_GE(fileAccess, 12);
    EXPECT_GE(msgAccess, 2);
    // The editor's start-up rejects a last record whose name does not
    // begin with a letter, and a first record that begins with "MZ".
    auto recs = Users(board);
    auto last = static_cast<uint8_t>(recs.back().data()[0]);
    EXPECT_TRUE(last >= 65 && last <= 122) << int{last};
    EXPECT_NE(recs.front().FieldText(Name).substr(0, 2), "MZ");
  }
}

// Every record has exactly one entry, keyed by the CRC of its name-cased
// name, in ascending unsigned order with equal keys by record descending.
TEST(MkboardTest, IndexAgreesWithTheUserFile) {
  for (int n : {1, 300, 32767}) {
    SCOPED_TRACE(n);
    TempDir scratch;
    fs::path board = MakeBoard(scratch, "board", "--users " + std::to_string(n));
    auto users = Users(board);
    std::string idx = ReadFileBytes(board / "MWORK" / "USERS.IDX");
    ASSERT_EQ(idx.size(), users.size() * 6);
    std::set<int> seen;
    int ties = 0;
    for (size_t i = 0; i * 6 < idx.size(); ++i) {
      uint32_t crc = Uint32At(idx, i * 6);
      int record = Int16At(idx, i * 6 + 4);
      ASSERT_TRUE(record >= 1 && record <= n) << "entry " << i + 1 << " names record " << record;
      EXPECT_TRUE(seen.insert(record).second) << "record " << record << " twice";
      std::string name = users[static_cast<size_t>(record - 1)].FieldText(Name);
      EXPECT_EQ(crc, static_cast<uint32_t>(shared::CRC32STR(shared::NAMECAS2(name)))) << name;
      if (i > 0) {
        uint32_t prevCrc = Uint32At(idx, i * 6 - 6);
        int prevRecord = Int16At(idx, i * 6 - 2);
        EXPECT_TRUE(prevCrc < crc || (prevCrc == crc && prevRecord > record)) << "entry " << i + 1;
        ties += prevCrc == crc;
      }
    }
    EXPECT_EQ(seen.size(), users.size());
    // The board has two callers of one name, so the tie order is shown.
    if (n >= 300) {
      EXPECT_GE(ties, 1);
    }
  }
}

// The users carry every value the programs must cope with, in the form the
// board stores them.
TEST(MkboardTest, UsersHoldTheOddValuesOfEveryField) {
  TempDir scratch;
  fs::path board = MakeBoard(scratch, "board", "--users 20");
  auto users = Users(board);
  ASSERT_EQ(users.size(), 20u);
  std::set<int> help, net, editorKind, chat, locked, deleted, protocols;
  bool lowCalls = false, longName = false, emptyPassword = false, emptyLastCall = false;
  for (const auto& u : users) {
    std::string name = u.FieldText(Name);
    EXPECT_EQ(name, shared::NAMECAS2(name));
    EXPECT_EQ(u.FieldText(Address), shared::NAMECAS2(u.FieldText(Address)));
    EXPECT_LE(name.size(), 30u);
    lowCalls |= u.Get(CallCount) <= 0;
    longName |= name.size() == 30;
    emptyPassword |= u.FieldText(Password).empty();
    emptyLastCall |= u.data()[LastCall.offset] == 0;
    help.insert(u.Get(HelpLevel));
    net.insert(u.Get(NetStatus));
    editorKind.insert(u.Get(DefaultEditor));
    chat.insert(u.Get(ChatStatus));
    locked.insert(u.Get(LockedOut));
    deleted.insert(u.Get(Deleted));
    protocols.insert(u.Get(Protocol));
  }
  EXPECT_TRUE(lowCalls);
  EXPECT_TRUE(longName);
  EXPECT_TRUE(emptyPassword);
  EXPECT_TRUE(emptyLastCall);
  EXPECT_TRUE(help.contains(5));
  EXPECT_TRUE(net.contains(2));
  EXPECT_TRUE(editorKind.contains(7));
  EXPECT_TRUE(chat.contains(-1));
  EXPECT_TRUE(locked.contains(1));
  EXPECT_TRUE(deleted.contains(1));
  for (int p : {int{'X'}, int{'K'}, int{'Y'}, int{'G'}, int{'Z'}, 0}) EXPECT_TRUE(protocols.contains(p)) << p;

  // Some user's protocol is an external one that only the menu names.
  auto menu = CrLfLines(ReadFileBytes(board / "NWORK" / "EXTPROT.MNU"));
  ASSERT_FALSE(menu.empty());
  EXPECT_LE(menu.size(), 15u);
  bool externalUsed = false;
  for (const auto& line : menu) {
    ASSERT_GE(line.size(), 4u) << line;
    EXPECT_GT(line.find(',', 2), 2u) << "no name before the comma: " << line;
    EXPECT_NE(line.find(',', 2), std::string::npos) << line;
    bool builtIn = std::string("XKYGZ").find(line[0]) != std::string::npos;
    externalUsed |= !builtIn && protocols.contains(static_cast<uint8_t>(line[0]));
  }
  EXPECT_TRUE(externalUsed);
}

TEST(MkboardTest, ConferencesAndAccessFilesAgree) {
  TempDir scratch;
  fs::path board = MakeBoard(scratch, "board", "--users 50");
  fs::path mwork = board / "MWORK";
  struct Kind {
    const char* definitions;
    size_t size, flagAt, nameAt;
    char prefix;
    const char* extension;
    size_t accessSize, accessAt;
    int minPrivate;
  };
  for (const Kind& k : {Kind{"FAREA.DAT", 512, 4, 6, 'F', ".USR", 2, 0, 12},
                        Kind{"MCONF.DAT", 100, 10, 12, 'M', ".LMR", 8, 2, 2}}) {
    SCOPED_TRACE(k.definitions);
    auto confs = Conferences(ReadFileBytes(mwork / k.definitions), k.size, k.flagAt, k.nameAt);
    int privates = 0, withoutFile = 0;
    bool publicOnes = false;
    std::set<int> accessValues;
    for (const auto& c : confs) {
      EXPECT_FALSE(c.name.empty()) << c.number;
      char file[16];
      std::snprintf(file, sizeof file, "%c%04d%s", k.prefix, c.number, k.extension);
      if (c.flag != 1) {
        publicOnes = true;
        EXPECT_FALSE(fs::exists(mwork / file)) << file << " for a public conference";
        continue;
      }
      ++privates;
      if (!fs::exists(mwork / file)) {
        ++withoutFile;
        continue;
      }
      std::string access = ReadFileBytes(mwork / file);
      ASSERT_EQ(access.size(), 50 * k.accessSize) << file;
      EXPECT_EQ(Int16At(access, k.accessAt), 1) << "the sysop may enter " << file;
      for (size_t r = 0; r * k.accessSize < access.size(); ++r)
        accessValues.insert(Int16At(access, r * k.accessSize + k.accessAt));
    }
    EXPECT_TRUE(publicOnes);
    EXPECT_GE(privates, k.minPrivate);
    EXPECT_EQ(withoutFile, 1);
    EXPECT_EQ(accessValues, (std::set<int>{0, 1, 2}));
  }
}

// What the brief of the demo promises: cd DIR && corbiel opens the board.
// The editor runs on the scripted backend in the board's directory, goes
// to the private menu and lists the private file areas, which need a
// second page.
TEST(MkboardTest, TheEditorOpensTheBoardFromItsDirectory) {
  TempDir scratch;
  fs::path board = MakeBoard(scratch, "board", "");
  std::string cfg = ReadFileBytes(board / "CORBIEL.CFG");
  auto entries = CrLfLines(cfg);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(fs::path(entries[0]), fs::absolute(board / "MWORK" / "USERS.DAT"));
  EXPECT_EQ(fs::path(entries[1]), fs::absolute(board));

  testsupport::ChangeDir cd(board);
  testsupport::ConsoleRig rig;
  rig.backend.Type("}P");
  EXPECT_EQ(editor::RunEditorMain(rig.con, ""), 0);
  std::vector<platform::ScriptedBackend::Wait> waits;
  for (const auto& w : rig.backend.waits())
    if (w.kind == platform::ScriptedBackend::Wait::Key) waits.push_back(w);
  ASSERT_GE(waits.size(), 3u);
  // The first record, and its protocol named by the board's menu, which
  // renames the built-in Zmodem.
  EXPECT_EQ(testsupport::Trimmed(waits[0].screen, 3).substr(0, 27), "User <N>ame.........: Sysop");
  EXPECT_NE(testsupport::Trimmed(waits[0].screen, 7).find("Zmodem (DSZ)"), std::string::npos)
      << testsupport::Trimmed(waits[0].screen, 7);
  bool paged = false;
  for (const auto& w : waits)
    paged |= testsupport::Trimmed(w.screen, 21).find("Press Any Key to See More...") != std::string::npos;
  EXPECT_TRUE(paged);
  EXPECT_TRUE(fs::exists(board / "MWORK" / "USRS.DAT")) << "the editor's one-time backup";
}

// --help and --version answer wherever they stand, as boardusers' do, and
// no board is written.
TEST(MkboardTest, HelpAndVersionAnswerAndWriteNothing) {
  TempDir scratch;
  const std::string dir = Quoted(scratch.path() / "new");
  struct Case {
    std::string args;
    std::string out;
  };
  const std::string version = "mkboard " + std::string(shared::ProgramVersion()) + "\n";
  const Case cases[] = {
      {"--version", version},
      {dir + " --users 5 --version", version},
      {"--help", ""},
      {dir + " --help", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    MkboardRun r = RunMkboard(scratch, c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    if (c.out.empty())
      EXPECT_EQ(r.out.rfind("usage: mkboard DIR ", 0), 0u) << r.out;
    else
      EXPECT_EQ(r.out, c.out);
    EXPECT_FALSE(fs::exists(scratch.path() / "new"));
  }
}

TEST(MkboardTest, RefusesBadArgumentsWithUsageAndStatus2) {
  TempDir scratch;
  const std::string dir = Quoted(scratch.path() / "new");
  scratch.Write("full/README", "a real board lives here");
  const std::string full = Quoted(scratch.path() / "full");
  const std::vector<std::string> refused = {
      "",  // no DIR
      "--users 10",
      dir + " --users",
      dir + " --users 0",
      dir + " --users 32768",
      dir + " --users -1",
      dir + " --users 12x",
      dir + " --users ''",
      dir + " --seed -1",
      dir + " --seed x",
      dir + " --seed 18446744073709551616",
      dir + " --colour red",
      dir + " " + dir,
      full,  // a directory that holds something already
  };
  for (const std::string& args : refused) {
    SCOPED_TRACE(args);
    MkboardRun r = RunMkboard(scratch, args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage: mkboard DIR [--users N] [--seed S]"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(scratch.path() / "new"));
  }
  EXPECT_EQ(ReadFileBytes(scratch.path() / "full" / "README"), "a real board lives here");
  EXPECT_FALSE(fs::exists(scratch.path() / "full" / "MWORK"));
}

}  // namespace
