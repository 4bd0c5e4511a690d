#include "shared/journal.h"

#include <algorithm>
#include <cctype>

#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/host_facts.h"
#include "platform/new_file.h"
#include "platform/replace_file.h"
#include "shared/quoted_text.h"
#include "shared/user_index.h"
#include "shared/user_record.h"

namespace shared {

namespace {

Journal* active = nullptr;


std::string Padded(std::string bytes, size_t size) {
  // A record past the end of a file reads as zeros, as the file layer
  // reads it: an access record that a toggle added is zeros before.
  if (bytes.size() < size) bytes.resize(size, '\0');
  return bytes;
}

}  // namespace

int64_t JournalSizeBound() {
  auto text = platform::EnvironmentValue("CORBIEL_JOURNAL_SIZE");
  if (!text || text->empty()) return kDefaultJournalBytes;
  int64_t value = 0;
  size_t k = 0;
  for (; k < text->size() && std::isdigit(static_cast<unsigned char>((*text)[k])) && value < (int64_t{1} << 40); ++k)
    value = value * 10 + ((*text)[k] - '0');
  const std::string unit = text->substr(k);
  if (unit == "K" || unit == "k") value <<= 10;
  else if (unit == "M" || unit == "m") value <<= 20;
  else if (!unit.empty() || k == 0) return kDefaultJournalBytes;
  return std::max<int64_t>(value, 1);
}

std::string BoardName(const BoardPaths& board) {
  // However the board was named (a relative path, a drive letter, a link
  // to its directory), its journal names it the same way.
  std::string path = platform::ResolveDosPath(board.MainDirectory()).value_or(board.MainDirectory());
  if (auto real = platform::CanonicalPath(path)) return *real;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string BoardFiles::PathOf(const FileChange& change) const {
  return change.which == BoardFileKind::UserFile ? userFile_ : board_.File(change.name);
}

std::string BoardFiles::ReadNow(const FileChange& change, int64_t offset, size_t size) const {
  platform::ByteFile file = platform::ByteFile::OpenForReadingIfThere(PathOf(change));
  if (!file.isOpen()) return Padded({}, size);
  return Padded(file.ReadAt(offset, size), size);
}

std::string BoardFiles::ReadWholeNow(const FileChange& change) const {
  platform::ByteFile file = platform::ByteFile::OpenForReadingIfThere(PathOf(change));
  return file.isOpen() ? file.ReadAll() : std::string();
}

bool NeverReached(const JournalEntry& entry, const BoardFiles& files) {
  // It looks no further than the first part that the change reached, or
  // that holds other bytes.
  bool anything = false;
  auto asBefore = [&anything](std::string_view now, std::string_view was, std::string_view is) {
    anything = true;
    return now != is && now == was;
  };
  for (const FileChange& change : entry.files) {
    if (change.whole) {
      const uint32_t crc = static_cast<uint32_t>(CRC32STR(files.ReadWholeNow(change)));
      anything = true;
      if (crc == change.crcAfter || crc != change.crcBefore) return false;
      continue;
    }
    if (change.ranges.size() > kRangesReadOneByOne) {
      const std::string whole = files.ReadWholeNow(change);
      for (const ByteRange& r : change.ranges) {
        const auto at = static_cast<size_t>(r.offset);
        std::string now = at < whole.size() ? whole.substr(at, r.after.size()) : std::string();
        if (!asBefore(Padded(std::move(now), r.after.size()), r.before, r.after)) return false;
      }
      continue;
    }
    for (const ByteRange& r : change.ranges)
      if (!asBefore(files.ReadNow(change, r.offset, r.after.size()), r.before, r.after)) return false;
  }
  return anything;
}

JournalRead ReadJournal(const BoardFiles& files) {
  JournalRead read;
  platform::ByteFile file = platform::ByteFile::OpenForReadingIfThere(files.board().File(kJournalFile));
  if (!file.isOpen()) return read;
  const std::string bytes = file.ReadAll();
  auto header = DecodeJournalHeader(bytes);
  if (!header) {
    read.state = JournalRead::State::NotAJournal;
    return read;
  }
  if (header->board != BoardName(files.board())) {
    read.state = JournalRead::State::OtherBoard;
    read.board = header->board;
    return read;
  }
  read.state = JournalRead::State::Read;
  size_t at = header->end;
  while (auto d = DecodeEntry(std::string_view(bytes).substr(at))) {
    at += d->length;
    read.entries.push_back(std::move(d->entry));
  }
  if (!read.entries.empty() && NeverReached(read.entries.back(), files)) read.entries.pop_back();
  return read;
}

Journal Journal::Open(BoardFiles files, std::string program, ChangeKind recordKind, Say say,
                      platform::FileHooks hooks) {
  Journal j(std::move(files), std::move(program), recordKind, std::move(say), std::move(hooks));
  const std::string path = j.files_.board().File(kJournalFile);
  try {
    j.file_ = platform::ByteFile::OpenExisting(path);
  } catch (const platform::RefusedLink& e) {
    j.GoWithout(std::string(": ") + e.what() + ";");
    return j;
  } catch (const platform::RunTimeError& e) {
    if (e.number() != platform::kFileNotFound) {
      j.GoWithout(" cannot be written (" + std::string(e.what()) + "):");
    } else if (platform::newfile::NameTaken(path)) {
      j.GoWithout(" is not a regular file:");
    } else {
      j.state_ = State::ToMake;
    }
    return j;
  }
  try {
    j.Load();
  } catch (const platform::RunTimeError& e) {
    j.GoWithout(" cannot be read (" + std::string(e.what()) + "):");
  }
  return j;
}

void Journal::GoWithout(const std::string& why) {
  file_ = platform::ByteFile();
  state_ = State::Unused;
  if (say_) say_("the journal " + std::string(kJournalFile) + why + " changes are not journaled");
}

bool Journal::Make() {
  const std::string path = files_.board().File(kJournalFile);
  header_ = EncodeJournalHeader(BoardName(files_.board()));
  try {
    // A journal that another program made between the look and the make
    // is opened as it stands.
    // It holds every password a change wrote or overwrote: it may be read
    // by the accounts that may read the user file, no others.
    platform::ByteFile::CreateNew(path, header_, files_.userFile());
    file_ = platform::ByteFile::OpenExisting(path);
  } catch (const platform::RefusedLink& e) {
    GoWithout(std::string(": ") + e.what() + ";");
    return false;
  } catch (const platform::RunTimeError& e) {
    // A directory closed to this account is a board whose journal cannot
    // be kept; a full disk is a write that failed.
    if (e.number() != platform::kPermissionDenied && e.number() != platform::kPathNotFound) throw;
    GoWithout(" cannot be made (" + std::string(e.what()) + "):");
    return false;
  }
  state_ = State::Open;
  Load();
  return state_ == State::Open;
}

void Journal::Load() {
  const std::string bytes = file_.ReadAll();
  fileLength_ = static_cast<int64_t>(bytes.size());
  auto header = DecodeJournalHeader(bytes);
  if (!header) {
    GoWithout(" is no journal:");
    return;
  }
  if (header->board != BoardName(files_.board())) {
    GoWithout(" belongs to another board (" + EscapedControls(header->board) + "):");
    return;
  }
  state_ = State::Open;
  header_ = bytes.substr(0, header->end);
  kept_.clear();
  size_t at = header->end;
  while (auto d = DecodeEntry(std::string_view(bytes).substr(at))) {
    lastId_ = std::max(lastId_, d->entry.id);
    // Only the last entry is looked at again: the one whose change may not
    // have reached the files.
    if (!kept_.empty()) kept_.back().entry = JournalEntry{};
    kept_.push_back({at, d->length, std::move(d->entry)});
    at += d->length;
  }
  validEnd_ = at;
}

uint64_t Journal::Append(JournalEntry entry) {
  if (state_ == State::ToMake && !Make()) return 0;
  if (state_ != State::Open) return 0;
  size_t end = validEnd_;
  // The last entry's change never reached the files (a crash, or a write
  // that failed after it): it is no change, and goes. Only an entry found
  // in the file is in doubt: after one of this run's own, the run went on
  // only because its write was made (a failed write ends the command).
  if (!kept_.empty() && !lastIsOurs_ && NeverReached(kept_.back().entry, files_)) {
    end = kept_.back().at;
    kept_.pop_back();
    validEnd_ = end;
  }
  entry.id = lastId_ + 1;
  entry.time = platform::HostTime();
  entry.program = program_;
  // Looked up once a run, not at every entry the run makes.
  if (account_.empty()) account_ = platform::AccountName();
  entry.account = account_;
  std::string bytes = EncodeEntry(entry);

  const auto bound = static_cast<size_t>(JournalSizeBound());
  if (end + bytes.size() > bound && !kept_.empty()) {
    // The oldest whole entries go, and the rest is written anew by the
    // whole-file replace: a crash leaves the old journal or the new. They
    // go down to three quarters of the bound, so that a full journal is
    // written anew once a quarter of its size, not at every entry.
    const std::string old = file_.ReadAll();
    size_t first = 0;
    size_t size = header_.size() + (end - kept_.front().at) + bytes.size();
    while (first < kept_.size() && size > bound / 4 * 3) size -= kept_[first++].length;
    std::string rewritten = header_;
    const size_t from = first < kept_.size() ? kept_[first].at : end;
    rewritten.append(old, from, end - from);
    const size_t at = rewritten.size();
    rewritten += bytes;
    const std::string path = files_.board().File(kJournalFile);
    fileLength_ = -1;  // unknown until the replace is done
    platform::ReplaceFile(path, rewritten, hooks_);
    file_ = platform::ByteFile::OpenExisting(path);
    kept_.erase(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(first));
    for (Kept& k : kept_) k.at = k.at - from + header_.size();
    end = at;
  } else {
    if (fileLength_ < 0 || static_cast<size_t>(fileLength_) > end) file_.Truncate(static_cast<int64_t>(end));
    // Should the write or the flush fail, what it left is torn bytes after
    // the end, trimmed by the next entry.
    fileLength_ = static_cast<int64_t>(end + bytes.size());
    file_.WriteAt(static_cast<int64_t>(end), bytes);
    file_.DataSync();
  }
  if (!kept_.empty()) kept_.back().entry = JournalEntry{};
  kept_.push_back({end, bytes.size(), std::move(entry)});
  validEnd_ = end + bytes.size();
  fileLength_ = static_cast<int64_t>(validEnd_);
  lastId_ = kept_.back().entry.id;
  lastIsOurs_ = true;
  return lastId_;
}

void Journal::CoverNextWrite(int64_t record, const UserRecord& rec) {
  covered_.emplace(record, std::string(reinterpret_cast<const char*>(rec.data()), UserRecord::kSize));
}

bool Journal::TakeCovered(int64_t record, const UserRecord& rec) {
  if (!covered_) return false;
  const bool same = covered_->first == record &&
                    covered_->second == std::string_view(reinterpret_cast<const char*>(rec.data()), UserRecord::kSize);
  covered_.reset();
  return same;
}

Journal* ActiveJournal() { return active; }

JournalInUse::JournalInUse(Journal& journal) : before_(active) {
  if (journal.inUse()) active = &journal;
}


JournalInUse::~JournalInUse() { active = before_; }

FileChange RecordChange(int64_t n, const UserRecord& before, const UserRecord& after) {
  FileChange c;
  c.which = BoardFileKind::UserFile;
  c.name = std::string(kUserFileInMain);
  auto text = [](const UserRecord& r) { return std::string(reinterpret_cast<const char*>(r.data()), UserRecord::kSize); };
  c.ranges.push_back({(n - 1) * UserRecord::kSize, text(before), text(after)});
  return c;
}

}  // namespace shared
