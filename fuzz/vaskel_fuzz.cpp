// Whole USERS.DAT files through the fixer's pass: every record whose call
// count is below 1 gets 1 and nothing else changes, not even the length of
// a file that ends in a partial record; the summary counts those records.
#include <cstdint>
#include <string>

#include "fixer/vaskel.h"
#include "platform/errors.h"
#include "platform/scripted_backend.h"
#include "shared/number_format.h"
#include "shared/user_record.h"
#include "support/board.h"
#include "support/checks.h"

using namespace fuzzsupport;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The counts 0 and -300 set below give both kinds of value to repair, zero and negative.
  std::vector<shared::UserRecord> users = {SampleUser("Alma Vesk", 'Z'), SampleUser("Bo Tran", 'Q'),
                                           SampleUser("Cyril Oduya III", 0)};
  users[1].Set(shared::fields::CallCount, 0);
  users[2].Set(shared::fields::CallCount, -300);
  std::string bytes = UserFileBytes(users);
  // Besides the whole file, the seeds end 88 bytes into the third record, 136 bytes into the
  // first, and at no bytes at all.
  WriteSeedsIfAsked({bytes, bytes.substr(0, 600), bytes.substr(0, 136), ""});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string users(reinterpret_cast<const char*>(data), size);
  Files board = DefaultBoard();
  board[kUsersFile] = users;
  ResetTo(board);

  platform::ScriptedBackend backend;
  platform::Console con(backend);
  int status = -1;
  try {
    fixer::RunFixer(con, kMainDirDos);
  } catch (const platform::ProgramExit& e) {
    status = e.status;
  }
  Require(status == 0, "the fixer failed on a board that is there");

  std::string expected = users;
  int64_t repaired = 0;
  int64_t records = shared::RoundedCount(static_cast<int64_t>(users.size()), 256);
  for (int64_t r = 0; r < records; ++r) {
    size_t at = static_cast<size_t>(r) * 256 + shared::fields::CallCount.offset;
    auto byte = [&](size_t i) { return i < users.size() ? static_cast<uint8_t>(users[i]) : 0; };
    auto calls = static_cast<int16_t>(byte(at) | byte(at + 1) << 8);
    if (calls > 0) continue;
    ++repaired;
    if (at < expected.size()) expected[at] = 1;
    if (at + 1 < expected.size()) expected[at + 1] = 0;
  }
  Files after = Snapshot();
  Require(after.at(kUsersFile) == expected, "the fixer changed more or less than the low call counts");
  after[kUsersFile] = users;
  // The pass's entry in the journal is the journal's tests' to judge.
  after.erase(kJournalFile);
  Require(after == board, "the fixer changed another file of the board");

  // The summary stood while the fixer waited for its key.
  bool shown = false;
  for (const auto& w : backend.waits()) {
    RequireScreenInBounds(w.screen);
    if (w.kind == platform::ScriptedBackend::Wait::Key && w.screen.Text(13, 1, 32) == "Number of Records Updated......:") {
      std::string number = shared::ConsoleNumber(repaired);
      shown = w.screen.Text(13, 33, 32 + static_cast<int>(number.size())) == number;
    }
  }
  Require(shown, "the summary does not count the repaired records");
  return 0;
}
