// The board's journal on real files: every kind of change journaled and
// taken back to the same bytes, an undo refused for bytes changed since and
// then for the whole command, an undo undone, a torn last entry and one
// that never reached the files, a full disk at the journal's write, and
// names at the journal's place that are never written through.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "admin/commands.h"
#include "fixer/vaskel.h"
#include "platform/console.h"
#include "platform/fault_injection.h"
#include "platform/scripted_backend.h"
#include "shared/journal.h"
#include "shared/user_index.h"
#include "support/board_fixture.h"
#include "support/board_run.h"
#include "support/board_tree.h"
#include "support/boardusers_run.h"
#include "support/error_screens.h"
#include "support/planted_links.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CommandRun;
using testsupport::Files;
using testsupport::RunCommand;

// Relative to the board's root and spelled with a forward slash, because it serves twice:
// journal() joins it to the root, and Now() uses it as a key of the snapshot. The programs' own
// messages name the same file with a backslash.
const char* const kJournal = "MWORK/CORBIEL.JNL";

// Three users (Bob's call count due for vaskel), a private file area and a
// private message conference with their access files, the backup made,
// and the index.
struct JournalBoard {
  // Ann is record 1, Bob record 2 and Cy record 3, and the tests address them by those numbers.
  // The call counts 0 and -3 are both below 1, which is why the vaskel case expects "2 records".
  testsupport::Board board{{testsupport::MakeUser("Ann Archer"), testsupport::MakeUser("Bob Baker", 0),
                            testsupport::MakeUser("Cy Cole", -3)},
                           {{true, "Secret Files"}},
                           {{true, "Secret Talk"}}};
  JournalBoard() {
    board.dir.Write("MWORK/USRS.DAT", board.usersBytes());
    // The length is passed because the text begins with a NUL byte: built from the bare literal,
    // the string would end there and the file would hold no bytes.
    board.dir.Write("MWORK/F0001.USR", std::string("\0\0\1\0\0\0", 6));
    board.dir.Write("MWORK/M0001.LMR", std::string(16, '\0'));
    // The index has to name the same three users as USERS.DAT from the start, since the rename
    // cases expect "USERS.IDX in step" and the reindex case expects to end at 3 entries.
    board.dir.Write("MWORK/USERS.IDX", boardbuilder::IndexFile({"Ann Archer", "Bob Baker", "Cy Cole"}));
  }
  fs::path root() const { return board.dir.path(); }
  fs::path journal() const { return root() / kJournal; }
  // The board's own files: what a change and its undo are judged by.
  Files Now() const {
    // Journal and lock file are dropped from the snapshot because an undo adds to the journal
    // instead of shortening it, so a comparison that included them could not come out equal.
    // Erasing a key that is not there does nothing, so this also works before the first change.
    Files f = testsupport::Snapshot(root());
    f.erase(kJournal);
    f.erase("MWORK/CORBIEL.LCK");
    return f;
  }
  // Const although the command may rewrite the board: what changes are files on disk, not this
  // object. That lets the change cases take the board by const reference.
  CommandRun Do(testsupport::CommandFn command, const std::vector<std::string>& args = {}) const {
    return RunCommand(command, board, args);
  }
  // Runs the history command and cuts its output at each newline, newest entry first. After a
  // change, its undo and the undo of that, the command prints four lines and three are returned,
  // because the closing line is no entry.
  std::vector<std::string> HistoryLines() const {
    CommandRun run = Do(boardusers::RunHistory);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t nl; (nl = run.out.find('\n', at)) != std::string::npos; at = nl + 1)
      lines.push_back(run.out.substr(at, nl - at));
    // The check for an empty list matters when the command failed and printed nothing: pop_back on
    // an empty vector is undefined, and the failed status above does not stop the function.
    if (!lines.empty()) lines.pop_back();  // how far back it reaches
    return lines;
  }
};

// Runs a whole vaskel pass with no keys scripted, so each prompt that finds the input at its end
// is answered as if Enter were pressed. The program ends by throwing ProgramExit, whose status is
// returned; -1 means it came back without doing so, which a caller expecting 0 sees as a failure.
int RunVaskel(const fs::path& root) {
  platform::ScriptedBackend backend;
  platform::Console con(backend, platform::EndOfInput::PressEnter);
  try {
    fixer::RunFixer(con, root.string());
  } catch (const platform::ProgramExit& e) {
    return e.status;
  }
  return -1;
}

