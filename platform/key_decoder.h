#pragma once
// What a terminal sends for a key, turned into its DOS key. A key
// arrives as one character (in UTF-8) or as an escape sequence in one
// burst: Esc and a character for Alt+key, CSI or SS3 forms for the cursor,
// editing, function and keypad keys, in the dialects of xterm, the Linux
// console, rxvt, tmux and screen. Esc alone is told apart from the start of
// a sequence only by what follows it within a short wait, which the caller
// measures.
#include <cstddef>
#include <string_view>

#include "platform/key_map.h"

namespace platform {

struct DecodedKey {
  // The bytes taken from the front of the input; 0 when they are the start
  // of a longer key and more may still come.
  size_t length = 0;
  // What they mean; no bytes when the sequence is one no table knows (it
  // is dropped whole, never typed as text).
  DosKey key;
};

// Decodes the key at the front of bytes (not empty). morePending: more of
// the terminal's bytes may still arrive within the wait; once it is false,
// whatever stands at the front is decided (length is never 0).
DecodedKey DecodeKey(std::string_view bytes, bool morePending);

}  // namespace platform
