/*
 * Joins two path parts with one separator; an empty directory also gets the backslash.
 */
#include "shared/board_paths.h"

namespace shared {

std::string JoinDosPath(std::string_view dir, std::string_view rel) {
  std::string path(dir);
  if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += '\\';
  path += rel;
  return path;
}

}  // namespace shared
