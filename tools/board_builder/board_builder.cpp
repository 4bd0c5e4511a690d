/*
 * Turns users, conferences and access values into the bytes of the board's files, returned as
 * strings; writing them to disk is left to the caller. Both conference kinds go through the same
 * code and differ only in their row of the layout table, which gives record sizes and offsets. No
 * state is kept between calls, so they can come in any order.
 */
#include "tools/board_builder/board_builder.h"

#include <algorithm>
#include <cstdio>

#include "shared/user_index.h"

namespace boardbuilder {

using namespace shared::fields;

namespace {
// Values stand in the order of ConferenceLayout's fields. The flag's two bytes end where the name
// begins (4 + 2 = 6, 10 + 2 = 12), so moving one offset without the other makes them overlap or
// leaves a gap.
constexpr ConferenceLayout kFileAreaLayout{kFileAreasFile, 512, 4, 6, 'F', ".USR", 2, 0};
constexpr ConferenceLayout kMsgConfLayout{kMsgConfsFile, 100, 10, 12, 'M', ".LMR", 8, 2};
}  // namespace

const ConferenceLayout& LayoutOf(Kind kind) { return kind == Kind::FileArea ? kFileAreaLayout : kMsgConfLayout; }

void Put16(std::string& bytes, size_t at, int16_t value) {
  auto u = static_cast<uint16_t>(value);
  bytes[at] = static_cast<char>(u & 0xFF);
  bytes[at + 1] = static_cast<char>(u >> 8);
}

void Put32(std::string& bytes, size_t at, int32_t value) {
  auto u = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

shared::UserRecord SampleUser(const std::string& name) {
  shared::UserRecord rec;
  rec.StoreText(Name, name);
  rec.StoreText(Password, "Secret");
  rec.StoreText(Address, "Springfield, Il");
  rec.StoreText(PhoneNumber, "555-123-4567");
  rec.StoreText(BirthDate, "04/12/71");
  rec.StoreText(FirstCallDate, "01/02/93");
  rec.StoreText(LastCall, "06-14-95 14:35");
  rec.Set(SecurityLevel, 20);
  rec.Set(CallCount, 5);
  rec.Set(TimeLeftToday, 60);
  rec.Set(Protocol, 'Z');
  rec.Set(UploadCount, 3);
  rec.Set(DownloadCount, 12);
  rec.Set(KilobytesUploaded, 150);
  rec.Set(KilobytesDownloaded, 2048);
  rec.Set(MessageCount, 42);
  for (auto range : {Reserved124, Reserved139, Reserved151, Reserved189})
    for (int i = 0; i < range.size; ++i) rec.data()[range.offset + i] = static_cast<uint8_t>(0xA0 + i);
  return rec;
}

std::string UserFile(const std::vector<shared::UserRecord>& users) {
  std::string out;
  out.reserve(users.size() * shared::UserRecord::kSize);
  for (const auto& u : users) out.append(reinterpret_cast<const char*>(u.data()), shared::UserRecord::kSize);
  return out;
}

std::string IndexEntry(int32_t crc, int16_t record) {
  std::string e(kIndexEntrySize, '\0');
  Put32(e, 0, crc);
  Put16(e, 4, record);
  return e;
}

std::string IndexFile(const std::vector<std::string>& keyNames) {
  std::vector<shared::UserIndexEntry> entries;
  entries.reserve(keyNames.size());
  // The number is fixed before sorting, so an entry still points at its record after SortedIndex
  // has moved it: keyNames[0] stays record 1 wherever its CRC lands.
  for (size_t i = 0; i < keyNames.size(); ++i)
    entries.push_back({shared::CRC32STR(keyNames[i]), static_cast<int16_t>(i + 1)});
  std::string out;
  out.reserve(entries.size() * kIndexEntrySize);
  for (const auto& e : shared::SortedIndex(std::move(entries))) out += IndexEntry(e.NameCrc, e.RecordNo);
  return out;
}

std::string DefinitionRecord(Kind kind, const Conference& conference) {
  const ConferenceLayout& layout = LayoutOf(kind);
  std::string rec(layout.definitionSize, '\0');
  Put16(rec, layout.flagAt, conference.flag);
  // Both lengths must be equal, or the record would change size and shift those after it. A
  // 50-character name puts 41 bytes over 41; a 5-character one covers 5 and leaves the zeros
  // behind it.
  rec.replace(layout.nameAt, std::min(conference.name.size(), kConfNameSize), conference.name.substr(0, kConfNameSize));
  return rec;
}

std::string DefinitionFile(Kind kind, const std::vector<Conference>& conferences) {
  std::string out;
  out.reserve(conferences.size() * LayoutOf(kind).definitionSize);
  for (const auto& c : conferences) out += DefinitionRecord(kind, c);
  return out;
}

std::string AccessFileName(Kind kind, int number) {
  const ConferenceLayout& layout = LayoutOf(kind);
  char name[32];
  // Four digits are the least, not the most: 12345 gives "F12345.USR".
  std::snprintf(name, sizeof name, "%c%04d%s", layout.accessPrefix, number, layout.accessExtension);
  return name;
}

std::string AccessFilePath(Kind kind, int number) { return "MWORK/" + AccessFileName(kind, number); }

std::string AccessFile(Kind kind, const std::vector<int16_t>& access) {
  const ConferenceLayout& layout = LayoutOf(kind);
  std::string out(access.size() * layout.accessSize, '\0');
  // User n + 1 has the record at n * accessSize. For a message conference the third user's word
  // lands at 2 * 8 + 2 = 18.
  for (size_t n = 0; n < access.size(); ++n) Put16(out, n * layout.accessSize + layout.accessAt, access[n]);
  return out;
}

std::string ConfigFile(const std::string& userFile, const std::string& mainDirectory) {
  return userFile + "\r\n" + mainDirectory + "\r\n";
}

}  // namespace boardbuilder
