#include "shared/journal_undo.h"

#include <map>

#include "platform/byte_file.h"
#include "platform/replace_file.h"
#include "shared/user_index.h"
#include "shared/user_record.h"

namespace shared {

namespace {

// One write an undo makes: bytes at offset of a file written in place, its
// length cut back, or the whole of a file written whole.
struct Action {
  enum class Kind { WriteAt, CutTo, Whole } kind;
  std::string path;
  int64_t offset = 0;
  std::string bytes;
};

struct Planned {
  JournalEntry entry;
  std::vector<Action> actions;
};

// The board's files as the undos planned so far leave them. A file is read
// range by range, the planned writes laid over what it holds, until a
// change of many ranges (a pass) or a whole-file change asks for it whole:
// from then on its bytes are kept, with the writes made into them.
class PendingFiles {
 public:
  explicit PendingFiles(const BoardFiles& board) : board_(board) {}

  std::string Read(const FileChange& c, int64_t offset, size_t size) const {
    auto it = files_.find(board_.PathOf(c));
    if (it != files_.end() && it->second.whole) {
      const std::string& all = *it->second.whole;
      std::string part = offset < static_cast<int64_t>(all.size()) ? all.substr(static_cast<size_t>(offset), size) : "";
      part.resize(size, '\0');
      return part;
    }
    std::string now = board_.ReadNow(c, offset, size);
    if (it == files_.end()) return now;
    for (const auto& [at, bytes] : it->second.writes) Overlay(now, offset, at, bytes);
    return now;
  }
  const std::string& ReadWhole(const FileChange& c) {
    File& f = files_[board_.PathOf(c)];
    if (!f.whole) {
      f.whole = board_.ReadWholeNow(c);
      for (const auto& [at, bytes] : f.writes) WriteInto(*f.whole, at, bytes);
      f.writes.clear();
    }
    return *f.whole;
  }
  int64_t Length(const FileChange& c) const {
    auto it = files_.find(board_.PathOf(c));
    if (it != files_.end() && it->second.length) return *it->second.length;
    platform::ByteFile file = platform::ByteFile::OpenForReadingIfThere(board_.PathOf(c));
    return file.isOpen() ? file.Length() : 0;
  }
  void Write(const FileChange& c, int64_t offset, std::string bytes) {
    File& f = files_[board_.PathOf(c)];
    if (f.whole)
      WriteInto(*f.whole, offset, bytes);
    else
      f.writes.emplace_back(offset, std::move(bytes));
  }
  void CutTo(const FileChange& c, int64_t length) { files_[board_.PathOf(c)].length = length; }
  void SetWhole(const FileChange& c, std::string bytes) {
    File& f = files_[board_.PathOf(c)];
    f.whole = std::move(bytes);
    f.writes.clear();
  }