// One row of the round trip below. What prepare writes is already in the "before" snapshot and so
// belongs to the bytes an undo must bring back, while make must leave exactly one entry in the
// journal.
struct ChangeCase {
  std::string what;
  std::function<void(const JournalBoard&)> prepare;  // the board as the case needs it, before the change
  std::function<void(const JournalBoard&)> make;
  std::string words;  // in the change's history line
};

// Stands in for prepare where the fresh board will do. An empty std::function in its place would
// throw when the test calls it.
void Nothing(const JournalBoard&) {}

// The table is built once and its lambdas capture nothing, so each row can run on a board made for
// it alone. In the editor rows the first key picks the field; typed values end with a carriage
// return, as in "S250\r", while one-key choices such as "LY" have none.
const std::vector<ChangeCase>& EveryKindOfChange() {
  static const std::vector<ChangeCase> cases = {
      // Every field editor of the record screen, each its own entry.
      {"a field in the editor", Nothing, [](const JournalBoard& b) { testsupport::EditorRun run(b.root(), "S250\r"); },
       "field: security_level"},
      {"the editor's address", Nothing, [](const JournalBoard& b) { testsupport::EditorRun run(b.root(), "A12 Elm St\r"); },
       "field: address"},
      {"the editor's password", Nothing, [](const JournalBoard& b) { testsupport::EditorRun run(b.root(), "Pnewpass\r"); },
       "field: password"},
      {"the editor's phone number", Nothing, [](const JournalBoard& b) { testsupport::EditorRun run(b.root(), "H555-987-6543\r"); },
       "field: phone_number"},
      {"the editor's birth date", Nothing, [](const JournalBoard& b) { testsupport::EditorRun run(b.root(), "D05/13/72\r"); },
       "field: birth_date"},
      {"the editor's first call", Nothing, [](const JournalBoard& b) { testsupport::EditorRun run(b.root(), "O03/04/91\r"); },
       "field: first_call_date"},
      {"the editor's time left", Nothing, [](const JournalBoard& b) { testsupport::EditorRun run(b.root(), "T99\r"); },
       "field: time_left_today"},
      {"the editor's calls", Nothing, [](const JournalBoard& b) { testsupport::EditorRun run(b.root(), "C42\r"); },
       "field: call_count"},
      {"the editor's uploads", Nothing, [](const JournalBoard& b) { testsupport::EditorRun run(b.root(), "E7\r"); },
       "field: upload_count"},
      {"the editor's downloads", Nothing, [](const JournalBoard& b) { testsupport::EditorRun run(b.root(), "W8\r"); },
       "field: download_count"},
      {"the editor's messages", Nothing, [](const JournalBoard& b) { testsupport::EditorRun run(b.root(), "M9\r"); },
       "field: message_count"},
      {"the editor's kilobytes downloaded", Nothing, [](const JournalBoard& b) { testsupport::EditorRun run(b.root(), "K10\r"); },
       "field: kilobytes_downloaded"},
      {"the editor's kilobytes uploaded", Nothing, [](const JournalBoard& b) { testsupport::EditorRun run(b.root(), "Y11\r"); },
       "field: kilobytes_uploaded"},
      {"the editor's locked out", Nothing, [](const JournalBoard& b) { testsupport::EditorRun run(b.root(), "LY"); },
       "field: locked_out"},
      {"the editor's deleted", Nothing, [](const JournalBoard& b) { testsupport::EditorRun run(b.root(), "UY"); },
       "field: deleted"},
      {"the editor's net status", Nothing, [](const JournalBoard& b) { testsupport::EditorRun run(b.root(), "!Y"); },
       "field: net_status"},
      {"the editor's help level", Nothing, [](const JournalBoard& b) { testsupport::EditorRun run(b.root(), "&E"); },
       "field: help_level"},
      {"the editor's default editor", Nothing, [](const JournalBoard& b) { testsupport::EditorRun run(b.root(), "IF"); },
       "field: default_editor"},
      {"the editor's chat status", Nothing, [](const JournalBoard& b) { testsupport::EditorRun run(b.root(), "*U"); },
       "field: chat_status"},
      {"a rename in the editor", Nothing,
       [](const JournalBoard& b) { testsupport::EditorRun run(b.root(), "Nmary jones\r"); },
       "rename: name Ann Archer -> Mary Jones; USERS.IDX in step"},
      {"a file area's toggle", Nothing, [](const JournalBoard& b) { testsupport::EditorRun run(b.root(), "}EF1\r"); },
       "toggle: file conference 1 access 0 -> 1"},
      // Record 1 of an empty access file: the file grows, and its undo
      // cuts it back.
      {"a message conference's toggle past the end",
       [](const JournalBoard& b) { b.board.dir.Write("MWORK/M0001.LMR", ""); },
       [](const JournalBoard& b) { testsupport::EditorRun run(b.root(), "}EM1\r"); },
       "toggle: message conference 1 access 0 -> 1"},
      {"set", Nothing,
       [](const JournalBoard& b) { b.Do(boardusers::RunSet, {"2", "security_level=99", "help_level=0"}); },
       "set: security_level"},
      {"a rename by set", Nothing, [](const JournalBoard& b) { b.Do(boardusers::RunSet, {"3", "name=Dora Dunn"}); },
       "rename: name Cy Cole -> Dora Dunn; USERS.IDX in step"},
      {"reindex",
       [](const JournalBoard& b) { b.board.dir.Write("MWORK/USERS.IDX", boardbuilder::IndexFile({"Someone Else"})); },
       [](const JournalBoard& b) { b.Do(boardusers::RunReindex); }, "reindex: USERS.IDX 1 entries -> 3 entries"},
      {"a vaskel pass", Nothing, [](const JournalBoard& b) { EXPECT_EQ(RunVaskel(b.root()), 0); },
       "pass: call_count below 1 -> 1; 2 records"},
  };
  return cases;
}

