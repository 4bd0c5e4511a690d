#include "editor/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/errors.h"
#include "platform/scripted_backend.h"

namespace {

using platform::DosKey;

// The backend's keys, typed as the DOS key stream, then what a run of
// reads gives: 'K' a whole key, 'B' one character of the single-character
// reading, 'L' a line of the line input.
TEST(Keyboard, KeysBytesAndLineInputShareOneStream) {
  struct Case {
    const char* what;
    std::string stream;
    std::string reads;
    std::vector<std::string> want;  // a whole key as its character or "^" + scan
    size_t waits;                   // an owed scan code is no key to wait for
  };
  const std::string nul(1, '\0');
  const Case cases[] = {
      {"characters either way", "ab", "KB", {"a", "b"}, 2},
      {"an extended key whole", nul + "H" + "x", "KK", {"^H", "x"}, 2},
      {"an extended key as two bytes", nul + "H" + "x", "BBB", {nul, "H", "x"}, 2},
      // A single-character reader that took the NUL leaves the scan code
      // to whoever reads next, as the key stream did.
      {"the scan code after a taken NUL", nul + ";" + "z", "BKK", {nul, ";", "z"}, 2},
      {"the scan code to the line input", nul + "H" + "i\r", "BL", {nul, "Hi"}, 3},
      {"a NUL scan code", nul + nul + "q", "BBB", {nul, nul, "q"}, 2},
      // Ctrl+L is character 255 to every reader; a scan code of 12 is no
      // Ctrl+L.
      {"Ctrl+L whole", "\x0c", "K", {"\xff"}, 1},
      {"Ctrl+L as a byte", "\x0c", "B", {"\xff"}, 1},
      {"Ctrl+L in the line input", "\x0c" "a\r", "L", {"\xff" "a"}, 3},
      {"a scan code of 12", nul + "\x0c", "BB", {nul, "\x0c"}, 1},
  };
  for (const Case& c : cases) {
    platform::ScriptedBackend backend;
    backend.Type(c.stream);
    platform::Console con(backend);
    editor::Keyboard keyboard(con);
    std::vector<std::string> got;
    for (char r : c.reads) {
      if (r == 'B') {
        got.push_back(std::string(1, static_cast<char>(keyboard.ReadKeyByte())));
      } else if (r == 'L') {
        got.push_back(keyboard.ReadLine());
      } else {
        DosKey k = keyboard.ReadKey();
        got.push_back(k.extended() ? "^" + std::string(1, static_cast<char>(k.scan()))
                                   : std::string(1, static_cast<char>(k.ch())));
      }
    }
    EXPECT_EQ(got, c.want) << c.what;
    EXPECT_EQ(backend.pendingKeys(), 0u) << c.what;
    EXPECT_EQ(backend.waits().size(), c.waits) << c.what;
  }
}

TEST(Keyboard, ExtendedKeyCutOffByEndOfInputEnds) {
  platform::ScriptedBackend backend;
  backend.Type(std::string(1, '\0'));
  platform::Console con(backend);
  editor::Keyboard keyboard(con);
  EXPECT_THROW(keyboard.ReadKeyByte(), platform::InputEnded);
}

}  // namespace