 private:
  struct File {
    std::optional<std::string> whole;
    std::vector<std::pair<int64_t, std::string>> writes;  // while not whole
    std::optional<int64_t> length;
  };
  // The part of bytes written at `at` that falls in `now`, read at offset.
  static void Overlay(std::string& now, int64_t offset, int64_t at, const std::string& bytes) {
    const int64_t from = std::max(at, offset);
    const int64_t to = std::min(at + static_cast<int64_t>(bytes.size()), offset + static_cast<int64_t>(now.size()));
    for (int64_t k = from; k < to; ++k) now[static_cast<size_t>(k - offset)] = bytes[static_cast<size_t>(k - at)];
  }
  // A write past the end reaches there over zeros, as the file layer's does.
  static void WriteInto(std::string& all, int64_t at, const std::string& bytes) {
    const size_t end = static_cast<size_t>(at) + bytes.size();
    if (all.size() < end) all.resize(end, '\0');
    all.replace(static_cast<size_t>(at), bytes.size(), bytes);
  }
  const BoardFiles& board_;
  std::map<std::string, File> files_;
};

// A file written whole beside a record of the user file is a rename's
// index: it is brought in step with the name taken back, whatever renames
// it has seen since. Alone, it is a reindex's, and goes back whole.
const ByteRange* RenamedRecordOf(const JournalEntry& e) {
  for (const FileChange& c : e.files)
    if (c.which == BoardFileKind::UserFile && c.ranges.size() == 1 &&
        c.ranges[0].before.size() == static_cast<size_t>(UserRecord::kSize))
      return &c.ranges[0];
  return nullptr;
}

int64_t FirstDifference(std::string_view now, std::string_view want) {
  size_t k = 0;
  while (k < now.size() && k < want.size() && now[k] == want[k]) ++k;
  return static_cast<int64_t>(k);
}

std::optional<UndoRefusal> Plan(const JournalEntry& e, PendingFiles& pending, const BoardFiles& board,
                                int16_t userCount, Planned& planned) {
  planned.entry.kind = ChangeKind::Undo;
  planned.entry.undoes = e.id;
  planned.entry.record = e.record;
  bool anything = false;
  const ByteRange* renamed = RenamedRecordOf(e);
  for (const FileChange& c : e.files) {
    const std::string path = board.PathOf(c);
    if (c.whole) {
      const std::string now = pending.ReadWhole(c);
      std::string old;
      if (renamed) {
        UserRecord rec;
        std::copy(renamed->before.begin(), renamed->before.end(), reinterpret_cast<char*>(rec.data()));
        old = RekeyedIndex(now, NameKey(rec), static_cast<int16_t>(e.record), userCount);
      } else {
        const auto crc = static_cast<uint32_t>(CRC32STR(now));
        if (crc == c.crcBefore) continue;  // it never had the new index
        if (crc != c.crcAfter || c.ranges.size() != 1) return UndoRefusal{e.id, &c, -1};
        const ByteRange& r = c.ranges[0];
        old = now.substr(0, static_cast<size_t>(r.offset)) + r.before + now.substr(static_cast<size_t>(r.offset) + r.after.size());
      }
      if (old == now) continue;
      planned.entry.files.push_back(WholeFileChange(c.which, c.name, now, old));
      planned.actions.push_back({Action::Kind::Whole, path, 0, old});
      pending.SetWhole(c, old);
      anything = true;
      continue;
    }
    FileChange back;
    back.which = c.which;
    back.name = c.name;
    back.width = c.width;
    back.lengthBefore = pending.Length(c);
    back.lengthAfter = back.lengthBefore;
    // A pass's thousands of ranges are read from the file read once.
    if (c.ranges.size() > kRangesReadOneByOne) pending.ReadWhole(c);
    for (const ByteRange& r : c.ranges) {
      const std::string now = pending.Read(c, r.offset, r.after.size());
      if (now == r.before) continue;  // that part of the change never reached the file
      if (now != r.after) return UndoRefusal{e.id, &c, r.offset + FirstDifference(now, r.after)};
      back.ranges.push_back({r.offset, now, r.before});
    }
    // An access record that the change added past the file's end goes
    // again: the file gets back its length.
    const bool cut = c.lengthAfter > c.lengthBefore && back.lengthBefore == c.lengthAfter;
    if (back.ranges.empty() && !cut) continue;
    for (const ByteRange& r : back.ranges) {
      planned.actions.push_back({Action::Kind::WriteAt, path, r.offset, r.after});
      pending.Write(c, r.offset, r.after);
    }
    if (cut) {
      back.lengthAfter = c.lengthBefore;
      planned.actions.push_back({Action::Kind::CutTo, path, c.lengthBefore, {}});
      pending.CutTo(c, c.lengthBefore);
    }
    planned.entry.files.push_back(std::move(back));
    anything = true;
  }
  if (!anything) return UndoRefusal{e.id, nullptr, -1};
  return std::nullopt;
}

void Apply(const std::vector<Action>& actions) {
  // Each file's writes, then one flush of it.
  std::map<std::string, platform::ByteFile> open;
  for (const Action& a : actions) {
    if (a.kind == Action::Kind::Whole) {
      platform::ReplaceFile(a.path, a.bytes);
      continue;
    }
    auto it = open.find(a.path);
    if (it == open.end()) it = open.emplace(a.path, platform::ByteFile::OpenExisting(a.path)).first;
    if (a.kind == Action::Kind::WriteAt)
      it->second.WriteAt(a.offset, a.bytes);
    else
      it->second.Truncate(a.offset);
  }
  for (auto& [path, file] : open) file.DataSync();
}

}  // namespace

std::optional<UndoRefusal> UndoEntries(Journal& journal, const std::vector<JournalEntry>& entries, int16_t userCount) {
  PendingFiles pending(journal.files());
  std::vector<Planned> plans(entries.size());
  for (size_t k = 0; k < entries.size(); ++k)
    if (auto refused = Plan(entries[k], pending, journal.files(), userCount, plans[k])) return refused;
  for (Planned& p : plans) {
    std::vector<Action> actions = std::move(p.actions);
    journal.Append(std::move(p.entry));
    Apply(actions);
  }
  return std::nullopt;
}

}  // namespace shared
