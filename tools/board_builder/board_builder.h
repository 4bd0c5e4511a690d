#pragma once
// The bytes of a board's files, for everything that makes boards: the demo
// board maker, the tests, the fuzz targets and the benchmarks. The layouts
// are stated here from the board's formats, apart from the readers in
// shared/, so that a wrong offset on either side shows as a disagreement
// instead of being shared by the writer and the reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/user_record.h"

namespace boardbuilder {

// Where the files stand below the main directory, in host form.
inline constexpr const char* kConfigFile = "CORBIEL.CFG";  // in the editor's current directory
inline constexpr const char* kUsersFile = "MWORK/USERS.DAT";
inline constexpr const char* kBackupFile = "MWORK/USRS.DAT";
inline constexpr const char* kIndexFile = "MWORK/USERS.IDX";
inline constexpr const char* kFileAreasFile = "MWORK/FAREA.DAT";
inline constexpr const char* kMsgConfsFile = "MWORK/MCONF.DAT";
inline constexpr const char* kMenuFile = "NWORK/EXTPROT.MNU";

enum class Kind { FileArea, MsgConf };

struct ConferenceLayout {
  const char* definitionFile;  // kFileAreasFile, kMsgConfsFile
  size_t definitionSize;       // bytes per definition record
  size_t flagAt;               // PrivateFlag, 16-bit
  size_t nameAt;               // ConfName, kConfNameSize bytes
  char accessPrefix;
  const char* accessExtension;
  size_t accessSize;  // bytes per access record
  size_t accessAt;    // Access within it, 16-bit
};
const ConferenceLayout& LayoutOf(Kind kind);
inline constexpr size_t kConfNameSize = 41;
inline constexpr size_t kIndexEntrySize = 6;

// Little-endian integers into bytes that already reach that far.
void Put16(std::string& bytes, size_t at, int16_t value);
void Put32(std::string& bytes, size_t at, int32_t value);

// A user with a name, a password and plausible counters. The bytes that no
// field covers hold a pattern, so a test sees that they survive.
shared::UserRecord SampleUser(const std::string& name);
// USERS.DAT: the records one after another.
std::string UserFile(const std::vector<shared::UserRecord>& users);

// An index entry: the key as given, then the record number.
std::string IndexEntry(int32_t crc, int16_t record);
// USERS.IDX of these names, record k named keyNames[k - 1]: each keyed by
// CRC32STR of the name as given (a board keys the name-cased name), in the
// index's order.
std::string IndexFile(const std::vector<std::string>& keyNames);

struct Conference {
  int16_t flag;  // only 1 is private
  std::string name;
};
// One definition record: zeros but for the flag and the name, which is cut
// to the field's 41 bytes and ends in a NUL when shorter.
std::string DefinitionRecord(Kind kind, const Conference& conference);
// FAREA.DAT or MCONF.DAT: conference k is record k.
std::string DefinitionFile(Kind kind, const std::vector<Conference>& conferences);
// "F0007.USR", "M0007.LMR".
std::string AccessFileName(Kind kind, int number);
// The same below the main directory: "MWORK/F0007.USR".
std::string AccessFilePath(Kind kind, int number);
// An access file of one record per user, access[n - 1] being user n's; a
// message conference's bytes around the access word are zeros.
std::string AccessFile(Kind kind, const std::vector<int16_t>& access);

// CORBIEL.CFG naming the user file and the main directory, lines ended by
// CR LF as a DOS editor writes them.
std::string ConfigFile(const std::string& userFile, const std::string& mainDirectory);

}  // namespace boardbuilder
