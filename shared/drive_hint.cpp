#include "shared/drive_hint.h"

#include "platform/dos_path.h"
#include "shared/quoted_text.h"

namespace shared {

std::vector<std::string> UnmappedDriveLines(std::string_view program, std::string_view dosPath) {
  std::optional<platform::UnmappedDrive> drive = platform::UnmappedDriveOf(dosPath);
  if (!drive) return {};
  const std::string prog(program);
  const std::string letter = std::string(1, drive->letter) + ":";
  return {prog + ": " + EscapedControls(dosPath) + " names drive " + letter + ", and " + drive->variable +
              (drive->empty ? " is empty" : " is not set"),
          prog + ": set " + drive->variable + " to the directory that drive " + letter + " stands for, e.g. " +
              drive->variable + "=/srv/bbs " + prog};
}

}  // namespace shared
