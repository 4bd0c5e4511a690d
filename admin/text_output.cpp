#include "admin/text_output.h"

#include <algorithm>

#include "admin/text_writer.h"
#include "platform/cp437.h"

namespace boardusers {

namespace {

// The bytes of the UTF-8 sequence a byte begins: 1 to 4, or 0 for a
// byte that only goes on with one.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
}

// The code point at s[i], advancing i; nothing for a malformed sequence.
std::optional<char32_t> NextCodePoint(std::string_view s, size_t& i) {
  auto c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int more = SequenceLength(c) - 1;
  if (more < 0 || c > 0xF4) return std::nullopt;
  char32_t cp = c & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    if (i >= s.size()) return std::nullopt;
    auto d = static_cast<unsigned char>(s[i++]);
    if ((d & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (d & 0x3F);
  }
  return cp;
}

// The byte a character came from, below 128 too (the screen's glyphs for
// the control bytes), for reading back what AppendUtf8 wrote.
std::optional<uint8_t> Cp437Byte(char32_t cp) {
  if (cp < 128) return static_cast<uint8_t>(cp);
  int b = platform::UnicodeToCp437(cp);
  if (b >= 0) return static_cast<uint8_t>(b);
  for (int low = 1; low < 32; ++low)
    if (platform::Cp437ToUnicode(static_cast<uint8_t>(low)) == cp) return static_cast<uint8_t>(low);
  if (platform::Cp437ToUnicode(127) == cp) return 127;
  return std::nullopt;
}

}  // namespace

void AppendUtf8(std::string& out, std::string_view cp437) {
  size_t at = out.size();
  out.resize(at + kMostPerByte * cp437.size());
  out.resize(static_cast<size_t>(PutUtf8(out.data() + at, cp437) - out.data()));
}

std::string Utf8FromCp437(std::string_view cp437) {
  std::string out;
  AppendUtf8(out, cp437);
  return out;
}

std::optional<std::string> Cp437FromUtf8(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    auto cp = NextCodePoint(utf8, i);
    if (!cp) return std::nullopt;
    auto b = Cp437Byte(*cp);
    if (!b) return std::nullopt;
    out.push_back(static_cast<char>(*b));
  }
  return out;
}

std::string_view CharacterAt(std::string_view utf8, size_t i) {
  return utf8.substr(i, static_cast<size_t>(std::max(SequenceLength(static_cast<unsigned char>(utf8[i])), 1)));
}

void AppendHex(std::string& out, std::string_view bytes) {
  size_t at = out.size();
  out.resize(at + 2 * bytes.size());
  PutHex(out.data() + at, bytes);
}

void AppendNumber(std::string& out, int64_t value) {
  char digits[kMostDigits];
  out.append(digits, PutNumber(digits, value));
}

void AppendJsonString(std::string& out, std::string_view utf8) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out.push_back('"');
  for (size_t i = 0; i < utf8.size();) {
    size_t run = i;
    while (run < utf8.size() && utf8[run] != '"' && utf8[run] != '\\' && static_cast<unsigned char>(utf8[run]) >= 32)
      ++run;
    out.append(utf8.data() + i, run - i);
    if (run == utf8.size()) break;
    auto b = static_cast<unsigned char>(utf8[run]);
    if (b == '"' || b == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(b));
    } else {
      out += "\\u00";
      out.push_back(kDigits[b >> 4]);
      out.push_back(kDigits[b & 15]);
    }
    i = run + 1;
  }
  out.push_back('"');
}

void AppendCsvField(std::string& out, std::string_view utf8) {
  if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += utf8;
    return;
  }
  out.push_back('"');
  for (char c : utf8) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

}  // namespace boardusers
