#pragma once
// The keys as the editor reads them. The DOS key stream gave an extended
// key as NUL and then its scan code, and the screens that read it one
// character at a time (the record screen's prompt, the menus and the
// questions) take it on two reads: the scan code is then owed to whatever
// reads next, which takes it as the character it is, a reader of whole
// keys (the line inputs) too.
#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/dos_key.h"

namespace editor {

// Ctrl+L, the terminal's usual redraw key, is the record screen's
// clear-and-redraw key, character 255, which a DOS keyboard typed as
// Alt+255. The keyboard hands it out as that character to every reader,
// so that a line input takes it as it takes a 255.
inline constexpr uint8_t kCtrlL = 12;
inline constexpr uint8_t kRedrawKey = 255;

class Keyboard {
 public:
  explicit Keyboard(platform::Console& con) : con_(con) {}

  // The next character of the key stream: a character key's own, or an
  // extended key's NUL, its scan code owed to the next read.
  int ReadKeyByte();
  // The next key whole; an owed scan code first, as a character (a scan
  // code of 12 stays 12: it is no Ctrl+L).
  platform::DosKey ReadKey();
  // The console's plain line input on these keys.
  std::string ReadLine(bool masked = false);

  platform::Console& console() { return con_; }

 private:
  platform::Console& con_;
  int owedScan_ = -1;
};

}  // namespace editor
