#pragma once
// JSON as boardusers reads it back: an export of its own, for restore.
// Numbers are whole numbers (the export writes no other); a text is UTF-8.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boardusers {

struct JsonValue {
  enum class Kind { Null, Bool, Number, Text, Array, Object } kind = Kind::Null;
  bool flag = false;
  int64_t number = 0;
  std::string text;
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue, std::less<>> members;
  const JsonValue* Member(std::string_view name) const;
};

// The value the whole text holds, or nothing, with where and why in error.
std::optional<JsonValue> ParseJson(std::string_view text, std::string& error);

}  // namespace boardusers
