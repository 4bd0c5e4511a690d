/*
 * Turns JSON text into a tree of JsonValue by recursive descent. Whole reads one value and refuses
 * anything but blanks after it; Value chooses by the first byte which method reads on, and Array
 * and Object call Value again for what they hold. The methods share the position at_, which only
 * moves forward, and the reason why_. A method that returns false has set why_, and Whole makes
 * the error message from the two.
 */
#include "admin/json_reader.h"

#include <cstdint>

#include "platform/cp437.h"

namespace boardusers {

// The map's std::less<> lets find take the string_view without making a std::string. The pointer
// leads into this value's own map, so it must not be used after that member or this value is gone.
const JsonValue* JsonValue::Member(std::string_view name) const {
  auto it = members.find(name);
  return it == members.end() ? nullptr : &it->second;
}

namespace {

// Deep enough for an export (three levels); a deeper text is no export.
constexpr int kDeepest = 16;

class Parser {
 public:
  explicit Parser(std::string_view in) : in_(in) {}
  std::optional<JsonValue> Whole(std::string& error) {
    JsonValue v;
    if (Value(v, 0)) {
      Blanks();
      if (at_ == in_.size()) return v;
      why_ = "text after the value";
    }
    // at_ counts from 0 and the message from 1. For "[1 2]" the array stops with at_ at 3, on the
    // 2, and the message begins "byte 4".
    error = "byte " + std::to_string(at_ + 1) + ": " + why_;
    return std::nullopt;
  }

