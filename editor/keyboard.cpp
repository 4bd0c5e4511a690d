/*
 * Turns console keys into single characters, whole keys or lines, with one owed scan code shared
 * by all three reads.
 */
#include "editor/keyboard.h"

#include <utility>

namespace editor {

int Keyboard::ReadKeyByte() {
  platform::DosKey key = ReadKey();
  if (!key.extended()) return key.ch();
  owedScan_ = key.scan();
  return 0;
}

platform::DosKey Keyboard::ReadKey() {
  // The exchange puts -1 back, so a scan code is handed out once.
  if (owedScan_ >= 0) return platform::DosKey::Char(static_cast<uint8_t>(std::exchange(owedScan_, -1)));
  platform::DosKey key = con_.ReadKey();
  if (key == platform::DosKey::Char(kCtrlL)) return platform::DosKey::Char(kRedrawKey);
  return key;
}

std::string Keyboard::ReadLine(bool masked) {
  return con_.ReadLine([this] { return ReadKey(); }, masked);
}

}  // namespace editor