// Each row goes through three states: before, changed, and back again, then forward once more by
// undoing the undo. Whole snapshots are compared, so a change that also touches the index or an
// access file must have each of them restored.
TEST(Journal, EveryChangeAndItsUndoTakenBackToTheSameBytes) {
  for (const ChangeCase& c : EveryKindOfChange()) {
    SCOPED_TRACE(c.what);
    JournalBoard b;
    c.prepare(b);
    const Files before = b.Now();
    c.make(b);
    const Files changed = b.Now();
    // Stops the row here if nothing changed, for otherwise an undo that does nothing would pass
    // the comparison with "before".
    ASSERT_NE(changed, before) << "the change was not made";
    const std::vector<std::string> lines = b.HistoryLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.words), std::string::npos) << lines[0];

    CommandRun undo = b.Do(boardusers::RunUndo, {"--last", "1"});
    EXPECT_EQ(undo.status, 0) << undo.err;
    EXPECT_EQ(undo.out, "entry 1 taken back\n");
    // Byte for byte, lengths included: the access file that grew from nothing must be empty again,
    // not filled with zeros.
    EXPECT_EQ(b.Now(), before);

    // The undo is an entry too: taken back, the change is there again.
    undo = b.Do(boardusers::RunUndo, {"--last", "1"});
    EXPECT_EQ(undo.status, 0) << undo.err;
    EXPECT_EQ(undo.out, "entry 2 taken back\n");
    EXPECT_EQ(b.Now(), changed);
    // The change, its undo and the undo of the undo: taking back adds an entry and removes none,
    // so the ids run on from 1 to 3.
    EXPECT_EQ(b.HistoryLines().size(), 3u);
  }
}

// Both entries are sound in the journal; what decides is whether the files still hold the bytes an
// entry wrote. Entry 1 passes that test and entry 2 does not, which shows that the check covers
// the whole request before anything is written.
TEST(Journal, UndoOfBytesChangedSinceRefusesTheWholeCommand) {
  JournalBoard b;
  ASSERT_EQ(b.Do(boardusers::RunSet, {"1", "security_level=99"}).status, 0);
  ASSERT_EQ(b.Do(boardusers::RunSet, {"2", "security_level=88"}).status, 0);
  // A program that keeps no journal changes record 2 meanwhile.
  std::string users = b.board.usersBytes();
  // Records are 256 bytes long and security_level is at offset 133, so this is byte 389, in record
  // 2. Entry 2 wrote 88 there; with 77 in its place the undo can no longer tell that it would only
  // take back its own change.
  users[256 + 133] = 77;
  b.board.dir.Write("MWORK/USERS.DAT", users);
  const Files before = b.Now();

  struct Case {
    std::vector<std::string> args;
    std::string refusal;
  };
  const Case cases[] = {
      {{"2"}, "entry 2 cannot be taken back: record 2's security_level has changed since; nothing is taken back"},
      // Entry 1 alone could be taken back: with entry 2, neither is.
      {{"1", "2"}, "entry 2 cannot be taken back: record 2's security_level has changed since"},
      {{"--last", "2"}, "entry 2 cannot be taken back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    CommandRun run = b.Do(boardusers::RunUndo, c.args);
    // Status 1 is for an entry that exists but cannot be taken back; asking for an entry that was
    // never written, such as 9 at the end of this test, gives 2.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.refusal), std::string::npos) << run.err;
    EXPECT_EQ(b.Now(), before);
  }
  // The three refused commands left no trace in the journal either: still the two sets and nothing
  // else.
  EXPECT_EQ(b.HistoryLines().size(), 2u);
  // An entry taken back already has nothing left to take back.
  ASSERT_EQ(b.Do(boardusers::RunUndo, {"1"}).status, 0);
  CommandRun again = b.Do(boardusers::RunUndo, {"1"});
  // The undo just before put the old level back into record 1, so the bytes entry 1 wrote are
  // gone. It is refused by the same comparison with the files, though with other words.
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("none of it is in the files"), std::string::npos) << again.err;
  EXPECT_EQ(b.Do(boardusers::RunUndo, {"9"}).status, 2);
}

