#include "fixer/vaskel.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <span>
#include <vector>

#include "platform/dos_colours.h"
#include "platform/errors.h"
#include "platform/terminal_clock.h"
#include "shared/board_lock.h"
#include "shared/board_paths.h"
#include "shared/drive_hint.h"
#include "shared/file_presence.h"
#include "shared/journal.h"
#include "shared/number_format.h"
#include "shared/screen_helpers.h"
#include "shared/unexpected_error_screen.h"
#include "shared/user_file.h"
#include "shared/user_record.h"

namespace fixer {

namespace {

using namespace platform::colours;

constexpr double kSecondsPerDay = 86400;

constexpr shared::UnexpectedErrorLayout kUnexpectedError = {
    {2, 5, "UNEXPECTED ERROR!!! - Please Inform the Author of the Following Information!!", kWhite},
    {4, 6, "Error Code..:", kDarkGrey},
    kYellow,
    {5, 6, "Error Description..: ", kLightBlue},
    kYellow,
};

// The screen stays as it is: whoever runs the program leaves it for the
// user to see.
[[noreturn]] void End(int status) { throw platform::ProgramExit{status}; }

// The pass's repairs as one entry of the board's journal, flushed before
// the first of them is written: each a call count's two bytes, no header a
// record. A pass that repairs nothing writes none.
void JournalRepairs(shared::Journal& journal, const shared::UserFile& file, int64_t count) {
  shared::FileChange change;
  change.which = shared::BoardFileKind::UserFile;
  change.name = std::string(shared::kUserFileInMain);
  change.width = 2;
  const std::string repaired("\x01\x00", 2);
  shared::ForEachBatch(file, count, [&](int64_t first, std::span<shared::UserRecord> recs) {
    for (size_t k = 0; k < recs.size(); ++k) {
      if (recs[k].Get(shared::fields::CallCount) > 0) continue;
      const int64_t offset = (first + static_cast<int64_t>(k) - 1) * shared::UserRecord::kSize +
                             shared::fields::CallCount.offset;
      const auto* at = reinterpret_cast<const char*>(recs[k].data()) + shared::fields::CallCount.offset;
      change.ranges.push_back({offset, std::string(at, 2), repaired});
    }
  });
  if (change.ranges.empty()) return;
  shared::JournalEntry entry;
  entry.kind = shared::ChangeKind::Pass;
  entry.files.push_back(std::move(change));
  journal.Append(std::move(entry));
}

// Runs the pass and gives the number of records written back. The user
// file is opened into file, and the board's lock file taken into
// boardLock, which the caller keeps.
int32_t RecordPass(platform::Console& con, const std::string& mainDir, double waitSeconds, shared::UserFile& file,
                   platform::LockFile& boardLock) {
  con.Cls();
  shared::CENTER(con, "Processing User Data File....Please Wait....", 11, kWhite + kBlink);
  con.Locate(12, 18);
  con.Color(kDarkGrey, kBlack);
  con.Print("User Record #........: ", false);

  // A directory or user file that is there but closed to this account is
  // no missing one: it ends on "Permission denied".
  if (!shared::DirExists(mainDir, shared::IfRefused::Throw)) {
    // A drive without its DOS_DRIVE_X: the screen says no more than that
    // the directory is not there; these lines say which variable to set.
    for (std::string& line : shared::UnmappedDriveLines("vaskel", mainDir)) con.NoteAfterScreen(std::move(line));
    FixerFatalError(con, kNoMainDirectory);
  }
  const std::string path = shared::BoardPaths(mainDir).File(shared::kUserFileInMain);
  if (!shared::FileExists(path, shared::IfRefused::Throw)) FixerFatalError(con, kNoUserFile);

  file = shared::UserFile::OpenWritableOrReadOnly(path, con.HooksForFiles());
  // A link of another account in the user file's place is refused before
  // anything is read: the sysop should hear of it, not of a pass that
  // found nothing to do.
  if (file.refusedLink()) throw *file.refusedLink();
  // Another fixer or the editor at work on the same board would undo the
  // repairs or have its own changes undone: the lock keeps the run alone.
  const double until = platform::HostMonotonic() + waitSeconds;  // one wait for both locks
  if (file.TryLockFor(waitSeconds) == platform::LockOutcome::InUse) {
    shared::InUseScreen(con);
    End(1);
  }
  // The lock file keeps out a program on another client of a share; a
  // file that may only be read takes none, as it writes nothing.
  if (!file.readOnly()) {
    platform::LockFileAttempt taken = shared::TakeBoardLockFile(shared::BoardPaths(mainDir), "vaskel", boardLock,
                                                                 std::max(0.0, until - platform::HostMonotonic()));
    if (taken.outcome == platform::LockFileTake::HeldByOther) {
      file.Close();
      shared::InUseScreen(con, shared::HolderLine(taken.holder));
      End(1);
    }
    if (taken.outcome == platform::LockFileTake::TookOver)
      con.NoteAfterScreen("vaskel: " + shared::TookOverText(taken.holder) + ".");
  }
  int64_t count = file.Count();
  if (!file.readOnly()) {
    shared::Journal journal =
        shared::Journal::Open(shared::BoardFiles(shared::BoardPaths(mainDir), path), "vaskel", shared::ChangeKind::Pass,
                              [&con](const std::string& why) { con.NoteAfterScreen("vaskel: " + why + "."); },
                              con.HooksForFiles());
    JournalRepairs(journal, file, count);
  }
  int32_t updated = 0;
  std::vector<platform::RecordRun> runs;
  // Where the screen cannot show it meanwhile, only the last number is drawn.
  bool everyCounter = con.ShowsChangesBetweenWaits();
  // One read call a batch, one write a run of adjacent repairs. A trailing
  // partial record reads with zeros for its missing bytes and, when
  // repaired, goes back over only the bytes the file holds: the file keeps
  // its length. Records that a file cut short meanwhile no longer holds
  // read as zeros too, and look due for a repair: the write refuses them.
  shared::ForEachBatch(file, count, [&](int64_t first, std::span<shared::UserRecord> recs) {
    runs.clear();
    for (size_t k = 0; k < recs.size(); ++k) {
      int64_t i = first + static_cast<int64_t>(k);
      if (everyCounter || i == count) {
        con.Locate(12, 52);
        con.Color(kWhite, kBlack);
        con.Print(shared::NumberChars::Bare(i).view(), true);
      }
      shared::UserRecord& rec = recs[k];
      if (rec.Get(shared::fields::CallCount) > 0) continue;
      // A file that may only be read cannot take the repair: the write
      // would be refused, so it ends as that refusal before any write.
      if (file.readOnly()) throw platform::RunTimeError(platform::kPermissionDenied);
      rec.Set(shared::fields::CallCount, 1);
      ++updated;
      if (!runs.empty() && runs.back().first + runs.back().count == i)
        ++runs.back().count;
      else
        runs.push_back({i, 1, reinterpret_cast<const uint8_t*>(&rec)});  // the records lie as in the file
    }
    // The repairs of earlier batches are in the file before this batch's
    // write can fail.
    file.WriteRunsWithin(runs);
  });
  // One flush puts every repair on the device before the summary says they
  // are done.
  if (updated > 0) file.Sync();
  return updated;
}

void Summary(platform::Console& con, int32_t updated, double elapsed) {
  con.Cls();
  con.Locate(12, 1);
  con.NewLine();
  con.Color(kLightBlue, kBlack);
  con.Print("Number of Records Updated......:", false);
  con.Color(kWhite, kBlack);
  con.Print(shared::ConsoleNumber(updated), true);
  con.NewLine();
  con.Print("Time Elapsed...................:", false);
  con.Color(kYellow, kBlack);
  con.Print(StarPicture(elapsed), false);
  con.Print(" Seconds Elapsed", true);
}

void WaitForKey(platform::Console& con) {
  shared::CENTER(con, "Press Any Key To Continue....", 20, kLightGreen);
  try {
    // The whole key, an extended one too: nothing of it is left behind for
    // the shell.
    con.ReadKey();
  } catch (const platform::InputEnded&) {
    // No key can come any more: go on as if one had been pressed.
  }
}

void Credit(platform::Console& con) {
  con.Color(kLightGrey, kBlack);
  con.Cls();
  shared::PrintPieces(con, 12, 25,
                      {{"Tha", kWhite},
                       {"nk", kLightGrey},
                       {"s ", kDarkGrey},
                       {"F", kWhite},
                       {"o", kLightGreen},
                       {"r ", kGreen},
                       {"Us", kWhite},
                       {"i", kLightCyan},
                       {"ng ", kCyan}},
                      true);
  shared::PrintPieces(con, 13, 30,
                      {{"V", kDarkGrey},
                       {"a", kLightGrey},
                       {"s", kWhite},
                       {"k", kLightGreen},
                       {"e", kGreen},
                       {"l", kLightGrey}},
                      true);
  shared::PrintPieces(con, 14, 33, {{" by ", kLightGrey}}, true);
  shared::PrintPieces(con, 15, 34, {{"Brandell", kDarkGrey}}, true);
}

}  // namespace

std::string StarPicture(double value) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.3f", value);
  std::string text = digits;
  // A number wider than the picture is shown whole, as the console's
  // formatted print did, with "%" in front to mark the overflow.
  if (text.size() > 11) return "%" + text;
  return std::string(11 - text.size(), '*') + text;
}

