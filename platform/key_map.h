#pragma once
// Terminal keys turned into DOS keys: a character, or an extended key with
// its scan code.
#include "platform/dos_key.h"

namespace platform {

// The keys a terminal reports apart from the characters it sends.
enum class TermKey {
  Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
  Backspace, Enter, BackTab,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// The shift key that decides a key's DOS code. The DOS keyboard gave Alt
// precedence over Ctrl, and Ctrl over Shift, when several were held.
enum class Modifier { None, Shift, Ctrl, Alt };

// What each key becomes: a DosKey, or none when the key has no DOS code and
// is dropped.
DosKey DosKeyFor(TermKey key, Modifier mod = Modifier::None);
// A character the terminal sent (a Unicode code point).
DosKey DosKeyForChar(char32_t ch);
// Alt held with a character key: the letters and the digit row have
// extended codes, nothing else has.
DosKey DosKeyForAlt(char32_t ch);

}  // namespace platform
