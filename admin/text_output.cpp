#include "admin/text_output.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <span>

#include "platform/cp437.h"

namespace boardusers {

namespace {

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

// What each byte of a board's text becomes in one form, and whether it
// stands for itself there. Most of a board's texts are plain letters,
// digits and blanks, which every form leaves as they are: a text goes out
// a run of such bytes at a time.
struct Form {
  std::array<std::string, 256> piece;
  std::array<bool, 256> plain{};
  void Set(int b, std::string text) {
    plain[b] = text == std::string(1, static_cast<char>(b));
    piece[b] = std::move(text);
  }
  void Append(std::string& out, std::string_view cp437) const {
    for (size_t i = 0; i < cp437.size();) {
      size_t run = i;
      while (run < cp437.size() && plain[static_cast<unsigned char>(cp437[run])]) ++run;
      out.append(cp437, i, run - i);
      if (run == cp437.size()) break;
      out += piece[static_cast<unsigned char>(cp437[run])];
      i = run + 1;
    }
  }
};

bool CsvQuotes(std::string_view utf8) { return utf8.find_first_of(",\"\r\n") != std::string_view::npos; }

// The forms of the code page's bytes, each made from the byte's UTF-8 by
// the one rule of its form, so that a text in pieces and a text whole are
// written alike: what JSON and CSV change is ASCII, which no byte of a
// longer UTF-8 sequence is.
struct Forms {
  Form utf8, json, csvQuoted;
  std::array<bool, 256> csvQuotes{};  // a CSV field with the byte is quoted
  Forms() {
    for (int b = 0; b < 256; ++b) {
      char32_t ch = b == 255 ? U'\u00A0' : platform::Cp437ToUnicode(static_cast<uint8_t>(b));
      char buf[4];
      const std::string utf8(buf, platform::EncodeUtf8(ch, buf));
      std::string json;
      AppendJsonString(json, utf8);
      std::string quoted;
      for (char c : utf8) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
      this->utf8.Set(b, utf8);
      this->json.Set(b, json.substr(1, json.size() - 2));
      csvQuoted.Set(b, quoted);
      csvQuotes[b] = CsvQuotes(utf8);
    }
  }
};

const Forms& TheForms() {
  static const Forms forms;
  return forms;
}

}  // namespace

void AppendUtf8(std::string& out, std::string_view cp437) { TheForms().utf8.Append(out, cp437); }

std::string Utf8FromCp437(std::string_view cp437) {
  std::string out;
  AppendUtf8(out, cp437);
  return out;
}

std::optional<std::string> Cp437FromUtf8(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    auto cp = platform::DecodeUtf8(utf8, i);
    if (!cp) return std::nullopt;
    auto b = Cp437Byte(*cp);
    if (!b) return std::nullopt;
    out.push_back(static_cast<char>(*b));
  }
  return out;
}

std::string_view CharacterAt(std::string_view utf8, size_t i) {
  return utf8.substr(i, static_cast<size_t>(std::max(platform::Utf8SequenceLength(static_cast<unsigned char>(utf8[i])), 1)));
}

void AppendHex(std::string& out, std::string_view bytes) {
  // Each byte's two digits, moved together; the room for all of them made
  // at once and written through a view of just that room: a user's
  // reserved bytes are many.
  static constexpr auto kPairs = [] {
    std::array<std::array<char, 2>, 256> pairs{};
    constexpr char kDigits[] = "0123456789abcdef";
    for (int b = 0; b < 256; ++b) pairs[b] = {kDigits[b >> 4], kDigits[b & 15]};
    return pairs;
  }();
  const size_t at = out.size();
  out.resize(at + 2 * bytes.size());
  const std::span<char> digits(out.data() + at, 2 * bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i)
    std::memcpy(&digits[2 * i], kPairs[static_cast<unsigned char>(bytes[i])].data(), 2);
}

void AppendNumber(std::string& out, int64_t value) {
  // Most of a user's numbers are flags and levels of one digit.
  if (value >= 0 && value < 10) {
    out.push_back(static_cast<char>('0' + value));
    return;
  }
  char digits[20];  // the sign and the 19 digits of the longest
  out.append(digits, std::to_chars(digits, std::end(digits), value).ptr);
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

void AppendJsonText(std::string& out, std::string_view cp437) {
  out.push_back('"');
  TheForms().json.Append(out, cp437);
  out.push_back('"');
}

void AppendCsvText(std::string& out, std::string_view cp437) {
  const Forms& forms = TheForms();
  if (std::none_of(cp437.begin(), cp437.end(), [&](char c) { return forms.csvQuotes[static_cast<unsigned char>(c)]; })) {
    forms.utf8.Append(out, cp437);
    return;
  }
  out.push_back('"');
  forms.csvQuoted.Append(out, cp437);
  out.push_back('"');
}

}  // namespace boardusers