TEST(Journal, ATornLastEntryIsIgnoredAndTrimmedByTheNextEntry) {
  JournalBoard b;
  ASSERT_EQ(b.Do(boardusers::RunSet, {"1", "security_level=99"}).status, 0);
  const std::string whole = testsupport::ReadFileBytes(b.journal());
  ASSERT_EQ(b.Do(boardusers::RunSet, {"1", "security_level=98"}).status, 0);
  const std::string two = testsupport::ReadFileBytes(b.journal());
  // Entries are appended, so what lies beyond the length of the one-entry journal is exactly the
  // second entry. The tests below cut and damage this piece and put it back behind the untouched
  // first one.
  const std::string second = two.substr(whole.size());
  // The second entry cut short, and then one byte of it wrong.
  for (const std::string& torn : {second.substr(0, second.size() / 2), [&] {
         std::string bad = second;
         // One flipped bit leaves the length as it was, so this entry cannot be rejected for being
         // short, only for its contents.
         bad[bad.size() - 1] ^= 1;
         return bad;
       }()}) {
    testsupport::WriteFileBytes(b.journal(), whole + torn);
    // Reading the history must neither fail on the bad tail nor list it. Only the journal is
    // damaged here: USERS.DAT keeps the 98 that the second set wrote.
    const std::vector<std::string> lines = b.HistoryLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 3), "1  ");
  }
  // Runs on the journal as the loop left it, with the one wrong byte at its end. The bad tail has
  // to be cut away before the new entry is written, or the new one would lie behind bytes that no
  // reader gets past.
  ASSERT_EQ(b.Do(boardusers::RunSet, {"1", "security_level=97"}).status, 0);
  const std::string after = testsupport::ReadFileBytes(b.journal());
  // The new entry took the torn one's place: as long as the second entry,
  // which differs from it only in its id, its time and its bytes after.
  EXPECT_EQ(after.size(), two.size());
  // Trimming must stop at the end of the last whole entry: the header and entry 1 are unchanged to
  // the byte.
  EXPECT_EQ(after.substr(0, whole.size()), whole);
  const std::vector<std::string> lines = b.HistoryLines();
  ASSERT_EQ(lines.size(), 2u);
  // The record holds what the torn entry's change wrote: the new entry
  // starts from there, under the torn entry's id.
  EXPECT_EQ(lines[0].substr(0, 3), "2  ");
  EXPECT_NE(lines[0].find("security_level 98 -> 97"), std::string::npos) << lines[0];
}

