#pragma once
// A small JSON reader for the tests of boardusers' output: enough of the
// grammar to read what a script reading the output would read, and strict
// about it, so that output a real reader would refuse fails the test.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace testsupport {

struct JsonValue;
using JsonObject = std::map<std::string, JsonValue>;
using JsonArray = std::vector<JsonValue>;

struct JsonValue {
  // null, true/false, a whole number, a string (UTF-8), an array, an object
  std::variant<std::nullptr_t, bool, int64_t, std::string, std::shared_ptr<JsonArray>, std::shared_ptr<JsonObject>>
      v;
  bool isNull() const { return std::holds_alternative<std::nullptr_t>(v); }
  int64_t number() const { return std::get<int64_t>(v); }
  const std::string& text() const { return std::get<std::string>(v); }
  const JsonArray& array() const { return *std::get<std::shared_ptr<JsonArray>>(v); }
  const JsonObject& object() const { return *std::get<std::shared_ptr<JsonObject>>(v); }
  bool has(const std::string& key) const { return object().count(key) > 0; }
  const JsonValue& operator[](const std::string& key) const { return object().at(key); }
};

// The one value the text holds; throws std::runtime_error, saying where,
// for anything that is not JSON or is followed by more than blanks.
JsonValue ParseJson(std::string_view text);

}  // namespace testsupport
