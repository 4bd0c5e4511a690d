#include "shared/record_words.h"

#include <algorithm>

namespace shared {

namespace {
constexpr size_t kMenuLinesInUse = 15;
}  // namespace

std::string BuiltInProtocolName(int16_t value) {
  switch (value) {
    case 88: return "Xmodem";
    case 75: return "Xmodem-1K";
    case 89: return "Ymodem";
    case 71: return "Ymodem-G";
    case 90: return "Zmodem";
    case 0: return "No Default";
    default: return "Undetectable";
  }
}

// A line with no comma after the name has no marked end: its name is the
// rest of the line rather than a failure.
std::string ProtocolNameInLine(const std::string& line) {
  // Without a third character there is no name. In "Q,Fast,x" the comma is found at index 6, so 6
  // - 2 = 4 characters are taken.
  if (line.size() <= 2) return "";
  size_t comma = line.find(',', 2);
  return line.substr(2, comma == std::string::npos ? std::string::npos : comma - 2);
}

std::string ProtocolNameFromMenu(std::span<const std::string> menuLines, int16_t value) {
  size_t inUse = std::min(menuLines.size(), kMenuLinesInUse);
  for (size_t j = 0; j < inUse; ++j) {
    const std::string& line = menuLines[j];
    if (line.empty()) break;
    // The key byte is compared unsigned, so keys from 128 up can match and a negative value
    // matches none.
    if (static_cast<unsigned char>(line[0]) == value) return ProtocolNameInLine(line);
  }
  return BuiltInProtocolName(value);
}

}  // namespace shared
