#pragma once
// USERS.IDX: 6-byte entries of a name's CRC-32 and a record number, sorted.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_hooks.h"

namespace shared {

class UserFile;
class UserRecord;

struct UserIndexEntry {
  int32_t NameCrc = 0;
  int16_t RecordNo = 0;
};

int32_t CRC32STR(std::string_view text);
// The entries in the index's order: ascending by NameCrc read as unsigned,
// equal keys by RecordNo descending.
std::vector<UserIndexEntry> SortedIndex(std::vector<UserIndexEntry> entries);
// True when a stands before b in that order.
bool InIndexOrder(const UserIndexEntry& a, const UserIndexEntry& b);
// The entries read (in file order) with the first entry of record given the
// key crc, handed over by record number; a record (1..userCount) that had no
// entry gets one. Every entry read is kept, with its own record number.
std::vector<UserIndexEntry> RekeyIndex(const std::vector<UserIndexEntry>& read, int32_t crc, int16_t record,
                                       int16_t userCount);
// The key under which the board finds a record: the CRC of its name in the
// board's name case.
int32_t NameKey(const UserRecord& rec);
// The index that records 1 to count of the user file call for: one entry
// per record with its name's key, in the index's order.
std::vector<UserIndexEntry> IndexOfUsers(const UserFile& users, int64_t count);

// The whole entries of an index's bytes, in file order (a torn tail is
// left out), and the bytes of entries.
std::vector<UserIndexEntry> DecodeIndex(std::string_view bytes);
std::string EncodeIndex(std::span<const UserIndexEntry> entries);
inline constexpr int kIndexEntrySize = 6;
// USERS.IDX at path as bytes; nothing when there is none. An index of more
// entries than record numbers can tell apart is run-time error 6.
std::optional<std::string> ReadIndexFile(const std::string& path);

// Gives record's entry the key of the new name and rewrites the index in
// order; directory holds USERS.IDX (the board's MWORK), userCount is the
// number of records of the user file. name becomes NAMECAS2(name). The
// hooks run before the index is written.
// With renamed (the record before and after the rename), the journal's
// entry holds the index and the record together, and the record's write
// that follows makes no entry of its own.
struct RenamedRecord {
  const UserRecord& before;
  const UserRecord& after;
};
void UpdateIndexEntry(std::string_view directory, std::string& name, int16_t record, int16_t userCount,
                      const RenamedRecord* renamed = nullptr, const platform::FileHooks& hooks = {});
// The index's bytes with record's entry given the key crc, in order; a
// torn last entry stays at the end.
std::string RekeyedIndex(const std::string& bytes, int32_t crc, int16_t record, int16_t userCount);
// The whole index at path replaced by bytes (a reindex), journaled.
void ReplaceIndexFile(const std::string& path, std::string_view bytes);
// Where the journal names the index.
inline constexpr std::string_view kIndexInMain = "MWORK\\USERS.IDX";

}  // namespace shared
