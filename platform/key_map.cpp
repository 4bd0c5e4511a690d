#include "platform/key_map.h"

#include <cstring>
#include <iterator>

#include "platform/cp437.h"

namespace platform {
namespace {

DosKey Char(uint8_t c) { return DosKey::Char(c); }
DosKey Scan(uint8_t code) { return code == 0 ? DosKey{} : DosKey::Extended(code); }

// The scan codes of the extended keys, plain and with Shift, Ctrl and Alt,
// as the enhanced DOS keyboard gave them; 0 where it gave none. Shift left
// the grey keys as they were.
struct ScanCodes {
  uint8_t plain, shift, ctrl, alt;
};
constexpr ScanCodes kScanCodes[] = {
    {72, 72, 141, 152},  // Up
    {80, 80, 145, 160},  // Down
    {75, 75, 115, 155},  // Left
    {77, 77, 116, 157},  // Right
    {71, 71, 119, 151},  // Home
    {79, 79, 117, 159},  // End
    {73, 73, 132, 153},  // PageUp
    {81, 81, 118, 161},  // PageDown
    {82, 82, 146, 162},  // Insert
    {83, 83, 147, 163},  // Delete
    {0, 0, 0, 0},        // Backspace: a character
    {0, 0, 0, 0},        // Enter: a character
    {15, 15, 0, 0},      // BackTab (Shift+Tab)
    {59, 84, 94, 104},    {60, 85, 95, 105},  {61, 86, 96, 106},  {62, 87, 97, 107},
    {63, 88, 98, 108},    {64, 89, 99, 109},  {65, 90, 100, 110}, {66, 91, 101, 111},
    {67, 92, 102, 112},   {68, 93, 103, 113},  // F1..F10
    {133, 135, 137, 139},                      // F11
    {134, 136, 138, 140},                      // F12
};
static_assert(std::size(kScanCodes) == static_cast<size_t>(TermKey::F12) + 1);

}  // namespace

DosKey DosKeyFor(TermKey key, Modifier mod) {
  if (key == TermKey::Backspace) return Char(8);
  if (key == TermKey::Enter) return Char(13);
  const ScanCodes& codes = kScanCodes[static_cast<int>(key)];
  switch (mod) {
    case Modifier::None: return Scan(codes.plain);
    case Modifier::Shift: return Scan(codes.shift);
    case Modifier::Ctrl: return Scan(codes.ctrl);
    case Modifier::Alt: return Scan(codes.alt);
  }
  return DosKey{};
}

DosKey DosKeyForChar(char32_t ch) {
  switch (ch) {
    // Terminals send CR for Enter; LF comes from Ctrl+J and pasted text,
    // which mean Enter too.
    case 13:
    case 10: return Char(13);
    case 127:
    case 8: return Char(8);
    default: break;
  }
  if (ch < 128) return Char(static_cast<uint8_t>(ch));
  int b = UnicodeToCp437(ch);
  if (b < 0) return DosKey{};
  return Char(static_cast<uint8_t>(b));
}

DosKey DosKeyForAlt(char32_t ch) {
  // The keyboard's rows, each numbered on from its first key.
  struct Row {
    const char* keys;
    uint8_t first;
  };
  static constexpr Row kRowsOfKeys[] = {
      {"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}, {"1234567890-=", 120}};
  if (ch >= 'A' && ch <= 'Z') ch += 'a' - 'A';
  if (ch == 0 || ch >= 128) return DosKey{};
  for (const auto& row : kRowsOfKeys)
    if (const char* at = std::strchr(row.keys, static_cast<char>(ch)))
      return Scan(static_cast<uint8_t>(row.first + (at - row.keys)));
  return DosKey{};
}

}  // namespace platform
