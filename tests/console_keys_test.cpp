#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/errors.h"
#include "platform/scripted_backend.h"

namespace {

using platform::DosKey;

// The backend's key stream, then what a run of reads gives: 'K' a whole
// key, 'B' one byte of the single-character reading.
TEST(ConsoleKeys, WholeKeysAndTheByteReadingShareOneStream) {
  struct Case {
    const char* what;
    std::string stream;
    std::string reads;
    std::vector<int> want;  // a whole key as ch or 256 + scan
  };
  const Case cases[] = {
      {"characters either way", "ab", "KB", {'a', 'b'}},
      {"an extended key whole", std::string("\0H", 2) + "x", "KK", {256 + 72, 'x'}},
      {"an extended key as two bytes", std::string("\0H", 2) + "x", "BBB", {0, 72, 'x'}},
      // A single-character reader that took the NUL leaves the scan code
      // to whoever reads next, as the key stream did.
      {"the scan code after a taken NUL", std::string("\0;", 2) + "z", "BKK", {0, ';', 'z'}},
      {"a NUL scan code", std::string("\0\0", 2) + "q", "BBB", {0, 0, 'q'}},
  };
  for (const Case& c : cases) {
    platform::ScriptedBackend backend;
    backend.Type(c.stream);
    platform::Console con(backend);
    std::vector<int> got;
    for (char r : c.reads) {
      if (r == 'B') {
        got.push_back(con.ReadKeyByte());
      } else {
        DosKey k = con.ReadKey();
        got.push_back(k.extended() ? 256 + k.scan() : k.ch());
      }
    }
    EXPECT_EQ(got, c.want) << c.what;
    EXPECT_EQ(backend.pendingKeys(), 0u) << c.what;
  }
}

TEST(ConsoleKeys, AnExtendedKeyCutOffByEndOfInputEndsSession) {
  platform::ScriptedBackend backend;
  backend.TypeChar(0);
  platform::Console con(backend);
  EXPECT_THROW(con.ReadKey(), platform::InputEnded);
}

}  // namespace