void FixerFatalError(platform::Console& con, int number) {
  using shared::CENTER;
  switch (number) {
    case kNoMainDirectory:
      con.Cls();
      CENTER(con, "I Couldn't Find the Directory Specified on the Command Line.", 3, kLightGreen);
      CENTER(con, "Please Try again with the CORRECT Directory.", 4, kLightCyan);
      break;
    case kNoUserFile:
      con.Cls();
      CENTER(con, "Sorry, but The User File Does NOT exist in the Path Specified.", 3, kLightBlue);
      CENTER(con, "Please Try Again With a Corrected Path.", 4, kLightGreen);
      break;
    case kNoCommandLine:
      con.Cls();
      CENTER(con, "You Did Not Specify a Command Line. Try Again.", 5, kLightBlue);
      CENTER(con, "The Correct Syntax is:", 6, kLightGreen);
      CENTER(con, "VASKEL C:\\Dunvik", 8, kWhite);
      CENTER(con, "Where C:\\Dunvik is your Main Dunvik Directory!!", 9, kDarkGrey);
      break;
    default:
      con.Cls();
      shared::UnexpectedErrorScreen(con, kUnexpectedError, number);
      break;
  }
  End(1);
}

void RunFixer(platform::Console& con, const std::string& commandLine, double waitSeconds) {
  try {
    if (commandLine.empty()) FixerFatalError(con, kNoCommandLine);
    double start = con.Timer();
    // Open, and so locked, until the program ends, as the file stayed open
    // on DOS: another program is kept out for the whole run, the summary
    // and its key wait included, not only for the pass.
    shared::UserFile file;
    platform::LockFile boardLock;  // goes before the file, as it came after it
    int32_t updated = RecordPass(con, commandLine, waitSeconds, file, boardLock);
    double elapsed = con.Timer() - start;
    // The clock starts again at 0 at midnight.
    if (elapsed < 0) elapsed += kSecondsPerDay;
    Summary(con, updated, elapsed);
    WaitForKey(con);
    Credit(con);
  } catch (const platform::FileRefusal& e) {
    // The screen has room for the number only; the words name the file.
    con.NoteAfterScreen(std::string("vaskel: ") + e.what());
    FixerFatalError(con, e.number());
  } catch (const platform::RunTimeError& e) {
    FixerFatalError(con, e.number());
  } catch (const std::bad_alloc&) {
    FixerFatalError(con, platform::kOutOfMemory);
  }
  End(0);
}

}  // namespace fixer
