#include "editor/user_index.h"

#include <algorithm>
#include <array>
#include <optional>

#include "editor/namecas2.h"
#include "editor/qsrtlng.h"
#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/record_file.h"
#include "shared/number_format.h"

namespace editor {

namespace {

constexpr int kEntrySize = 6;

// The CRC-32 table of zlib, PNG and ZIP (reflected polynomial 0xEDB88320),
// built once at compile time.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    t[i] = c;
  }
  return t;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

UserIndexEntry DecodeEntry(const uint8_t* p) {
  UserIndexEntry e;
  e.NameCrc = static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                                   uint32_t{p[3]} << 24);
  e.RecordNo = static_cast<int16_t>(p[4] | p[5] << 8);
  return e;
}

void EncodeEntry(const UserIndexEntry& e, std::string& out) {
  auto crc = static_cast<uint32_t>(e.NameCrc);
  auto rec = static_cast<uint16_t>(e.RecordNo);
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>(crc >> (8 * k)));
  out.push_back(static_cast<char>(rec));
  out.push_back(static_cast<char>(rec >> 8));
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

// The whole file as bytes, or nothing when there is no index to keep.
std::optional<std::string> ReadIndexFile(const std::string& path) {
  using platform::FileAccess;
  platform::RecordFile probe;
  try {
    // Read only: the new index is written by ReplaceFile, not through this.
    probe = platform::RecordFile(path, kEntrySize, FileAccess::ReadOnly);
  } catch (const platform::RunTimeError& e) {
    // A board without an index gets none from us: creating one here would
    // hold a single entry and send the board's look-ups astray.
    if (e.number() == 53) return std::nullopt;
    throw;
  }
  int64_t length = probe.Length();
  // The count is a 16-bit number, as the start-up's counts are.
  if (shared::RoundedCount(length, kEntrySize) > kMostEntries) throw platform::RunTimeError(6);
  std::string bytes(static_cast<size_t>(length), '\0');
  if (length > 0) {
    platform::RecordFile whole(path, static_cast<size_t>(length), FileAccess::ReadOnly);
    whole.Read(1, reinterpret_cast<uint8_t*>(bytes.data()));
  }
  return bytes;
}

}  // namespace

int32_t CRC32STR(std::string_view text) {
  uint32_t c = 0xFFFFFFFFu;
  for (char ch : text) c = kCrcTable[(c ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (c >> 8);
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

std::vector<UserIndexEntry> RekeyIndex(const std::vector<UserIndexEntry>& read, int32_t crc, int16_t record,
                                       int16_t userCount) {
  // The first entry (in file order) of each record number, found through a
  // table by record number: one pass instead of a search per record.
  constexpr int kNone = -1;
  std::vector<int> firstOf(32768, kNone);
  std::vector<int> extra;  // duplicates and numbers below 1, in file order
  for (size_t p = 0; p < read.size(); ++p) {
    int r = read[p].RecordNo;
    if (r >= 1 && firstOf[r] == kNone)
      firstOf[r] = static_cast<int>(p);
    else
      extra.push_back(static_cast<int>(p));
  }

  // Entries go to the sort by record number, as the board's own update
  // hands them over; what belongs to no record 1..32767 once follows.
  std::vector<UserIndexEntry> byRecord;
  byRecord.reserve(read.size() + 1);
  for (int r = 1; r <= 32767; ++r) {
    if (firstOf[r] != kNone) {
      UserIndexEntry e = read[firstOf[r]];
      if (r == record) e.NameCrc = crc;
      byRecord.push_back(e);
    } else if (r == record && r <= userCount) {
      // The renamed user had no entry: the board could not find him at all.
      byRecord.push_back(UserIndexEntry{crc, record});
    }
  }
  for (int p : extra) byRecord.push_back(read[p]);
  return byRecord;
}

void UpdateIndexEntry(EditorState& st, std::string_view directory, std::string& name, int16_t record) {
  std::string path(directory);
  // A main directory given with "/" already ends in a separator, as BbsPath
  // allows.
  if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += '\\';
  path += "USERS.IDX";

  name = NAMECAS2(name);
  int32_t crc = CRC32STR(name);

  std::optional<std::string> bytes = ReadIndexFile(path);
  if (!bytes) return;

  size_t n = bytes->size() / kEntrySize;
  std::vector<UserIndexEntry> read(n);
  for (size_t k = 0; k < n; ++k) read[k] = DecodeEntry(reinterpret_cast<const uint8_t*>(bytes->data()) + k * kEntrySize);

  std::vector<UserIndexEntry> sorted = SortedIndex(RekeyIndex(read, crc, record, st.UserCount));

  std::string out;
  out.reserve(bytes->size() + kEntrySize);
  for (const UserIndexEntry& e : sorted) EncodeEntry(e, out);
  // A torn last entry is no entry of ours to judge: it stays at the end.
  out.append(*bytes, n * kEntrySize, std::string::npos);
  platform::ReplaceFile(path, out);
}

}  // namespace editor
