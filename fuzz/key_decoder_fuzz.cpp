// Any bytes a terminal may send. Each call takes at least one byte once the
// wait is over and never more than it was given; a key it decides while more
// may come stays decided whatever comes after; what it yields is nothing, a
// character, or NUL and a scan code; and a stream is always used up.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/key_decoder.h"
#include "support/checks.h"
#include "support/sandbox.h"

using namespace fuzzsupport;

namespace {

void RequireDosKey(const platform::DosKey& key) {
  Require(key.count >= 0 && key.count <= 2, "a key of more than two bytes");
  if (key.count == 2) Require(key.bytes[0] == 0 && key.bytes[1] != 0, "two bytes that are no extended key");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  WriteSeedsIfAsked({"\x1bx", "\x1b[1;5D", "\x1bOp\x1b[3~", "\x1b[[A\xc3\xa9", "\x1b\x1b[", "\x1b[7^\x1bO"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  size_t steps = 0;
  while (!bytes.empty()) {
    platform::DecodedKey waiting = platform::DecodeKey(bytes, true);
    platform::DecodedKey decided = platform::DecodeKey(bytes, false);
    Require(decided.length >= 1 && decided.length <= bytes.size(),
            "the wait over, no byte or too many taken");
    Require(waiting.length <= bytes.size(), "more bytes taken than there are");
    RequireDosKey(decided.key);
    if (waiting.length > 0)
      Require(waiting.length == decided.length && waiting.key == decided.key,
              "the end of the wait changed a key");
    // A key decided from its first bytes is the same whatever follows them.
    for (size_t cut = 1; cut < bytes.size() && cut <= 40; ++cut) {
      platform::DecodedKey early = platform::DecodeKey(bytes.substr(0, cut), true);
      Require(early.length == 0 || (early.length == waiting.length && early.key == waiting.key),
              "a key decided before its last byte came");
    }
    bytes.remove_prefix(decided.length);
    Require(++steps <= size, "no progress");
  }
  return 0;
}
