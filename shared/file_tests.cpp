/*
 * Tests paths for files and directories by their cut name, answering an empty name without asking
 * the platform.
 */
#include "shared/file_tests.h"

#include "platform/dos_path.h"
#include "platform/file_system.h"

namespace shared {

bool FileExists(std::string_view path) {
  CriticalErrorGuard guard;
  std::string name = platform::CutName(path);
  if (name.empty()) return false;
  return platform::CanOpenForReading(name);
}

std::optional<platform::RecordFile> OpenIfFileExists(std::string_view path, size_t recordSize) {
  std::string name = platform::CutName(path);
  // A path changed by the cut is tested under the short name but opened as given, so test and open
  // must stay two steps here.
  if (name != path) {
    if (!FileExists(path)) return std::nullopt;
    return platform::RecordFile(path, recordSize, platform::FileAccess::ReadOnly);
  }
  CriticalErrorGuard guard;
  if (name.empty()) return std::nullopt;
  return platform::RecordFile::OpenForReadingIfThere(name, recordSize);
}

bool DirExists(std::string_view path) {
  CriticalErrorGuard guard;
  std::string name = platform::CutName(path);
  if (name.empty()) return false;
  return platform::IsDirectory(name);
}

}  // namespace shared
