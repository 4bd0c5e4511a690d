#include "shared/user_index.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/errors.h"
#include "platform/replace_file.h"
#include "platform/record_file.h"
#include "shared/board_paths.h"
#include "shared/journal.h"
#include "shared/namecas2.h"
#include "shared/little_endian.h"
#include "shared/number_format.h"
#include "shared/qsrtlng.h"
#include "shared/user_file.h"

namespace shared {

namespace {

// The CRC-32 tables of zlib, PNG and ZIP (reflected polynomial
// 0xEDB88320), built once at compile time: table k is the CRC of a byte
// followed by k zero bytes, so that eight bytes go in one step. A name
// takes the first table only; the journal's checksums of megabytes were
// measured at a third of the time with eight.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;
constexpr CrcTables MakeCrcTables() {
  CrcTables t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    t[0][i] = c;
  }
  for (size_t k = 1; k < 8; ++k)
    for (uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
  return t;
}
constexpr CrcTables kCrcTables = MakeCrcTables();
constexpr const std::array<uint32_t, 256>& kCrcTable = kCrcTables[0];

UserIndexEntry DecodeEntry(const uint8_t* p) {
  UserIndexEntry e;
  e.NameCrc = shared::LoadInt32(p);
  e.RecordNo = shared::LoadInt16(p + 4);
  return e;
}

void EncodeEntry(const UserIndexEntry& e, std::string& out) {
  uint8_t bytes[kIndexEntrySize];
  shared::StoreInt32(bytes, e.NameCrc);
  shared::StoreInt16(bytes + 4, e.RecordNo);
  out.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// The board looks names up by bisecting on the key read as unsigned; equal
// keys hold the newer (higher) record first.
bool IndexBefore(const UserIndexEntry& a, const UserIndexEntry& b) {
  if (a.NameCrc != b.NameCrc) return a.NameCrc < b.NameCrc;
  return a.RecordNo > b.RecordNo;
}

// More entries than 16-bit record numbers can tell apart: no index of this
// board, and too much to hold for one rename.
constexpr int64_t kMostEntries = 32767;

}  // namespace

std::optional<std::string> ReadIndexFile(const std::string& path) {
  platform::RecordFile index;
  try {
    // Read only: a new index is written by ReplaceFile, not through this.
    index = platform::RecordFile(path, kIndexEntrySize, platform::FileAccess::ReadOnly);
  } catch (const platform::RunTimeError& e) {
    // A board without an index gets none from us: creating one here would
    // hold a single entry and send the board's look-ups astray.
    if (e.number() == platform::kFileNotFound) return std::nullopt;
    throw;
  }
  int64_t length = index.Length();
  // The count is a 16-bit number, as the start-up's counts are.
  if (RoundedCount(length, kIndexEntrySize) > kMostEntries) throw platform::RunTimeError(platform::kOverflow);
  // Whole entries up to and over a torn last one, then cut to the length.
  const int64_t entries = (length + kIndexEntrySize - 1) / kIndexEntrySize;
  std::string bytes(static_cast<size_t>(entries * kIndexEntrySize), '\0');
  index.ReadRange(1, entries, reinterpret_cast<uint8_t*>(bytes.data()));
  bytes.resize(static_cast<size_t>(length));
  return bytes;
}

int32_t CRC32STR(std::string_view text) {
  uint32_t c = 0xFFFFFFFFu;
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  size_t n = text.size();
  const auto& t = kCrcTables;
  for (; n >= 8; n -= 8, p += 8) {
    const uint32_t lo = c ^ (p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
    c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][p[4]] ^
        t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
  }
  for (; n > 0; --n, ++p) c = kCrcTable[(c ^ *p) & 0xFF] ^ (c >> 8);
  return static_cast<int32_t>(~c);
}

std::vector<UserIndexEntry> SortedIndex(std::vector<UserIndexEntry> entries) {
  if (entries.size() > 1) QSRTLNG(entries, 0, static_cast<int>(entries.size()) - 1, IndexBefore);
  // Sorted as signed numbers the negative keys lead; read as unsigned they
  // are the largest, so they go behind the rest in their order.
  auto firstPositive = std::find_if(entries.begin(), entries.end(),
                                    [](const UserIndexEntry& e) { return e.NameCrc >= 0; });
  std::rotate(entries.begin(), firstPositive, entries.end());
  return entries;
}

bool InIndexOrder(const UserIndexEntry& a, const UserIndexEntry& b) {
  auto ua = static_cast<uint32_t>(a.NameCrc), ub = static_cast<uint32_t>(b.NameCrc);
  if (ua != ub) return ua < ub;
  return a.RecordNo > b.RecordNo;
}

std::vector<UserIndexEntry> RekeyIndex(const std::vector<UserIndexEntry>& read, int32_t crc, int16_t record,
                                       int16_t userCount) {
  // The entries' places in file order, sorted by record number (stably, so
  // the first of a number in the file leads its run): the work follows the
  // index, not every record number there could be.
  std::vector<size_t> byNumber;
  byNumber.reserve(read.size());
  for (size_t p = 0; p < read.size(); ++p)
    if (read[p].RecordNo >= 1) byNumber.push_back(p);
  std::stable_sort(byNumber.begin(), byNumber.end(),
                   [&](size_t a, size_t b) { return read[a].RecordNo < read[b].RecordNo; });
  std::vector<bool> first(read.size(), false);
  for (size_t k = 0; k < byNumber.size(); ++k)
    if (k == 0 || read[byNumber[k]].RecordNo != read[byNumber[k - 1]].RecordNo) first[byNumber[k]] = true;

  // Entries go to the sort by record number, as the board's own update
  // hands them over; duplicates and numbers below 1 follow in file order.
  std::vector<UserIndexEntry> byRecord;
  byRecord.reserve(read.size() + 1);
  // The renamed user had no entry when the board could not find him at all.
  bool placed = !(record >= 1 && record <= userCount);
  for (size_t p : byNumber) {
    if (!first[p]) continue;
    UserIndexEntry e = read[p];
    if (!placed && e.RecordNo >= record) {
      if (e.RecordNo > record) byRecord.push_back(UserIndexEntry{crc, record});
      placed = true;
    }
    if (e.RecordNo == record) e.NameCrc = crc;
    byRecord.push_back(e);
  }
  if (!placed) byRecord.push_back(UserIndexEntry{crc, record});
  for (size_t p = 0; p < read.size(); ++p)
    if (!first[p]) byRecord.push_back(read[p]);
  return byRecord;
}

int32_t NameKey(const UserRecord& rec) {
  // Cased in a copy on the stack: every pass over the users keys each name.
  char name[fields::Name.size];
  const std::string_view text = rec.FieldView(fields::Name);
  text.copy(name, sizeof name);
  NAMECAS2InPlace(std::span(name, text.size()));
  return CRC32STR(std::string_view(name, text.size()));
}

std::vector<UserIndexEntry> IndexOfUsers(const UserFile& users, int64_t count) {
  std::vector<UserIndexEntry> entries;
  entries.reserve(static_cast<size_t>(count));
  ForEachBatch(users, count, [&](int64_t first, std::span<UserRecord> recs) {
    for (size_t k = 0; k < recs.size(); ++k)
      entries.push_back({NameKey(recs[k]), static_cast<int16_t>(first + static_cast<int64_t>(k))});
  });
  return SortedIndex(std::move(entries));
}

std::vector<UserIndexEntry> DecodeIndex(std::string_view bytes) {
  std::vector<UserIndexEntry> entries(bytes.size() / kIndexEntrySize);
  for (size_t k = 0; k < entries.size(); ++k)
    entries[k] = DecodeEntry(reinterpret_cast<const uint8_t*>(bytes.data()) + k * kIndexEntrySize);
  return entries;
}

std::string EncodeIndex(std::span<const UserIndexEntry> entries) {
  std::string out;
  out.reserve(entries.size() * kIndexEntrySize + kIndexEntrySize);
  for (const UserIndexEntry& e : entries) EncodeEntry(e, out);
  return out;
}

std::string RekeyedIndex(const std::string& bytes, int32_t crc, int16_t record, int16_t userCount) {
  std::vector<UserIndexEntry> read = DecodeIndex(bytes);
  std::string out = EncodeIndex(SortedIndex(RekeyIndex(read, crc, record, userCount)));
  // A torn last entry is no entry of ours to judge: it stays at the end.
  out.append(bytes, read.size() * kIndexEntrySize, std::string::npos);
  return out;
}

namespace {

// The rename's one entry: the record and, where the board has one, the
// index.
void JournalRename(int16_t record, const RenamedRecord& renamed, const std::string* indexBefore,
                   const std::string* indexAfter) {
  Journal* journal = ActiveJournal();
  if (!journal) return;
  JournalEntry entry;
  entry.kind = ChangeKind::Rename;
  entry.record = record;
  entry.files.push_back(RecordChange(record, renamed.before, renamed.after));
  if (indexBefore)
    entry.files.push_back(WholeFileChange(BoardFileKind::Index, std::string(kIndexInMain), *indexBefore, *indexAfter));
  journal->Append(std::move(entry));
  journal->CoverNextWrite(record, renamed.after);
}

}  // namespace

void UpdateIndexEntry(std::string_view directory, std::string& name, int16_t record, int16_t userCount,
                      const RenamedRecord* renamed, const platform::FileHooks& hooks) {
  const std::string path = JoinDosPath(directory, "USERS.IDX");

  name = NAMECAS2(name);
  int32_t crc = CRC32STR(name);

  std::optional<std::string> bytes = ReadIndexFile(path);
  if (!bytes) {
    if (renamed) JournalRename(record, *renamed, nullptr, nullptr);
    return;
  }

  std::string out = RekeyedIndex(*bytes, crc, record, userCount);
  if (renamed) JournalRename(record, *renamed, &*bytes, &out);
  platform::ReplaceFile(path, out, hooks);
}

void ReplaceIndexFile(const std::string& path, std::string_view bytes) {
  if (Journal* journal = ActiveJournal()) {
    FileChange probe;
    probe.which = BoardFileKind::Index;
    probe.name = std::string(kIndexInMain);
    const std::string before = journal->files().ReadWholeNow(probe);
    if (before != bytes) {
      JournalEntry entry;
      entry.kind = ChangeKind::Reindex;
      entry.files.push_back(WholeFileChange(BoardFileKind::Index, probe.name, before, bytes));
      journal->Append(std::move(entry));
    }
  }
  platform::ReplaceFile(path, bytes);
}

}  // namespace shared
