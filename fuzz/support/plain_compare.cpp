#include "support/plain_compare.h"

#include <cstdint>
#include <cstring>

namespace fuzzsupport {

namespace {
uint64_t Word(const char* p) {
  // A copy of a fixed eight bytes is a load, no call.
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}
}  // namespace

bool SameBytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  size_t i = 0;
  // Nearly every comparison finds the bytes the same (a file the input did
  // not change, a screen row a key did not touch): 32 bytes a step, with
  // one test.
  for (; i + 32 <= a.size(); i += 32) {
    uint64_t diff = (Word(x + i) ^ Word(y + i)) | (Word(x + i + 8) ^ Word(y + i + 8)) |
                    (Word(x + i + 16) ^ Word(y + i + 16)) | (Word(x + i + 24) ^ Word(y + i + 24));
    if (diff) return false;
  }
  for (; i + 8 <= a.size(); i += 8)
    if (Word(x + i) != Word(y + i)) return false;
  for (; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

bool PathLess::operator()(std::string_view a, std::string_view b) const {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  size_t i = 0;
  // The board's paths share their first dozen bytes.
  for (; i + 8 <= n; i += 8)
    if (Word(a.data() + i) != Word(b.data() + i)) break;
  for (; i < n; ++i)
    if (a[i] != b[i]) return static_cast<uint8_t>(a[i]) < static_cast<uint8_t>(b[i]);
  return a.size() < b.size();
}

bool SameKey::operator()(const std::string& a, const std::string& b) const { return SameBytes(a, b); }

}  // namespace fuzzsupport
