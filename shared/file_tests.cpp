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

bool DirExists(std::string_view path) {
  CriticalErrorGuard guard;
  std::string name = platform::CutName(path);
  if (name.empty()) return false;
  return platform::IsDirectory(name);
}

}  // namespace shared
