#include "fixer/vaskel.h"

#include <cstdio>
#include <new>
#include <span>
#include <vector>

#include "platform/errors.h"
#include "shared/errhndl.h"
#include "shared/file_tests.h"
#include "shared/number_format.h"
#include "shared/screen_helpers.h"
#include "shared/user_file.h"
#include "shared/user_record.h"

namespace fixer {

namespace {

constexpr double kSecondsPerDay = 86400;

// The screen stays as it is: whoever runs the program leaves it for the
// user to see.
[[noreturn]] void End(int status) { throw platform::ProgramExit{status}; }

// Runs the pass and gives the number of records written back.
int32_t RecordPass(platform::Console& con, const std::string& mainDir) {
  con.Cls();
  shared::CENTER(con, "Processing User Data File....Please Wait....", 11, 31);
  con.Locate(12, 18);
  con.Color(8, 0);
  con.Print("User Record #........: ", false);

  if (!shared::DirExists(mainDir)) FixerFatalError(con, 101);
  std::string path = mainDir;
  path += (!path.empty() && path.back() == '\\') ? "MWORK\\USERS.DAT" : "\\MWORK\\USERS.DAT";
  if (!shared::FileExists(path)) FixerFatalError(con, 102);

  shared::UserFile file = shared::UserFile::OpenWritableOrReadOnly(path);
  // Another fixer or the editor at work on the same board would undo the
  // repairs or have its own changes undone: the lock keeps the run alone.
  if (file.TryLock() == platform::LockOutcome::InUse) {
    shared::InUseScreen(con);
    End(1);
  }
  int64_t count = file.Count();
  int32_t updated = 0;
  std::vector<platform::RecordRun> runs;
  // Where the screen cannot show it meanwhile, only the last number is drawn.
  bool everyCounter = con.ShowsChangesBetweenWaits();
  // One read call a batch, one write a run of adjacent repairs. A trailing
  // partial record reads with zeros for its missing bytes and, when
  // repaired, goes back over only the bytes the file holds: the file keeps
  // its length.
  shared::ForEachBatch(file, count, [&](int64_t first, std::span<shared::UserRecord> recs) {
    runs.clear();
    for (size_t k = 0; k < recs.size(); ++k) {
      int64_t i = first + static_cast<int64_t>(k);
      if (everyCounter || i == count) {
        con.Locate(12, 52);
        con.Color(15, 0);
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
  con.Color(9, 0);
  con.Print("Number of Records Updated......:", false);
  con.Color(15, 0);
  con.Print(shared::ConsoleNumber(updated), true);
  con.NewLine();
  con.Print("Time Elapsed...................:", false);
  con.Color(14, 0);
  con.Print(StarPicture(elapsed), false);
  con.Print(" Seconds Elapsed", true);
}

void WaitForKey(platform::Console& con) {
  shared::CENTER(con, "Press Any Key To Continue....", 20, 10);
  try {
    // An extended key is NUL and its scan code: take both, so that nothing
    // of the key is left behind for the shell.
    if (con.ReadChar() == 0) con.ReadChar();
  } catch (const platform::InputEnded&) {
    // No key can come any more: go on as if one had been pressed.
  }
}

void Credit(platform::Console& con) {
  con.Color(7, 0);
  con.Cls();
  shared::PrintPieces(
      con, 12, 25,
      {{"Tha", 15}, {"nk", 7}, {"s ", 8}, {"F", 15}, {"o", 10}, {"r ", 2}, {"Us", 15}, {"i", 11}, {"ng ", 3}},
      true);
  shared::PrintPieces(con, 13, 30, {{"V", 8}, {"a", 7}, {"s", 15}, {"k", 10}, {"e", 2}, {"l", 7}}, true);
  shared::PrintPieces(con, 14, 33, {{" by ", 7}}, true);
  shared::PrintPieces(con, 15, 34, {{"Brandell", 8}}, true);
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
    case 101:
      con.Cls();
      CENTER(con, "I Couldn't Find the Directory Specified on the Command Line.", 3, 10);
      CENTER(con, "Please Try again with the CORRECT Directory.", 4, 11);
      break;
    case 102:
      con.Cls();
      CENTER(con, "Sorry, but The User File Does NOT exist in the Path Specified.", 3, 9);
      CENTER(con, "Please Try Again With a Corrected Path.", 4, 10);
      break;
    case 103:
      con.Cls();
      CENTER(con, "You Did Not Specify a Command Line. Try Again.", 5, 9);
      CENTER(con, "The Correct Syntax is:", 6, 10);
      CENTER(con, "VASKEL C:\\Dunvik", 8, 15);
      CENTER(con, "Where C:\\Dunvik is your Main Dunvik Directory!!", 9, 8);
      break;
    default: {
      std::string message = shared::ERRHNDL(number);
      con.Cls();
      con.Locate(2, 5);
      con.Color(15, 0);
      con.Print("UNEXPECTED ERROR!!! - Please Inform the Author of the Following Information!!", true);
      con.Locate(4, 6);
      con.Color(8, 0);
      con.Print("Error Code..:", false);
      con.Color(14, 0);
      con.Print(shared::ConsoleNumber(number), true);
      con.Locate(5, 6);
      con.Color(9, 0);
      con.Print("Error Description..: ", false);
      con.Color(14, 0);
      con.Print(message, true);
      break;
    }
  }
  End(1);
}

void RunFixer(platform::Console& con, const std::string& commandLine) {
  try {
    if (commandLine.empty()) FixerFatalError(con, 103);
    double start = con.Timer();
    int32_t updated = RecordPass(con, commandLine);
    double elapsed = con.Timer() - start;
    // The clock starts again at 0 at midnight.
    if (elapsed < 0) elapsed += kSecondsPerDay;
    Summary(con, updated, elapsed);
    WaitForKey(con);
    Credit(con);
  } catch (const platform::RunTimeError& e) {
    FixerFatalError(con, e.number());
  } catch (const std::bad_alloc&) {
    FixerFatalError(con, 7);  // "Out of memory"
  }
  End(0);
}

}  // namespace fixer