TEST(Journal, FullDiskChangesNothingAndAnUnmadeEntryIsNoChange) {
  // The journal's writes are its header and the entry; the record's is
  // the third.
  struct Case {
    std::string what;
    // How many writes succeed before one fails with ENOSPC. On a board without a journal, 0 stops
    // the header, 1 the entry and 2 the record in USERS.DAT.
    int skip;
    bool journaled;  // the entry is whole in the journal, but not the change
  };
  const Case cases[] = {
      {"the journal's header", 0, false},
      {"the entry", 1, false},
      {"the record, after the entry", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JournalBoard b;
    const Files before = b.Now();
    platform::faults::Inject(platform::faults::Op::Write, ENOSPC, c.skip);
    CommandRun run = b.Do(boardusers::RunSet, {"1", "security_level=99"});
    // The fault is meant for the one set alone. Later commands in this round write as well and
    // must find the disk working again.
    platform::faults::ClearAll();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("set stopped: Disk full"), std::string::npos) << run.err;
    EXPECT_EQ(b.Now(), before);
    // Also true of the third case, where a whole entry is in the journal: the record still holds
    // the old level, so the entry describes a change that never happened and is not listed.
    EXPECT_TRUE(b.HistoryLines().empty());
    CommandRun undo = b.Do(boardusers::RunUndo, {"--last", "1"});
    // Status 2, as for an entry that does not exist, and not the 1 of a refused undo: to the user
    // there is nothing here to take back.
    EXPECT_EQ(undo.status, 2);
    EXPECT_EQ(b.Now(), before);
    if (c.journaled) {
      // The next entry takes its place.
      ASSERT_EQ(b.Do(boardusers::RunSet, {"2", "security_level=98"}).status, 0);
      const std::vector<std::string> lines = b.HistoryLines();
      // One line and not two: the entry whose change failed is gone from the journal, and Bob's
      // stands where it was.
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find("Bob Baker"), std::string::npos) << lines[0];
    }
  }
}

// The same order of writes seen through the editor. One write is let through, the header of the
// new journal, and the entry fails; since the entry goes before the record, the board's files are
// untouched when the editor stops with its error screen.
TEST(Journal, EditorOnAFullDiskAtTheJournalChangesNothing) {
  JournalBoard b;
  const Files before = b.Now();
  platform::faults::Inject(platform::faults::Op::Write, ENOSPC, 1);
  testsupport::EditorRun run(b.root(), "S250\r");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(testsupport::ShowsUnexpectedError(run.screen(), 61, "Disk full"));
  EXPECT_EQ(b.Now(), before);
}

