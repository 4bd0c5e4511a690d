/*
 * Reads conference definitions and reads or changes single users' access records, for file and
 * message conferences alike. What differs between the two kinds sits in one layout table, which
 * the functions reach through LayoutOf. An access file is found by turning the conference number
 * into a file name, and a user's record in it by the user number, counted from 1. A change starts
 * from a record that ReadAccess returned: the caller keeps that copy, alters another and hands
 * both to WriteAccess, which compares, journals, writes and syncs in that order.
 */
#include "shared/conference_files.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/errors.h"
#include "shared/file_presence.h"
#include "shared/journal.h"
#include "shared/little_endian.h"
#include "shared/number_format.h"

namespace shared {

namespace {
// The values are positional, in the order of ConfFileLayout's fields. The access sizes, 2 and 8
// bytes, must stay within the 8-byte array of AccessRecord, since records are read straight into
// it.
constexpr ConfFileLayout kFileLayout{"MWORK\\FAREA.DAT", 512, 4, 6, 'F', ".USR", 2, 0};
constexpr ConfFileLayout kMsgLayout{"MWORK\\MCONF.DAT", 100, 10, 12, 'M', ".LMR", 8, 2};

}  // namespace

const ConfFileLayout& LayoutOf(ConfKind kind) { return kind == ConfKind::File ? kFileLayout : kMsgLayout; }

std::string ConfNameText(std::string_view field) {
  size_t nul = field.find('\0');
  return std::string(nul == std::string_view::npos ? field : field.substr(0, nul));
}

ConfDefinitionFile::ConfDefinitionFile(const BoardPaths& board, ConfKind kind)
    : kind_(kind),
      file_(board.File(LayoutOf(kind).definitionFile), LayoutOf(kind).definitionSize, platform::FileAccess::ReadOnly) {}

std::optional<ConfDefinitionFile> ConfDefinitionFile::OpenIfThere(const BoardPaths& board, ConfKind kind) {
  const ConfFileLayout& layout = LayoutOf(kind);
  auto file = OpenIfFileExists(board.File(layout.definitionFile), layout.definitionSize);
  if (!file) return std::nullopt;
  return ConfDefinitionFile(kind, std::move(*file));
}

int64_t ConfDefinitionFile::Count() const {
  // Half to even means that 1280 bytes of 512-byte records, 2.5 of them, count as 2, while 1792
  // bytes, 3.5, count as 4.
  return RoundedCount(file_.Length(), LayoutOf(kind_).definitionSize);
}

namespace {
ConfDefinition DefinitionAt(const ConfFileLayout& layout, const uint8_t* record) {
  ConfDefinition def;
  def.PrivateFlag = shared::LoadInt16(record + layout.privateFlagAt);
  // The explicit length keeps NULs and the bytes after them, which a plain C string assignment
  // would drop.
  def.ConfName.assign(reinterpret_cast<const char*>(record + layout.confNameAt), kConfNameSize);
  return def;
}

// Records to a read call in a pass: 32 KiB of file areas.
constexpr int64_t kDefinitionBatch = 64;
}  // namespace

void ConfDefinitionFile::ForEachDefinition(int64_t count,
                                           const std::function<void(int64_t, const ConfDefinition&)>& visit) const {
  const ConfFileLayout& layout = LayoutOf(kind_);
  const auto size = static_cast<size_t>(layout.definitionSize);
  std::vector<uint8_t> buf;
  for (int64_t first = 1; first <= count; first += kDefinitionBatch) {
    // A count of 130 is read as 64, 64 and 2 records; a count of 0 reads nothing. The definition
    // handed to visit is a temporary, so a visitor that wants it later must copy it.
    int64_t n = std::min(kDefinitionBatch, count - first + 1);
    buf.resize(static_cast<size_t>(n) * size);
    file_.ReadRange(first, n, buf.data());
    for (int64_t i = 0; i < n; ++i) visit(first + i, DefinitionAt(layout, buf.data() + static_cast<size_t>(i) * size));
  }
}

std::optional<std::string> AccessFileName(ConfKind kind, int64_t number) {
  // The range check also protects the padding below: a fifth digit would make the unsigned 4 -
  // digits.size() wrap round. 7 gets three zeros and becomes "0007".
  if (number < 0 || number > kHighestAccessNumber) return std::nullopt;
  std::string digits = std::to_string(number);
  const ConfFileLayout& layout = LayoutOf(kind);
  return std::string(1, layout.accessPrefix) + std::string(4 - digits.size(), '0') + digits +
         layout.accessExtension;
}

std::optional<AccessFileId> AccessFileOf(std::string_view fileName) {
  for (ConfKind kind : {ConfKind::File, ConfKind::Msg}) {
    const ConfFileLayout& layout = LayoutOf(kind);
    const std::string_view extension = layout.accessExtension;
    // The length is tested first, so the prefix and the four digits are known to be there. The
    // match is exact, so a lower-case name is not recognised.
    if (fileName.size() != 5 + extension.size() || fileName[0] != layout.accessPrefix ||
        fileName.substr(5) != extension)
      continue;
    int64_t number = 0;
    for (char c : fileName.substr(1, 4)) {
      // No need to try the other kind here: its prefix differs, so it could not match either.
      if (c < '0' || c > '9') return std::nullopt;
      number = number * 10 + (c - '0');
    }
    return AccessFileId{kind, number};
  }
  return std::nullopt;
}

std::optional<std::string> AccessFilePath(const BoardPaths& board, ConfKind kind, int64_t number) {
  auto name = AccessFileName(kind, number);
  if (!name) return std::nullopt;
  return board.File("MWORK\\" + *name);
}

int16_t AccessRecord::Access() const { return shared::LoadInt16(bytes.data() + LayoutOf(kind).accessAt); }

void AccessRecord::SetAccess(int16_t value) {
  shared::StoreInt16(bytes.data() + LayoutOf(kind).accessAt, value);
}

std::optional<AccessRecord> ReadAccess(const BoardPaths& board, ConfKind kind, int64_t number, int64_t user) {
  auto path = AccessFilePath(board, kind, number);
  if (!path) return std::nullopt;
  // A list only shows the access: it needs no right to change it.
  auto file = OpenIfFileExists(*path, LayoutOf(kind).accessSize);
  if (!file) return std::nullopt;
  AccessRecord rec;
  rec.kind = kind;
  file->Read(user, rec.bytes.data());
  return rec;
}

// Each check that can refuse the change comes before the journal entry and the write, so a refusal
// leaves both the file and the journal as they were.
AccessWrite WriteAccess(const BoardPaths& board, ConfKind kind, int64_t number, int64_t user,
                        const AccessRecord& asRead, const AccessRecord& rec,
                        const platform::FileHooks& hooks) {
  auto path = AccessFilePath(board, kind, number);
  if (!path || !FileExists(*path)) return AccessWrite::NoAccessFile;
  platform::RecordFile file;
  try {
    file = platform::RecordFile(*path, LayoutOf(kind).accessSize, platform::FileAccess::ReadWrite, hooks);
  } catch (const platform::RunTimeError& e) {
    // Only a denied permission becomes an answer; other open errors go on to the caller.
    if (e.number() != platform::kPermissionDenied) throw;
    return AccessWrite::ReadOnly;
  }
  // Read again through the open that writes: the whole record goes back,
  // so whatever another program changed in it since would be undone.
  AccessRecord now;
  file.Read(user, now.bytes.data());
  // Only the record's own bytes are compared, 2 of the 8 for a file conference; the rest of the
  // array is not part of it.
  const auto size = static_cast<size_t>(LayoutOf(kind).accessSize);
  if (!std::equal(now.bytes.begin(), now.bytes.begin() + size, asRead.bytes.begin()))
    return AccessWrite::ChangedBehind;
  // The entry is appended before the file is touched, so if Append throws, the record stays
  // unwritten. A record equal to asRead gets no entry, though it is still written and synced
  // below.
  if (Journal* journal = ActiveJournal(); journal && !std::equal(rec.bytes.begin(), rec.bytes.begin() + size, asRead.bytes.begin())) {
    FileChange change;
    change.which = BoardFileKind::Access;
    change.name = "MWORK\\" + *AccessFileName(kind, number);
    change.lengthBefore = file.Length();
    // With 8-byte records and a file of 80 bytes, user 12 gives a length of 96 and a range
    // starting at 88; user 3 leaves the length at 80.
    change.lengthAfter = std::max<int64_t>(change.lengthBefore, user * static_cast<int64_t>(size));
    const auto* b = reinterpret_cast<const char*>(asRead.bytes.data());
    const auto* a = reinterpret_cast<const char*>(rec.bytes.data());
    change.ranges.push_back({(user - 1) * static_cast<int64_t>(size), std::string(b, size), std::string(a, size)});
    JournalEntry entry;
    entry.kind = ChangeKind::Toggle;
    entry.record = user;
    entry.files.push_back(std::move(change));
    journal->Append(std::move(entry));
  }
  file.Write(user, rec.bytes.data());
  // A changed access is on the disk before the list shows it, like a user
  // record.
  file.Sync();
  return AccessWrite::Written;
}

}  // namespace shared
