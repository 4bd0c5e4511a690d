#pragma once
// The names of the protocols, for every program that shows a record: the
// editor's screen and boardusers' show. The words of the other coded
// fields are their descriptions' (shared/user_fields).
#include <cstdint>
#include <span>
#include <string>

namespace shared {

// The name of one of the five protocols every board knows, "No Default"
// for 0 and "Undetectable" for any other value.
std::string BuiltInProtocolName(int16_t value);
// The name in an external protocol menu line: from the third character to
// the first comma after it (the rest of the line when there is none).
std::string ProtocolNameInLine(const std::string& line);
// The name of a stored Protocol value from the menu's lines (line 1 first,
// the part in use ends at the first empty line or after 15 lines), else
// the built-in name.
std::string ProtocolNameFromMenu(std::span<const std::string> menuLines, int16_t value);

}  // namespace shared
