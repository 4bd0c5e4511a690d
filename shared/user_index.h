#pragma once
// USERS.IDX: 6-byte entries of a name's CRC-32 and a record number, sorted.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace shared {

struct UserIndexEntry {
  int32_t NameCrc = 0;
  int16_t RecordNo = 0;
};

int32_t CRC32STR(std::string_view text);
// The entries in the index's order: ascending by NameCrc read as unsigned,
// equal keys by RecordNo descending.
std::vector<UserIndexEntry> SortedIndex(std::vector<UserIndexEntry> entries);
// The entries read (in file order) with the first entry of record given the
// key crc, handed over by record number; a record (1..userCount) that had no
// entry gets one. Every entry read is kept, with its own record number.
std::vector<UserIndexEntry> RekeyIndex(const std::vector<UserIndexEntry>& read, int32_t crc, int16_t record,
                                       int16_t userCount);
// Gives record's entry the key of the new name and rewrites the index in
// order; directory holds USERS.IDX (the board's MWORK), userCount is the
// number of records of the user file. name becomes NAMECAS2(name).
void UpdateIndexEntry(std::string_view directory, std::string& name, int16_t record, int16_t userCount);

}  // namespace shared
