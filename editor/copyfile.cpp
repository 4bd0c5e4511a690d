#include "editor/copyfile.h"

#include "platform/dos_path.h"
#include "platform/file_copy.h"

namespace editor {

namespace {
constexpr int16_t kEmptyName = 2;
}

int16_t CopyFile(std::string_view source, std::string_view target, const platform::FileHooks& hooks) {
  if (source.empty() || target.empty()) return kEmptyName;
  std::string from = platform::CutName(source);
  std::string to = platform::CutName(target);
  // A name that is empty in its buffer (it began with a NUL) names no file.
  if (from.empty() || to.empty()) return kEmptyName;
  return static_cast<int16_t>(platform::CopyFileKeepingTime(from, to, hooks));
}

}  // namespace editor
