#include "shared/quoted_text.h"

#include "platform/cp437.h"

namespace shared {

namespace {

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

// A character as UTF-8 writes it: not a longer spelling of a smaller one
// (C0 9B for ESC), no surrogate, nothing past U+10FFFF. Anything else is
// bytes a terminal may take its own way.
bool WellFormed(char32_t cp, size_t length) {
  char spelt[4];
  return cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF) && platform::EncodeUtf8(cp, spelt) == length;
}

void AppendByteEscape(std::string& out, unsigned char b) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out.push_back(kDigits[b >> 4]);
  out.push_back(kDigits[b & 15]);
}

// Appends text with its controls escaped, and its quotes and backslashes
// too where escapeQuoting.
void AppendEscaped(std::string& out, std::string_view text, bool escapeQuoting) {
  for (size_t i = 0; i < text.size();) {
    size_t next = i;
    auto cp = platform::DecodeUtf8(text, next);
    if (!cp || !WellFormed(*cp, next - i)) {
      // The first byte alone: what follows may begin a character of its own.
      AppendByteEscape(out, static_cast<unsigned char>(text[i]));
      ++i;
      continue;
    }
    if (*cp == '\t' || *cp == '\n' || *cp == '\r') {
      out += *cp == '\t' ? "\\t" : *cp == '\n' ? "\\n" : "\\r";
    } else if (IsControl(*cp)) {
      for (size_t k = i; k < next; ++k) AppendByteEscape(out, static_cast<unsigned char>(text[k]));
    } else {
      if (escapeQuoting && (*cp == '"' || *cp == '\\')) out.push_back('\\');
      out.append(text.substr(i, next - i));
    }
    i = next;
  }
}

}  // namespace

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  AppendEscaped(out, text, true);
  out.push_back('"');
  return out;
}

std::string QuotedWhereNeeded(std::string_view text) {
  std::string quoted = Quoted(text);
  bool plain = !text.empty() && text.find(' ') == std::string_view::npos && quoted.size() == text.size() + 2;
  return plain ? std::string(text) : quoted;
}

std::string EscapedControls(std::string_view text) {
  std::string out;
  AppendEscaped(out, text, false);
  return out;
}

}  // namespace shared
