#include "shared/file_presence.h"

#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/file_system.h"

namespace shared {

namespace {
bool Answer(platform::Presence found, IfRefused refused) {
  if (found == platform::Presence::Refused && refused == IfRefused::Throw)
    throw platform::RunTimeError(platform::kPermissionDenied);
  return found == platform::Presence::There;
}
}  // namespace

bool FileExists(std::string_view path, IfRefused refused) {
  std::string name = platform::CutName(path);
  if (name.empty()) return false;
  return Answer(platform::FindReadableFile(name), refused);
}

std::optional<platform::RecordFile> OpenIfFileExists(std::string_view path, size_t recordSize, IfRefused refused) {
  std::string name = platform::CutName(path);
  if (name != path) {
    if (!FileExists(path, refused)) return std::nullopt;
    return platform::RecordFile(path, recordSize, platform::FileAccess::ReadOnly);
  }
  if (name.empty()) return std::nullopt;
  platform::Presence found;
  auto file = platform::RecordFile::OpenForReadingIfThere(name, recordSize, &found);
  Answer(found, refused);
  return file;
}

bool DirExists(std::string_view path, IfRefused refused) {
  std::string name = platform::CutName(path);
  if (name.empty()) return false;
  return Answer(platform::FindDirectory(name), refused);
}

}  // namespace shared
