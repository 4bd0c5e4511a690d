#include "platform/key_map.h"

#include "platform/cp437.h"

namespace platform {
namespace {

DosKey Char(uint8_t c) { return DosKey{1, {c, 0}}; }
DosKey Scan(uint8_t code) { return DosKey{2, {0, code}}; }

}  // namespace

DosKey DosKeyFor(TermKey key) {
  switch (key) {
    case TermKey::Up: return Scan(72);
    case TermKey::Down: return Scan(80);
    case TermKey::Left: return Scan(75);
    case TermKey::Right: return Scan(77);
    case TermKey::Home: return Scan(71);
    case TermKey::End: return Scan(79);
    case TermKey::PageUp: return Scan(73);
    case TermKey::PageDown: return Scan(81);
    case TermKey::Insert: return Scan(82);
    case TermKey::Delete: return Scan(83);
    case TermKey::Backspace: return Char(8);
    case TermKey::Enter: return Char(13);
    case TermKey::BackTab: return Scan(15);
    case TermKey::F11: return Scan(133);
    case TermKey::F12: return Scan(134);
    default: break;
  }
  // F1..F10 have consecutive scan codes.
  return Scan(static_cast<uint8_t>(59 + (static_cast<int>(key) - static_cast<int>(TermKey::F1))));
}

DosKey DosKeyForChar(char32_t ch) {
  switch (ch) {
    // Terminals send CR for Enter; LF comes from Ctrl+J and pasted text,
    // which mean Enter too.
    case 13:
    case 10: return Char(13);
    case 127:
    case 8: return Char(8);
    // Ctrl+L is the terminal's usual redraw key; the record screen's
    // redraw is character 255, which a DOS keyboard typed as Alt+255.
    case 12: return Char(255);
    default: break;
  }
  if (ch < 128) return Char(static_cast<uint8_t>(ch));
  int b = UnicodeToCp437(ch);
  if (b < 0) return DosKey{};
  return Char(static_cast<uint8_t>(b));
}

}  // namespace platform
