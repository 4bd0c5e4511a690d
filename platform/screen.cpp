/*
 * Copies a row's characters without their colours; c1 above c2 gives nothing.
 */
#include "platform/screen.h"

namespace platform {

std::string Screen::Text(int r, int c1, int c2) const {
  std::string out;
  for (int c = c1; c <= c2; ++c) out.push_back(static_cast<char>(at(r, c).ch));
  return out;
}

}  // namespace platform
