/*
 * Reads conference definitions, and reads or rewrites one user's access record, for both kinds of
 * conference through one table of layouts. A conference number becomes a file name and then a
 * path, and the user's number picks the record. ReadAccess returns a copy, SetAccess changes only
 * that copy, and WriteAccess puts the whole record back, so bytes beside the access value survive.
 */
#include "editor/conference_files.h"

#include <cstring>
#include <vector>

#include "editor/config.h"
#include "editor/fatal_error.h"
#include "platform/errors.h"
#include "shared/file_tests.h"
#include "shared/number_format.h"

namespace editor {

namespace {
constexpr ConfFileLayout kFileLayout{"MWORK\\FAREA.DAT", 512, 4, 6, 'F', ".USR", 2, 0};
constexpr ConfFileLayout kMsgLayout{"MWORK\\MCONF.DAT", 100, 10, 12, 'M', ".LMR", 8, 2};

// Low byte first: the bytes 1, 0 give 1, and 255, 255 give -1.
int16_t Int16At(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }
}  // namespace

const ConfFileLayout& LayoutOf(ConfKind kind) { return kind == ConfKind::File ? kFileLayout : kMsgLayout; }

std::string ConfNameText(std::string_view field) {
  size_t nul = field.find('\0');
  return std::string(nul == std::string_view::npos ? field : field.substr(0, nul));
}

ConfDefinitionFile::ConfDefinitionFile(EditorState& st, ConfKind kind)
    : kind_(kind),
      file_(BbsPath(st, LayoutOf(kind).definitionFile), LayoutOf(kind).definitionSize, platform::FileAccess::ReadOnly) {}

int64_t ConfDefinitionFile::Count() const {
  // A partial last record can count: 1300 bytes of 512-byte records make 2.54, so 3.
  return shared::RoundedCount(file_.Length(), LayoutOf(kind_).definitionSize);
}

ConfDefinition ConfDefinitionFile::Read(int64_t k) const {
  const ConfFileLayout& layout = LayoutOf(kind_);
  std::vector<uint8_t> buf(layout.definitionSize);
  file_.Read(k, buf.data());
  ConfDefinition def;
  def.PrivateFlag = Int16At(buf.data() + layout.privateFlagAt);
  // The explicit length keeps bytes after a NUL, where a plain C string would stop.
  def.ConfName.assign(reinterpret_cast<const char*>(buf.data() + layout.confNameAt), kConfNameSize);
  return def;
}

std::optional<std::string> AccessFileName(ConfKind kind, int64_t number) {
  // This limit also keeps the padding below from wrapping: 42 takes 4 - 2 zeros and gives
  // F0042.USR, but five digits would make the unsigned count huge.
  if (number < 0 || number > kHighestAccessNumber) return std::nullopt;
  std::string digits = std::to_string(number);
  const ConfFileLayout& layout = LayoutOf(kind);
  return std::string(1, layout.accessPrefix) + std::string(4 - digits.size(), '0') + digits +
         layout.accessExtension;
}

std::optional<std::string> AccessFilePath(EditorState& st, ConfKind kind, int64_t number) {
  auto name = AccessFileName(kind, number);
  if (!name) return std::nullopt;
  return BbsPath(st, "MWORK\\" + *name);
}

int16_t AccessRecord::Access() const { return Int16At(bytes.data() + LayoutOf(kind).accessAt); }

void AccessRecord::SetAccess(int16_t value) {
  auto v = static_cast<uint16_t>(value);
  int at = LayoutOf(kind).accessAt;
  bytes[at] = static_cast<uint8_t>(v);
  bytes[at + 1] = static_cast<uint8_t>(v >> 8);
}

std::optional<AccessRecord> ReadAccess(EditorState& st, ConfKind kind, int64_t number, int64_t user) {
  auto path = AccessFilePath(st, kind, number);
  if (!path || !shared::FileExists(*path)) return std::nullopt;
  // A list only shows the access: it needs no right to change it.
  platform::RecordFile file(*path, LayoutOf(kind).accessSize, platform::FileAccess::ReadOnly);
  AccessRecord rec;
  rec.kind = kind;
  // The buffer holds 8 bytes, so no layout's accessSize may exceed that.
  file.Read(user, rec.bytes.data());
  return rec;
}

bool WriteAccess(EditorState& st, ConfKind kind, int64_t number, int64_t user, const AccessRecord& rec) {
  auto path = AccessFilePath(st, kind, number);
  // The code below dereferences path, so it relies on FatalError not returning.
  if (!path || !shared::FileExists(*path)) FatalError(st, 101);
  platform::RecordFile file;
  try {
    // Only the open is inside the try: a failed write or flush reaches the caller as an error, not
    // as false. The kind given must match rec.kind, by which SetAccess placed the value.
    file = platform::RecordFile(*path, LayoutOf(kind).accessSize);
  } catch (const platform::RunTimeError& e) {
    if (e.number() != platform::kPermissionDenied) throw;
    return false;
  }
  file.Write(user, rec.bytes.data());
  // A changed access is on the disk before the list shows it, like a user
  // record.
  file.Sync();
  return true;
}

}  // namespace editor
