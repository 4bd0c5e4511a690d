#pragma once
// The board's conference definitions (FAREA.DAT, MCONF.DAT) and the access
// files that say, one small record per user, who may enter a private
// conference. Nothing here creates these files or writes more than single
// access records; every call opens what it needs and closes it again.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_hooks.h"
#include "platform/record_file.h"
#include "shared/board_paths.h"

namespace shared {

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
  // Opens board.File(definitionFile) for reading only (nothing writes it);
  // a failure is the open's run-time error.
  ConfDefinitionFile(const BoardPaths& board, ConfKind kind);
  // The file when FileExists says it is there, else nothing: the test and
  // the open are one open.
  static std::optional<ConfDefinitionFile> OpenIfThere(const BoardPaths& board, ConfKind kind);
  // Length / record size, rounded half to even.
  int64_t Count() const;
  // Records 1 to count in turn to visit(k, definition), a batch of them to
  // a read call; the missing part of a trailing partial record reads as
  // zeros.
  void ForEachDefinition(int64_t count, const std::function<void(int64_t, const ConfDefinition&)>& visit) const;

 private:
  ConfDefinitionFile(ConfKind kind, platform::RecordFile file) : kind_(kind), file_(std::move(file)) {}

  ConfKind kind_;
  platform::RecordFile file_;
};

// "F0007.USR" / "M0007.LMR"; nothing for a number above 9999 or below 0.
std::optional<std::string> AccessFileName(ConfKind kind, int64_t number);
// The conference whose access file has this name, as AccessFileName makes
// it; nothing for another name.
struct AccessFileId {
  ConfKind kind;
  int64_t number;
};
std::optional<AccessFileId> AccessFileOf(std::string_view fileName);
// board.File("MWORK\" + name), or nothing when the number has no name.
std::optional<std::string> AccessFilePath(const BoardPaths& board, ConfKind kind, int64_t number);

struct AccessRecord {
  ConfKind kind = ConfKind::File;
  std::array<uint8_t, 8> bytes{};  // the first LayoutOf(kind).accessSize are the record
  int16_t Access() const;
  void SetAccess(int16_t value);
};

// The user's record of the conference's access file, or nothing when the
// conference has no access file. A record past the end reads as zeros.
std::optional<AccessRecord> ReadAccess(const BoardPaths& board, ConfKind kind, int64_t number, int64_t user);

enum class AccessWrite {
  Written,
  ReadOnly,       // the file may only be read (its permissions, an immutable file, a read-only mount)
  NoAccessFile,   // not created here: the editor's fatal error 101
  ChangedBehind,  // the file no longer holds the record as it was read: another program changed it
};
// Writes the whole record rec as the user's record and flushes it to the
// device, when the file still holds asRead there (the record as the change
// was made from); past the end the file grows to the end of that record.
// Nothing is written unless the answer is Written. The hooks run before
// the flush.
AccessWrite WriteAccess(const BoardPaths& board, ConfKind kind, int64_t number, int64_t user,
                        const AccessRecord& asRead, const AccessRecord& rec,
                        const platform::FileHooks& hooks = {});

}  // namespace shared