 private:
  void Blanks() {
    while (at_ < in_.size() && (in_[at_] == ' ' || in_[at_] == '\n' || in_[at_] == '\r' || in_[at_] == '\t')) ++at_;
  }
  bool Fail(const char* why) {
    why_ = why;
    return false;
  }
  bool Word(std::string_view w) {
    // substr is cut short at the end of the text, so "tru" compares unequal rather than being read
    // past its end.
    if (in_.substr(at_, w.size()) != w) return Fail("an unknown word");
    at_ += w.size();
    return true;
  }
  bool Hex4(uint32_t& c) {
    if (in_.size() - at_ < 4) return Fail("a short \\u escape");
    c = 0;
    for (int k = 0; k < 4; ++k) {
      const char h = in_[at_++];
      c <<= 4;
      if (h >= '0' && h <= '9') c |= static_cast<uint32_t>(h - '0');
      else if (h >= 'a' && h <= 'f') c |= static_cast<uint32_t>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F') c |= static_cast<uint32_t>(h - 'A' + 10);
      else return Fail("a bad \\u escape");
    }
    return true;
  }
  // Expects at_ on the opening quote and leaves it just past the closing one. The decoded text is
  // appended to out.
  bool Text(std::string& out) {
    ++at_;  // the quote
    while (at_ < in_.size() && in_[at_] != '"') {
      const char ch = in_[at_++];
      // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and
      // would be refused as control characters.
      if (static_cast<unsigned char>(ch) < 0x20) return Fail("a control character in a string");
      if (ch != '\\') {
        out += ch;
        continue;
      }
      // A backslash as the last byte leaves the loop with at_ at the end, so the check below
      // reports an unended string.
      if (at_ == in_.size()) break;
      const char e = in_[at_++];
      switch (e) {
        case '"': case '\\': case '/': out += e; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          uint32_t c;
          if (!Hex4(c)) return false;
          if (c >= 0xD800 && c < 0xDC00 && in_.substr(at_, 2) == "\\u") {
            at_ += 2;
            uint32_t low;
            if (!Hex4(low)) return false;
            if (low < 0xDC00 || low >= 0xE000) return Fail("a lone surrogate");
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
          } else if (c >= 0xD800 && c < 0xE000) {
            return Fail("a lone surrogate");
          }
          char bytes[4];
          out.append(bytes, platform::EncodeUtf8(static_cast<char32_t>(c), bytes));
          break;
        }
        default: return Fail("an unknown escape");
      }
    }
    if (at_ == in_.size()) return Fail("an unended string");
    ++at_;
    return true;
  }
  bool Number(JsonValue& v) {
    v.kind = JsonValue::Kind::Number;
    bool negative = false;
    if (in_[at_] == '-') {
      negative = true;
      ++at_;
    }
    const size_t first = at_;
    uint64_t n = 0;
    // Refused before the digit that would take it past what a field can
    // hold: a number that wrapped round would be written as another.
    constexpr uint64_t kLargest = static_cast<uint64_t>(INT64_MAX);
    while (at_ < in_.size() && in_[at_] >= '0' && in_[at_] <= '9') {
      const auto digit = static_cast<uint64_t>(in_[at_++] - '0');
      // The test is n * 10 + digit <= kLargest, rearranged so that it cannot overflow itself.
      // After 922337203685477580 a 7 is still taken and an 8 is refused. The limit is the same
      // below zero, so INT64_MIN is refused too and the negation further down cannot overflow.
      if (n > (kLargest - digit) / 10) return Fail("a number too large");
      n = n * 10 + digit;
    }
    if (at_ == first) return Fail("a number without digits");
    if (at_ < in_.size() && (in_[at_] == '.' || in_[at_] == 'e' || in_[at_] == 'E')) return Fail("a number that is not whole");
    v.number = negative ? -static_cast<int64_t>(n) : static_cast<int64_t>(n);
    return true;
  }
  bool Value(JsonValue& v, int depth) {
    // The outermost value has depth 0, so a value inside 16 arrays or objects is read and one
    // inside 17 is refused. This also bounds the recursion, and with it the stack a text can use.
    if (depth > kDeepest) return Fail("nested too deep");
    Blanks();
    if (at_ == in_.size()) return Fail("the text ends before a value");
    const char ch = in_[at_];
    if (ch == '"') {
      v.kind = JsonValue::Kind::Text;
      return Text(v.text);
    }
    if (ch == '{') return Object(v, depth);
    if (ch == '[') return Array(v, depth);
    if (ch == 't' || ch == 'f') {
      v.kind = JsonValue::Kind::Bool;
      v.flag = ch == 't';
      return Word(v.flag ? "true" : "false");
    }
    // No kind is set here because each v passed in is newly made and starts as Null.
    if (ch == 'n') return Word("null");
    if (ch == '-' || (ch >= '0' && ch <= '9')) return Number(v);
    return Fail("no value");
  }
  bool Array(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::Array;
    ++at_;
    Blanks();
    if (at_ < in_.size() && in_[at_] == ']') return ++at_, true;
    while (true) {
      // The element is made first and filled in place; reading it adds only to its own items, so
      // the reference from back() stays good. After a comma the loop always wants another value,
      // so "[1,]" is refused.
      v.items.emplace_back();
      if (!Value(v.items.back(), depth + 1)) return false;
      Blanks();
      if (at_ < in_.size() && in_[at_] == ',') {
        ++at_;
        continue;
      }
      if (at_ < in_.size() && in_[at_] == ']') return ++at_, true;
      return Fail("an array without its , or ]");
    }
  }
  bool Object(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::Object;
    ++at_;
    Blanks();
    if (at_ < in_.size() && in_[at_] == '}') return ++at_, true;
    while (true) {
      Blanks();
      if (at_ == in_.size() || in_[at_] != '"') return Fail("an object member without its name");
      std::string name;
      if (!Text(name)) return false;
      Blanks();
      if (at_ == in_.size() || in_[at_] != ':') return Fail("a member without its :");
      ++at_;
      JsonValue member;
      if (!Value(member, depth + 1)) return false;
      // When a name comes twice in one object, the later value replaces the earlier one.
      v.members[name] = std::move(member);
      Blanks();
      if (at_ < in_.size() && in_[at_] == ',') {
        ++at_;
        continue;
      }
      if (at_ < in_.size() && in_[at_] == '}') return ++at_, true;
      return Fail("an object without its , or }");
    }
  }

  std::string_view in_;
  size_t at_ = 0;
  const char* why_ = "";
};

}  // namespace

std::optional<JsonValue> ParseJson(std::string_view text, std::string& error) { return Parser(text).Whole(error); }

}  // namespace boardusers
