/*
 * Turns a text into one JsonValue by recursive descent. A single position moves forward through
 * the text, the next character chooses the kind of value, and arrays and objects call back into
 * Value for what they hold. The first mismatch throws with the byte position, so a caller gets a
 * whole value or none. End has to follow Value, since Value stops right behind what it read.
 */
#include "support/json_value.h"

#include <charconv>
#include <stdexcept>

namespace testsupport {

namespace {

class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}

  JsonValue Value() {
    Blanks();
    if (Eat('{')) return Object();
    if (Eat('[')) return Array();
    // Only a look ahead: String takes the opening quote itself.
    if (Peek() == '"') return {String()};
    if (Word("null")) return {nullptr};
    if (Word("true")) return {true};
    if (Word("false")) return {false};
    return {Number()};
  }
  void End() {
    Blanks();
    if (i_ != s_.size()) Fail("text after the value");
  }

 private:
  [[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("JSON: " + what + " at byte " + std::to_string(i_));
  }
  // Past the end this gives a zero byte, which matches no character the grammar asks for, so
  // callers need no bounds check of their own.
  char Peek() { return i_ < s_.size() ? s_[i_] : '\0'; }
  bool Eat(char c) {
    if (Peek() != c) return false;
    ++i_;
    return true;
  }
  void Expect(char c) {
    Blanks();
    if (!Eat(c)) Fail(std::string("expected ") + c);
  }
  void Blanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) ++i_;
  }
  bool Word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }
  JsonValue Object() {
    auto obj = std::make_shared<JsonObject>();
    Blanks();
    if (Eat('}')) return {obj};
    do {
      Blanks();
      std::string key = String();
      // A map holds one value per key, so a repeated key would vanish unnoticed if it were not
      // refused here.
      if (obj->count(key)) Fail("key " + key + " twice");
      Expect(':');
      (*obj)[key] = Value();
      Blanks();
    } while (Eat(','));
    Expect('}');
    return {obj};
  }
  JsonValue Array() {
    auto arr = std::make_shared<JsonArray>();
    Blanks();
    if (Eat(']')) return {arr};
    // A comma commits to another value: "[1,]" comes back to Value at the bracket and fails in
    // Number with "no value".
    do {
      arr->push_back(Value());
      Blanks();
    } while (Eat(','));
    Expect(']');
    return {arr};
  }
  int64_t Number() {
    int64_t n = 0;
    auto [end, ec] = std::from_chars(s_.data() + i_, s_.data() + s_.size(), n);
    if (ec != std::errc() || end == s_.data() + i_) Fail("no value");
    i_ = static_cast<size_t>(end - s_.data());
    // from_chars stops at the first character that is no digit, so 1.5 would pass as 1 with ".5"
    // left over.
    if (Peek() == '.' || Peek() == 'e' || Peek() == 'E') Fail("a number that is not whole");
    return n;
  }
  // Four hex digits reach at most 0xFFFF, so three bytes are enough. 0xE9 takes the middle branch:
  // 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
  void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  std::string String() {
    if (!Eat('"')) Fail("expected a string");
    std::string out;
    while (true) {
      if (i_ >= s_.size()) Fail("a string without its end");
      char c = s_[i_++];
      if (c == '"') return out;
      // Where char is signed, UTF-8 bytes from 0x80 up are negative and would count as control
      // characters without the cast.
      if (static_cast<unsigned char>(c) < 32) Fail("a control character in a string");
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      char e = Peek();
      ++i_;
      switch (e) {
        case '"': case '\\': case '/': out.push_back(e); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'u': {
          uint32_t cp = 0;
          auto [end, ec] = std::from_chars(s_.data() + i_, s_.data() + std::min(i_ + 4, s_.size()), cp, 16);
          // Exactly four digits must have been read; with fewer, from_chars stops early and end
          // falls short.
          if (ec != std::errc() || end != s_.data() + i_ + 4) Fail("a bad \\u escape");
          i_ += 4;
          AppendUtf8(out, cp);
          break;
        }
        default: Fail("a bad escape");
      }
    }
  }

  std::string_view s_;
  size_t i_ = 0;
};

}  // namespace

JsonValue ParseJson(std::string_view text) {
  Reader r(text);
  JsonValue v = r.Value();
  r.End();
  return v;
}

}  // namespace testsupport