TEST(Journal, NoJournalOfTheBoardAtItsPlaceIsNeverWritten) {
  struct Case {
    std::string what;
    // Puts something else at the journal's path before any command has run. The second argument is
    // a directory apart from the board, used by the link case to hold the file the link leads to.
    std::function<void(JournalBoard&, const fs::path& outside)> plant;
    std::string said;
  };
  const std::vector<Case> cases = {
      {"a FIFO", [](JournalBoard& b, const fs::path&) { testsupport::Plant(b.journal(), testsupport::Special::Fifo); },
       "is not a regular file"},
      {"a directory",
       [](JournalBoard& b, const fs::path&) { testsupport::Plant(b.journal(), testsupport::Special::Directory); },
       "is not a regular file"},
      {"another board's journal",
       [](JournalBoard& b, const fs::path&) {
         // The copied bytes are a well-formed journal, so the refusal has to come from whose board
         // it belongs to. They are read before this second board goes out of scope at the end of
         // the lambda.
         JournalBoard other;
         other.Do(boardusers::RunSet, {"1", "security_level=99"});
         testsupport::WriteFileBytes(b.journal(), testsupport::ReadFileBytes(other.journal()));
       },
       "belongs to another board"},
      {"a file that is no journal",
       [](JournalBoard& b, const fs::path&) { testsupport::WriteFileBytes(b.journal(), "notes of the sysop\n"); },
       "is no journal"},
      {"a link of a group member to root's file",
       [](JournalBoard& b, const fs::path& outside) {
         // The link is planted by another account, which must be able to pass through the board's
         // directory to reach MWORK; the directory outside is opened the same way below.
         fs::permissions(b.root(), fs::perms(0755));
         for (const fs::path& p : {b.root(), b.root() / "MWORK"}) EXPECT_TRUE(testsupport::GiveToBoard(p));
         testsupport::WriteFileBytes(outside / "shadow", "root's own\n");
         EXPECT_TRUE(testsupport::PlantLinkAs(testsupport::kGroupMember, outside / "shadow", b.journal()));
       },
       "is a symbolic link of uid 4002"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JournalBoard b;
    testsupport::TempDir outside;
    fs::permissions(outside.path(), fs::perms(0755));
    c.plant(b, outside.path());
    // symlink_status looks at the name itself. With status, a planted link would be recorded as
    // the regular file it leads to, and replacing the link by a file would go unnoticed.
    const auto planted = fs::symlink_status(b.journal()).type();
    // Read only when it is a regular file, because opening a FIFO for reading would wait for a
    // writer that never comes. For the link, the bytes that matter are those of the file outside,
    // kept in the next line.
    const std::string bytes = fs::is_regular_file(fs::symlink_status(b.journal())) ? testsupport::ReadFileBytes(b.journal()) : "";
    const std::string shadow = fs::exists(outside.path() / "shadow") ? testsupport::ReadFileBytes(outside.path() / "shadow") : "";

    // The change is made without the journal, and said once.
    CommandRun run = b.Do(boardusers::RunSet, {"1", "security_level=99"});
    // A journal that cannot be used does not stop the command: the set succeeds and the notice
    // goes to the error output.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.rfind("boardusers: the journal MWORK\\CORBIEL.JNL", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("changes are not journaled\n"), std::string::npos) << run.err;
    // Counting newlines shows that the notice is a single line, not repeated for each step that
    // would have used the journal.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // The editor says it after its screen, and goes on.
    testsupport::EditorRun edit(b.root(), "S250\r");
    EXPECT_EQ(edit.status, 0);
    // An assertion that ends the test, since the next line reads the first note and there must be
    // one.
    ASSERT_EQ(edit.con.notesAfterScreen().size(), 1u);
    EXPECT_NE(edit.con.notesAfterScreen()[0].find(c.said), std::string::npos);
    EXPECT_EQ(RunVaskel(b.root()), 0);

    EXPECT_EQ(fs::symlink_status(b.journal()).type(), planted);
    if (!bytes.empty()) {
      EXPECT_EQ(testsupport::ReadFileBytes(b.journal()), bytes);
    }
    if (!shadow.empty()) {
      EXPECT_EQ(testsupport::ReadFileBytes(outside.path() / "shadow"), shadow);
    }
    // The editor's 250 is the last level written, so the change got through without a journal. The
    // cast is needed where char is signed: the byte then reads as -6 and would not equal 250.
    EXPECT_EQ(b.board.usersBytes()[133], static_cast<char>(250));
  }
}

TEST(Journal, FullJournalDropsOldestAndHistorySaysHowFar) {
  JournalBoard b;
  testsupport::ScopedEnv bound("CORBIEL_JOURNAL_SIZE", "8K");
  // Twenty sets make entries 1 to 20, entry n writing level n + 9. Each level differs from the one
  // before, so none of the sets is without effect.
  for (int level = 10; level < 30; ++level)
    ASSERT_EQ(b.Do(boardusers::RunSet, {"1", "security_level=" + std::to_string(level)}).status, 0);
  EXPECT_LE(fs::file_size(b.journal()), 8192u);
  // Run directly as well because HistoryLines() drops the closing line, which is the one that says
  // how far back the journal reaches.
  CommandRun run = b.Do(boardusers::RunHistory);
  ASSERT_EQ(run.status, 0);
  const std::vector<std::string> lines = b.HistoryLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 4), "20  ");
  const std::string oldest = lines.back().substr(0, lines.back().find(' '));
  // Without this the test would pass even if all twenty entries fitted into 8K and nothing had
  // been dropped.
  EXPECT_GT(std::stoi(oldest), 1);
  EXPECT_NE(run.out.find("the journal reaches back to entry " + oldest + " of "), std::string::npos) << run.out;
  // What is left still takes back, newest first.
  EXPECT_EQ(b.Do(boardusers::RunUndo, {"--last", "3"}).status, 0);
  // Entries 20, 19 and 18 wrote 29, 28 and 27; taken back in that order they leave the 26 of entry
  // 17. In any other order the record would not hold the bytes the entry expects.
  EXPECT_EQ(static_cast<uint8_t>(b.board.usersBytes()[133]), 26);
}

