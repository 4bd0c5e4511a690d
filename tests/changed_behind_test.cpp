// A record that another program changed while the editor showed it: the
// editor writes its copy of the whole record (or of an access record) back,
// so a change made meanwhile would be undone without a word. Every kind of
// write first looks whether the file still holds the record as it was
// read; if not, nothing is written, the sysop is told, and the record is
// shown as it now stands.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "shared/user_record.h"
#include "support/board_fixture.h"
#include "support/board_run.h"
#include "support/test_support.h"
#include "tools/board_builder/board_builder.h"

namespace {

namespace f = shared::fields;
using testsupport::EditorRun;
using testsupport::HasText;
using testsupport::MakeUser;

constexpr std::string_view kRefusal = "Record changed by another program: shown as it now stands";
constexpr int kPrivate = 12;  // more than a page of each list, so that the page asks for a key

std::vector<testsupport::Conference> PrivateOnes(const std::string& kind) {
  std::vector<testsupport::Conference> out;
  for (int k = 1; k <= kPrivate; ++k) out.push_back({true, kind + " " + std::to_string(k)});
  return out;
}

// Three users, twelve private file areas and twelve private message
// conferences, each with its access file; user 1 may enter every one.
struct SharedBoard {
  testsupport::Board board{{MakeUser("Ann Alder"), MakeUser("John Doe"), MakeUser("Cy Cole")},
                           PrivateOnes("Files"),
                           PrivateOnes("Talk")};
  SharedBoard() {
    board.dir.Write(boardbuilder::kIndexFile, boardbuilder::IndexFile({"Ann Alder", "John Doe", "Cy Cole"}));
    for (int k = 1; k <= kPrivate; ++k) {
      board.dir.Write(boardbuilder::AccessFilePath(boardbuilder::Kind::FileArea, k), std::string("\1\0\0\0\0\0", 6));
      board.dir.Write(boardbuilder::AccessFilePath(boardbuilder::Kind::MsgConf, k),
                      std::string("\x10\x20\1\0\x30\x40\x50\x60", 8) + std::string(16, '\0'));
    }
  }
  std::string path(const std::string& rel) const { return (board.dir.path() / rel).string(); }
};

// Writes bytes at offset of the file in place, as a program that takes no
// lock writes a record: the editor's open file stays the board's file.
void Poke(const std::string& path, off_t offset, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}

// Another program gives user n 77 minutes left today.
void GiveTimeLeft(const SharedBoard& b, int n) {
  Poke(b.path(boardbuilder::kUsersFile), (n - 1) * 256 + f::TimeLeftToday.offset, std::string("\x4d\0", 2));
}

// The screen of the first wait of kind after the refusal's two seconds;
// nothing when the refusal was never shown.
std::optional<platform::Screen> AfterRefusal(const EditorRun& run, bool* shown) {
  const auto& waits = run.backend.waits();
  for (size_t i = 0; i < waits.size(); ++i) {
    const auto& w = waits[i];
    if (w.kind != platform::ScriptedBackend::Wait::Sleep || w.screen.Text(21).find(kRefusal) == std::string::npos)
      continue;
    *shown = HasText(w.screen, 21, 40 - static_cast<int>(kRefusal.size() / 2), kRefusal, 12) && w.seconds == 2;
    for (size_t j = i + 1; j < waits.size(); ++j)
      if (waits[j].kind == platform::ScriptedBackend::Wait::Key) return waits[j].screen;
  }
  return std::nullopt;
}

TEST(ChangedBehind, NoEditorWritesOverAnotherProgramsChange) {
  struct Case {
    const char* what;
    std::string keys;  // ending in the quit
    size_t at;         // the key before which the other program writes
  };
  const Case cases[] = {
      {"a number (security level)", "S250\rQ", 4},
      {"a text (password)", "Psecret\rQ", 7},
      {"a rename", "Nmary jones\rQ", 11},
      {"a yes/no question (locked out)", "LYQ", 1},
      {"a menu (help level)", "&EQ", 1},
      {"the chat question", "*AQ", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SharedBoard b;
    const std::string index = b.board.dir.Read(boardbuilder::kIndexFile);
    std::string changed;
    EditorRun run(b.board.dir.path(), c.keys, c.at, [&] {
      GiveTimeLeft(b, 1);
      changed = b.board.usersBytes();
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(b.board.usersBytes(), changed) << "the other program's change stands, and nothing else was written";
    EXPECT_EQ(b.board.dir.Read(boardbuilder::kIndexFile), index) << "nor the index";
    bool shown = false;
    std::optional<platform::Screen> after = AfterRefusal(run, &shown);
    ASSERT_TRUE(after) << "no refusal";
    EXPECT_TRUE(shown) << "centred on row 21 in light red for two seconds";
    EXPECT_EQ(after->Text(10, 22, 25), " 77 ") << "the record shown as it now stands";
  }
}

TEST(ChangedBehind, AChangeToAnotherRecordStopsNothing) {
  SharedBoard b;
  EditorRun run(b.board.dir.path(), "S250\rQ", 4, [&] { GiveTimeLeft(b, 2); });
  EXPECT_EQ(run.status, 0);
  shared::UserRecord first, second;
  std::string bytes = b.board.usersBytes();
  std::copy_n(bytes.begin(), 256, first.bytes().begin());
  std::copy_n(bytes.begin() + 256, 256, second.bytes().begin());
  EXPECT_EQ(first.Get(f::SecurityLevel), 250);
  EXPECT_EQ(second.Get(f::TimeLeftToday), 77);
  for (const auto& w : run.backend.waits()) EXPECT_EQ(w.screen.Text(21).find(kRefusal), std::string::npos);
}

// The list's page showed the access; the sysop asks for the change at its
// prompt, and another program changed that access record meanwhile.
TEST(ChangedBehind, NoToggleWritesOverAnotherProgramsChange) {
  struct Case {
    const char* what;
    const char* listKey;
    boardbuilder::Kind kind;
    int size;
    std::string theirs;  // conference 7's record of user 1, as the other program leaves it
    int accessColumn;
    const char* shownAfter;
  };
  const Case cases[] = {
      {"file area: access taken away", "P", boardbuilder::Kind::FileArea, 2, std::string("\0\0", 2), 65, "No "},
      {"message area: access taken away", "R", boardbuilder::Kind::MsgConf, 8,
       std::string("\x10\x20\0\0\x30\x40\x50\x60", 8), 70, "No "},
      // Only the board's own part of the record moved on: the toggle would
      // still put the old bytes back.
      {"message area: last message read moved on", "R", boardbuilder::Kind::MsgConf, 8,
       std::string("\x10\x20\1\0\x31\x40\x50\x60", 8), 70, "Yes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SharedBoard b;
    const std::string file = boardbuilder::AccessFilePath(c.kind, 7);
    std::string changed;
    // "}" the menu, the list, "E" at its page prompt, conference 7; then
    // the list again from its first page, "Q" there and at the menu.
    const std::string keys = std::string("}") + c.listKey + "E7\rQQ";
    EditorRun run(b.board.dir.path(), keys, 2, [&] {
      Poke(b.path(file), 0, c.theirs);
      changed = b.board.dir.Read(file);
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(b.board.dir.Read(file), changed);
    bool shown = false;
    std::optional<platform::Screen> after = AfterRefusal(run, &shown);
    ASSERT_TRUE(after) << "no refusal";
    EXPECT_TRUE(shown) << "centred on row 21 in light red for two seconds";
    EXPECT_EQ(after->Text(10, c.accessColumn, c.accessColumn + 2), c.shownAfter)
        << "the list shows conference 7 as it now stands";
  }
}

// After a toggle the page is drawn again from the records the list has
// read, without opening their files again; what the page then shows is
// still what a toggle is made from. Another program takes user 1's access
// to file areas 3 and 5 away after that page is drawn: the toggle of 5 is
// refused, and the page shows both as they now stand.
TEST(ChangedBehind, ATogglesBaseIsThePageAsDrawnAgain) {
  SharedBoard b;
  const std::string three = boardbuilder::AccessFilePath(boardbuilder::Kind::FileArea, 3);
  const std::string five = boardbuilder::AccessFilePath(boardbuilder::Kind::FileArea, 5);
  const std::string seven = boardbuilder::AccessFilePath(boardbuilder::Kind::FileArea, 7);
  std::string threeChanged, fiveChanged;
  // "}" the menu, the file areas, 7 toggled from the page prompt, the page
  // again; then 5 from there, the page once more, "Q" there and at the menu.
  EditorRun run(b.board.dir.path(), "}PE7\rE5\rQQ", 5, [&] {
    Poke(b.path(three), 0, std::string("\0\0", 2));
    Poke(b.path(five), 0, std::string("\0\0", 2));
    threeChanged = b.board.dir.Read(three);
    fiveChanged = b.board.dir.Read(five);
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(b.board.dir.Read(seven), std::string("\0\0\0\0\0\0", 6)) << "7 toggled";
  EXPECT_EQ(b.board.dir.Read(five), fiveChanged) << "5 left as the other program wrote it";
  EXPECT_EQ(b.board.dir.Read(three), threeChanged);
  bool shown = false;
  std::optional<platform::Screen> after = AfterRefusal(run, &shown);
  ASSERT_TRUE(after) << "no refusal";
  EXPECT_TRUE(shown) << "centred on row 21 in light red for two seconds";
  EXPECT_EQ(after->Text(6, 65, 67), "No ") << "area 3 as it now stands";
  EXPECT_EQ(after->Text(8, 65, 67), "No ") << "area 5 as it now stands";
  EXPECT_EQ(after->Text(10, 65, 67), "No ") << "area 7 as written";
  EXPECT_EQ(after->Text(4, 65, 67), "Yes");
}

}  // namespace
