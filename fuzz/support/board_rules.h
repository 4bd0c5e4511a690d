#pragma once
// What may change on the board between two keys, judged from the files'
// bytes before and after, and what the private lists may show.
#include <array>
#include <cstdint>
#include <string>

#include "editor/editor_state.h"
#include "platform/screen.h"
#include "support/sandbox.h"

namespace fuzzsupport {

// An access file's path under the sandbox ("Board/MWORK/F0007.USR"), and
// whether it is a file area's.
bool IsAccessFile(const std::string& rel, bool& fileKind);
bool IsAccessFile(const std::string& rel);

// USERS.DAT keeps its length; only record `record` may differ, and in it
// only one field besides DefaultEditor (which the screen resets when the
// board holds a value it does not know); no reserved byte ever.
void RequireUserFileChange(const std::string& before, const std::string& after, int64_t record);

// USERS.IDX after the rename of `record` to a name of key `crc`: every
// entry kept (the record's first one with the new key, or a new one for a
// record 1..userCount that had none), ascending by key read as unsigned and
// equal keys by record number descending; a torn last entry kept at the end.
void RequireIndexRewrite(const std::string& before, const std::string& after, int16_t record, int32_t crc,
                         int16_t userCount);

// An access file after a toggle for `user`: only the Access bytes of the
// user's record differ (the file grown with zeros to hold it), and they hold
// the flipped state (a file area's unknown state stays as it is).
void RequireAccessToggle(bool fileKind, const std::string& before, const std::string& after, int64_t user);

// Checks the files now against the files at the previous key and the run's
// start, for the key-stream targets. Starts on a sandbox that ResetTo has
// just written with `start` (which outlives the watch); the files are read
// again only where the kernel reports a change, so a key that writes
// nothing costs no reading.
class BoardWatch {
 public:
  explicit BoardWatch(const Files& start) : start_(start), last_(start) {}
  void Step(const editor::EditorState& st);
  const Files& last() const { return last_; }
  // Counts the keys at which the files changed.
  uint64_t version() const { return version_; }

 private:
  void JudgeFiles(const Files& now, int16_t userCount) const;

  const Files& start_;
  Files last_;
  uint64_t version_ = 0;
  int64_t lastRecord_ = 1;
};

// A private list on the screen shows only private conferences of the
// definition file, by number and name, each with the current user's state
// from its access file (nothing where it has none). Looked at every key, a
// row is judged again only when it, the files or the current user changed.
class ListJudge {
 public:
  void Look(const platform::Screen& s, const Files& files, uint64_t filesVersion, int64_t user);

 private:
  bool judged_ = false;
  int kind_ = -1;
  uint64_t filesVersion_ = 0;
  int64_t user_ = 0;
  // Rows kFirstRow..kLastRow as they stood at the last look.
  static constexpr int kFirstRow = 4, kLastRow = 13;
  std::array<std::array<platform::Cell, platform::kCols>, kLastRow - kFirstRow + 1> rows_{};
};

}  // namespace fuzzsupport