TEST(Journal, HistoryOfOneUserSinceADayInTableAndJson) {
  JournalBoard b;
  ASSERT_EQ(b.Do(boardusers::RunSet, {"1", "security_level=99"}).status, 0);
  ASSERT_EQ(b.Do(boardusers::RunSet, {"2", "security_level=88"}).status, 0);
  ASSERT_EQ(b.Do(boardusers::RunSet, {"1", "name=Ann Other"}).status, 0);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> starts;  // each line's beginning, newest first
  };
  // Entries 1 and 3 are changes to record 1, entry 2 to record 2. A user is chosen by number or by
  // name in any case, and the closing line speaks of the whole journal, so it says entry 1 even
  // when the filter leaves no entries.
  const Case cases[] = {
      {{"1"}, 0, {"3  ", "1  ", "the journal reaches back to entry 1 of "}},
      {{"bob baker"}, 0, {"2  ", "the journal reaches back to entry 1 of "}},
      {{"--since", "2000-01-01"}, 0, {"3  ", "2  ", "1  ", "the journal"}},
      {{"--since", "2999-01-01"}, 0, {"the journal reaches back to entry 1 of "}},
      {{"--since", "01-01-2027"}, 2, {}},
      {{"1", "2"}, 2, {}},
      {{"--format", "csv"}, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    CommandRun run = b.Do(boardusers::RunHistory, c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    size_t at = 0;
    for (const std::string& start : c.starts) {
      EXPECT_EQ(run.out.compare(at, start.size(), start), 0) << run.out;
      // Moves to the start of the next line. If there is no newline left, npos + 1 wraps to 0, and
      // the check after the loop then fails for output that is not empty.
      at = run.out.find('\n', at) + 1;
    }
    // The expected lines must use up the output, so an extra entry is caught too. The cases with
    // status 2 list no lines, which makes this a check that they print nothing to standard output.
    EXPECT_EQ(at, run.out.size()) << run.out;
  }
  CommandRun json = b.Do(boardusers::RunHistory, {"2", "--format", "json"});
  EXPECT_EQ(json.status, 0);
  EXPECT_NE(json.out.find("{\"changes\":[{\"id\":2,"), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"kind\":\"set\",\"record\":2,\"user\":\"Bob Baker\",\"changes\":[{\"field\":\"security_level\","
                          "\"old\":\"20\",\"new\":\"88\"}]"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("],\"reaches_back_to\":{\"id\":1,\"time\":\""), std::string::npos) << json.out;
}

// However a program names the board (its absolute path, a path from the
// current directory, a drive letter), the journal is the board's own.
TEST(Journal, EveryNameOfTheBoardFindsItsJournal) {
  JournalBoard b;
  ASSERT_EQ(b.Do(boardusers::RunSet, {"1", "security_level=99"}).status, 0);
  const fs::path root = b.root();
  const std::string dir = root.filename().string();
  // Drive C is mapped to the directory above the board, and the current directory is set to the
  // same place, so the drive name and both relative names below lead to one board.
  testsupport::ScopedEnv drive("DOS_DRIVE_C", root.parent_path().string());
  testsupport::ChangeDir cd(root.parent_path());
  const boardusers::Board names[] = {
      {"C:\\" + dir + "\\MWORK\\USERS.DAT", "C:\\" + dir},
      {dir + "/MWORK/USERS.DAT", dir},
      {"./" + dir + "/MWORK/USERS.DAT", "./" + dir + "/"},
  };
  int level = 98;
  for (const boardusers::Board& named : names) {
    SCOPED_TRACE(named.mainDir);
    // The level goes down from 98 with each name, so every set really changes the record and adds
    // an entry.
    CommandRun set = RunCommand(boardusers::RunSet, named, {"1", "security_level=" + std::to_string(level--)});
    EXPECT_EQ(set.status, 0);
    // Silence matters: a journal taken for another board's would still give status 0, but with a
    // notice here.
    EXPECT_EQ(set.err, "");
    CommandRun history = RunCommand(boardusers::RunHistory, named);
    EXPECT_EQ(history.status, 0) << history.err;
    // The right side is the start of the last line: the search for a newline begins before the
    // final one, and one is added to what it finds. So the closing line itself must begin with
    // these words.
    EXPECT_EQ(history.out.rfind("the journal reaches back to entry 1 of "), history.out.rfind('\n', history.out.size() - 2) + 1);
  }
  // The first set and the three by other names, all in one journal.
  EXPECT_EQ(b.HistoryLines().size(), 4u);
}

TEST(Journal, RestoreWritesTheExportBackAndIsTakenBack) {
  JournalBoard b;
  CommandRun exported = b.Do(boardusers::RunExport, {"--format", "json"});
  ASSERT_EQ(exported.status, 0);
  const fs::path file = b.root() / "users.json";
  testsupport::WriteFileBytes(file, exported.out);
  // Taken after users.json is written, because that file lies inside the board's directory and
  // would otherwise make the later comparisons differ.
  const Files atExport = b.Now();
  ASSERT_EQ(b.Do(boardusers::RunSet, {"1", "name=Zed Zonk", "security_level=7"}).status, 0);
  ASSERT_EQ(b.Do(boardusers::RunSet, {"3", "call_count=44"}).status, 0);
  const Files changed = b.Now();

  CommandRun dry = b.Do(boardusers::RunRestore, {file.string(), "--dry-run"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_NE(dry.out.find("record 1: name Zed Zonk -> Ann Archer; security_level 7 -> "), std::string::npos) << dry.out;
  EXPECT_NE(dry.out.find("record 3: call_count 44 -> -3"), std::string::npos) << dry.out;
  // The dry run prints what it would change, from the present value to the exported one, and
  // writes nothing.
  EXPECT_EQ(b.Now(), changed);

  // One user only: the other keeps its change.
  CommandRun one = b.Do(boardusers::RunRestore, {file.string(), "3"});
  EXPECT_EQ(one.status, 0) << one.err;
  // Record 3 starts at byte 512. The next check shows that record 1 still differs from the export,
  // so the user number limited what was written.
  EXPECT_EQ(b.board.usersBytes().substr(256 * 2, 256), atExport.at("MWORK/USERS.DAT").substr(256 * 2, 256));
  EXPECT_NE(b.board.usersBytes().substr(0, 256), atExport.at("MWORK/USERS.DAT").substr(0, 256));

  CommandRun all = b.Do(boardusers::RunRestore, {file.string()});
  EXPECT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(b.Now(), atExport);  // the index in step with the name as exported
  // The two restores are two entries, the first for record 3 and the second for what was left.
  // Taking back both brings the edited board back, index included.
  ASSERT_EQ(b.Do(boardusers::RunUndo, {"--last", "2"}).status, 0);
  EXPECT_EQ(b.Now(), changed);

  // An export of another board's shape is refused, with nothing written.
  b.board.dir.Write("MWORK/USERS.DAT", b.board.usersBytes() + b.board.usersBytes().substr(0, 256));
  // The board now has a fourth record, a copy of the first, while the export knows three. This
  // snapshot is the measure for the refusal, since the extra record makes the older ones useless.
  const Files longer = b.Now();
  CommandRun other = b.Do(boardusers::RunRestore, {file.string()});
  EXPECT_EQ(other.status, 2);
  EXPECT_NE(other.err.find("not a board of the same shape"), std::string::npos) << other.err;
  EXPECT_EQ(b.Now(), longer);
}


// The journal holds every password a change wrote or overwrote: it is as
// private as the user file, whatever the umask.
TEST(Journal, IsNoMoreReadableThanTheUserFile) {
  for (mode_t mode : {0600, 0640, 0644, 0660}) {
    SCOPED_TRACE(mode);
    JournalBoard b;
    ASSERT_EQ(::chmod((b.root() / "MWORK/USERS.DAT").c_str(), mode), 0);
    // With an umask of 0 nothing is masked from a new file's mode, so a private journal can only
    // come from the program setting its mode. The old value is put back before the assertions,
    // which could leave the test early and pass the 0 on to later ones.
    const mode_t umask = ::umask(0);
    CommandRun set = b.Do(boardusers::RunSet, {"2", "password=hunter2"});
    ::umask(umask);
    ASSERT_EQ(set.status, 0) << set.err;
    struct stat info;
    ASSERT_EQ(::stat(b.journal().c_str(), &info), 0);
    // Equality, not just "no wider": a board that shares its user file with a group at 0660 gets a
    // journal the group can use as well.
    EXPECT_EQ(info.st_mode & 0777, mode);
  }
}
// The checksum of every entry is the CRC-32 of zlib, eight bytes a step
// on long input: the known check values, short and long, and a text whose
// length leaves every remainder of eight.
TEST(Journal, TheEntriesChecksumIsTheCrc32OfEveryLength) {
  EXPECT_EQ(static_cast<uint32_t>(shared::CRC32STR("123456789")), 0xCBF43926u);
  EXPECT_EQ(static_cast<uint32_t>(shared::CRC32STR("The quick brown fox jumps over the lazy dog")), 0x414FA339u);
  std::string text;
  // The text grows by one byte after each comparison, so the lengths are 0 to 39 and each
  // remainder of eight comes up five times, with and without whole steps of eight before it.
  for (int n = 0; n < 40; ++n) {
    // Bit by bit, as the polynomial defines it.
    uint32_t c = 0xFFFFFFFFu;
    // Unsigned, because the text reaches bytes above 127 at its fifth character (4 * 37 + 1 =
    // 149); a signed char would be extended with ones and spoil the upper bits of the sum.
    for (unsigned char ch : text) {
      c ^= ch;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    }
    // The final inversion belongs to CRC-32. For the empty text the start value is untouched, so
    // the expected sum is 0.
    EXPECT_EQ(static_cast<uint32_t>(shared::CRC32STR(text)), ~c) << n << " bytes";
    text.push_back(static_cast<char>(n * 37 + 1));
  }
}

}  // namespace
