#pragma once
// The board's conference definitions (FAREA.DAT, MCONF.DAT) and the access
// files that say, one small record per user, who may enter a private
// conference. The editor never creates these files and writes only single
// access records; every call opens what it needs and closes it again.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/editor_state.h"
#include "platform/record_file.h"

namespace editor {

enum class ConfKind { File, Msg };

// Where the two kinds differ on disk.
struct ConfFileLayout {
  const char* definitionFile;  // under the main directory
  int definitionSize;          // bytes per definition record
  int privateFlagAt;
  int confNameAt;
  char accessPrefix;
  const char* accessExtension;
  int accessSize;  // bytes per access record
  int accessAt;    // offset of Access within it
};
const ConfFileLayout& LayoutOf(ConfKind kind);

constexpr int kConfNameSize = 41;
// Access file names carry four digits, so higher numbers have none.
constexpr int kHighestAccessNumber = 9999;

struct ConfDefinition {
  int16_t PrivateFlag = 0;
  std::string ConfName;  // all 41 bytes of the field, NUL and what follows included
  bool IsPrivate() const { return PrivateFlag == 1; }
};

// The name as shown: the bytes before the first NUL, all of them when the
// field has none.
std::string ConfNameText(std::string_view field);

// One definition file, open for the life of the object.
class ConfDefinitionFile {
 public:
  // Opens BbsPath(definitionFile) for reading only (nothing writes it); a
  // failure is the open's run-time error.
  ConfDefinitionFile(EditorState& st, ConfKind kind);
  // Length / record size, rounded half to even.
  int64_t Count() const;
  // Record k; the missing part of a trailing partial record reads as zeros.
  ConfDefinition Read(int64_t k) const;

 private:
  ConfKind kind_;
  platform::RecordFile file_;
};

// "F0007.USR" / "M0007.LMR"; nothing for a number above 9999 or below 0.
std::optional<std::string> AccessFileName(ConfKind kind, int64_t number);
// BbsPath("MWORK\" + name), or nothing when the number has no name.
std::optional<std::string> AccessFilePath(EditorState& st, ConfKind kind, int64_t number);

struct AccessRecord {
  ConfKind kind = ConfKind::File;
  std::array<uint8_t, 8> bytes{};  // the first LayoutOf(kind).accessSize are the record
  int16_t Access() const;
  void SetAccess(int16_t value);
};

// The user's record of the conference's access file, or nothing when the
// conference has no access file. A record past the end reads as zeros.
std::optional<AccessRecord> ReadAccess(EditorState& st, ConfKind kind, int64_t number, int64_t user);
// Writes the whole record as the user's record and flushes it to the
// device; past the end the file grows to the end of that record. A missing
// access file is fatal error 101: the editor does not create one. False,
// with nothing written, when the file may only be read (its permissions,
// an immutable file, a read-only mount).
bool WriteAccess(EditorState& st, ConfKind kind, int64_t number, int64_t user, const AccessRecord& rec);

}  // namespace editor
