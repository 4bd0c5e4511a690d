#pragma once
// The board's journal of changes, MWORK\CORBIEL.JNL: every write that
// changes a board file is first an entry here, flushed, and only then made,
// so that whatever a crash leaves, the journal says what each change was
// and the files show by their bytes how far it came. The name is an 8.3
// name among none of the board's own files. The board lock of the writer
// covers the journal too: nothing else writes it meanwhile.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_file.h"
#include "platform/file_hooks.h"
#include "shared/board_paths.h"
#include "shared/journal_entry.h"

namespace shared {

class UserRecord;

inline constexpr std::string_view kJournalFile = "MWORK\\CORBIEL.JNL";
// The journal's bound when CORBIEL_JOURNAL_SIZE (bytes, or with a K or M
// after the number) does not set one: when an entry would take it past
// the bound, the oldest whole entries go.
inline constexpr int64_t kDefaultJournalBytes = 4 << 20;
int64_t JournalSizeBound();

// The host path of a board's main directory, as its journal names it:
// absolute, every link on the way followed.
std::string BoardName(const BoardPaths& board);

// Past this many ranges a file is read whole once rather than a read a
// range: a pass's thousands of two-byte ranges.
inline constexpr size_t kRangesReadOneByOne = 64;

// Where the files of a board's entries are, and how to read them now.
class BoardFiles {
 public:
  BoardFiles(BoardPaths board, std::string userFile) : board_(std::move(board)), userFile_(std::move(userFile)) {}
  const BoardPaths& board() const { return board_; }
  const std::string& userFile() const { return userFile_; }
  std::string PathOf(const FileChange& change) const;
  // The bytes of a range as the file holds them now (fewer past its end).
  std::string ReadNow(const FileChange& change, int64_t offset, size_t size) const;
  std::string ReadWholeNow(const FileChange& change) const;

 private:
  BoardPaths board_;
  std::string userFile_;
};

// Whether an entry's change never reached the files: each of its parts
// still holds its bytes before (and not its bytes after), by what the files
// hold now. An entry that changes nothing counts as reached.
bool NeverReached(const JournalEntry& entry, const BoardFiles& files);

// What a journal holds, read without writing it: the entries oldest first,
// with a last entry whose change never reached the files left out.
struct JournalRead {
  enum class State { Read, Missing, NotAJournal, OtherBoard } state = State::Missing;
  std::string board;  // the board a journal of another board names
  std::vector<JournalEntry> entries;
};
JournalRead ReadJournal(const BoardFiles& files);

class Journal {
 public:
  // Says once why the journal is not used, in words that follow the
  // program's name.
  using Say = std::function<void(const std::string&)>;
  // The board's journal for program's changes (their kind when a user
  // file write says no other: field or set); one that is not there is made
  // with the first change, so that a run that changes nothing leaves none.
  // When it cannot be written through (not a regular file, a link, another
  // board's, a directory that cannot be written), it is not in use, and
  // say hears why. The hooks run before a full journal is written anew.
  static Journal Open(BoardFiles files, std::string program, ChangeKind recordKind, Say say,
                      platform::FileHooks hooks = {});
  bool inUse() const { return state_ != State::Unused; }
  ChangeKind recordKind() const { return recordKind_; }
  const BoardFiles& files() const { return files_; }

  // Gives entry the next id, the time, the program and the account, puts
  // it at the end (trimming a torn last entry and one that never reached
  // the files, and the oldest entries when the bound is reached) and
  // flushes it. Throws RunTimeError: then nothing may be written.
  uint64_t Append(JournalEntry entry);
  // A rename's entry holds the record's write too: the write that follows
  // is covered by it and makes no entry of its own.
  void CoverNextWrite(int64_t record, const UserRecord& rec);
  bool TakeCovered(int64_t record, const UserRecord& rec);

 private:
  Journal(BoardFiles files, std::string program, ChangeKind kind, Say say, platform::FileHooks hooks)
      : files_(std::move(files)),
        program_(std::move(program)),
        recordKind_(kind),
        say_(std::move(say)),
        hooks_(std::move(hooks)) {}
  void Load();
  void GoWithout(const std::string& why);
  // Makes the journal that was not there; false when it cannot be made
  // (and it is then not in use).
  bool Make();

  BoardFiles files_;
  std::string program_;
  std::string account_;  // who runs the program, once an entry asked
  ChangeKind recordKind_;
  Say say_;
  platform::FileHooks hooks_;
  enum class State { Unused, ToMake, Open } state_ = State::Unused;
  platform::ByteFile file_;
  std::string header_;
  struct Kept {
    size_t at;
    size_t length;
    JournalEntry entry;
  };
  std::vector<Kept> kept_;
  size_t validEnd_ = 0;
  int64_t fileLength_ = 0;
  uint64_t lastId_ = 0;
  bool lastIsOurs_ = false;
  std::optional<std::pair<int64_t, std::string>> covered_;
};

// The journal the programs' writes in shared/ record themselves in, for
// as long as a JournalInUse lasts; none when nothing is in use.
Journal* ActiveJournal();
class JournalInUse {
 public:
  explicit JournalInUse(Journal& journal);
  ~JournalInUse();
  JournalInUse(const JournalInUse&) = delete;
  JournalInUse& operator=(const JournalInUse&) = delete;

 private:
  Journal* before_;
};

// The entry of a whole-record write of record n (its 256 bytes before and
// after) in the user file.
FileChange RecordChange(int64_t n, const UserRecord& before, const UserRecord& after);

}  // namespace shared
