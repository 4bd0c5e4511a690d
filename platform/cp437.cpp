/*
 * Translates between code page 437 bytes, Unicode and UTF-8. Outward, a screen byte indexes a
 * table for its Unicode or ASCII form, and a code point can then be written as UTF-8. Inward, a
 * decoded code point is searched for in a reverse table, built and sorted at compile time from the
 * Unicode one plus a few aliases. The functions share only these constant tables, so they may be
 * called in any order.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {
namespace {

// Sixteen characters a line; byte 0 and 255 were blank on the screen.
constexpr char32_t kUnicode[256 + 1] =
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼"
    U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    U" !\"#$%&'()*+,-./"
    U"0123456789:;<=>?"
    U"@ABCDEFGHIJKLMNO"
    U"PQRSTUVWXYZ[\\]^_"
    U"`abcdefghijklmno"
    U"pqrstuvwxyz{|}~⌂"
    U"ÇüéâäàåçêëèïîìÄÅ"
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    U"áíóúñÑªº¿⌐¬½¼¡«»"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩"
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ ";

// Laid out row for row like kUnicode, so an edit must keep each position: byte 196, "─" there, is
// "-" here.
constexpr char kAscii[256 + 1] =
    " oo****ooo**o**o"
    "><|!PS-|^v><L-^v"
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?"
    "@ABCDEFGHIJKLMNO"
    "PQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmno"
    "pqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--//!<>"
    "###|+++++||+++++"
    "++++-+++++++|=++"
    "+++++++++++#####"
    "aBGpSsutFTOd8fen"
    "=+><||/~o..vn2# ";

static_assert(sizeof(kUnicode) / sizeof(kUnicode[0]) == 257);
static_assert(sizeof(kAscii) == 257);

// Typed characters that the code page shows under another Unicode name.
constexpr std::pair<char32_t, uint8_t> kAlias[] = {
    {U'\u00A0', 255},  // no-break space, the code page's last byte
    {U'β', 225},       // the code page's ß doubled as Greek beta
    {U'\u2126', 234},  // ohm sign
    {U'μ', 230},
    {U'∈', 238},
    {U'ϕ', 237},
    {U'∑', 228},
};

// Holds bytes 128 to 254 only, so a typed "☺" (byte 1) finds nothing. Those 127, the aliases and
// one filler fill the array exactly.
struct Reverse {
  std::array<std::pair<char32_t, uint8_t>, 128 + std::size(kAlias)> entries{};
  constexpr Reverse() {
    size_t n = 0;
    for (int b = 128; b < 255; ++b) entries[n++] = {kUnicode[b], static_cast<uint8_t>(b)};
    for (const auto& a : kAlias) entries[n++] = a;
    entries[n++] = {U'\uFFFF', 0};  // filler that no typed key matches
    std::sort(entries.begin(), entries.end());
  }
};
constexpr Reverse kReverse;

}  // namespace

char32_t Cp437ToUnicode(uint8_t b) { return b == 255 ? U' ' : kUnicode[b]; }

char Cp437ToAscii(uint8_t b) { return kAscii[b]; }

int UnicodeToCp437(char32_t ch) {
  if (ch < 128) return -1;
  const auto& e = kReverse.entries;
  // Byte 0 sorts before any real entry of the same character, so the search lands on its first
  // one: U+00E9 gives 130.
  auto it = std::lower_bound(e.begin(), e.end(), std::pair<char32_t, uint8_t>{ch, 0});
  if (it == e.end() || it->first != ch || it->first == U'\uFFFF') return -1;
  return it->second;
}

size_t EncodeUtf8(char32_t ch, char* out) {
  if (ch < 0x80) {
    out[0] = static_cast<char>(ch);
    return 1;
  }
  if (ch < 0x800) {
    out[0] = static_cast<char>(0xC0 | (ch >> 6));
    out[1] = static_cast<char>(0x80 | (ch & 0x3F));
    return 2;
  }
  if (ch < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (ch >> 12));
    out[1] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (ch & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (ch >> 18));
  out[1] = static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (ch & 0x3F));
  return 4;
}

int Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
}

std::optional<char32_t> DecodeUtf8(std::string_view s, size_t& i) {
  auto c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  // A continuation byte has length 0, so more becomes -1 and is refused below.
  int more = Utf8SequenceLength(c) - 1;
  if (more < 0 || c > 0xF4) return std::nullopt;
  // Keeps the lead byte's payload: five bits for one following byte, four for two, three for
  // three. C3 A9 gives 3, then 3 * 64 + 41 = 233.
  char32_t cp = c & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    if (i >= s.size()) return std::nullopt;
    auto d = static_cast<unsigned char>(s[i++]);
    if ((d & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (d & 0x3F);
  }
  return cp;
}

}  // namespace platform
