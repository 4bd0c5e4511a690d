#include "support/checks.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzzsupport {

void Fail(std::string_view what) {
  std::fprintf(stderr, "broken invariant: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

namespace {
// Looked at for every key, so in words rather than cells, without a branch
// and without the sanitizers' check of every load (the bytes are the
// screen's own array): a colour is in range when it sets no bit above the
// range's own. Eight cells are 24 bytes, three words in which every byte
// has the same place in its cell from one group to the next; a row of 80
// cells is ten groups, so the screen has no bytes left over.
static_assert(sizeof(platform::Cell) == 3 && offsetof(platform::Cell, fg) == 1 && offsetof(platform::Cell, bg) == 2);
constexpr size_t kGroupBytes = 8 * sizeof(platform::Cell);
static_assert(sizeof(platform::Screen{}.cells) % kGroupBytes == 0);
// The words are read from the bytes as the host orders them.
static_assert(std::endian::native == std::endian::little);
// The bits no colour may set, for the three words of a group.
constexpr std::array<uint64_t, 3> kOutOfRangeBits = [] {
  std::array<uint64_t, 3> words{};
  for (size_t i = 0; i < kGroupBytes; ++i) {
    uint64_t bits = i % 3 == 1 ? uint64_t{0xFF & ~31u} : (i % 3 == 2 ? uint64_t{0xFF & ~7u} : 0);
    words[i / 8] |= bits << (8 * (i % 8));
  }
  return words;
}();
__attribute__((no_sanitize("address", "undefined"))) bool CellColoursInRange(const platform::Screen& s) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(s.cells.data());
  uint64_t wrong = 0;
  for (size_t at = 0; at < sizeof s.cells; at += kGroupBytes) {
    uint64_t w[3];
    std::memcpy(w, bytes + at, sizeof w);
    wrong |= (w[0] & kOutOfRangeBits[0]) | (w[1] & kOutOfRangeBits[1]) | (w[2] & kOutOfRangeBits[2]);
  }
  return wrong == 0;
}
}  // namespace

void RequireScreenInBounds(const platform::Screen& s) {
  Require(s.row >= 1 && s.row <= platform::kRows, "cursor row outside 1..25");
  Require(s.col >= 1 && s.col <= platform::kCols + 1, "cursor column outside 1..81");
  Require(s.fg >= 0 && s.fg <= 31 && s.bg >= 0 && s.bg <= 7, "current colours out of range");
  Require(s.shapeStart >= 0 && s.shapeStart <= 31 && s.shapeStop >= 0 && s.shapeStop <= 31,
          "cursor shape out of range");
  Require(s.border >= 0 && s.border <= 15, "border colour out of range");
  Require(CellColoursInRange(s), "cell colour out of range");
}

bool ShowsAt(const platform::Screen& s, int r, int c, std::string_view text) {
  if (c < 1 || c - 1 + text.size() > static_cast<size_t>(platform::kCols)) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (s.at(r, c + static_cast<int>(i)).ch != static_cast<uint8_t>(text[i])) return false;
  return true;
}

std::vector<std::string> SplitParts(const uint8_t* data, size_t size, size_t parts) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> out;
  while (out.size() + 1 < parts) {
    size_t at = in.find(kPartSeparator);
    if (at == std::string_view::npos) break;
    out.emplace_back(in.substr(0, at));
    in.remove_prefix(at + kPartSeparator.size());
  }
  out.emplace_back(in);
  out.resize(parts);
  return out;
}

std::string JoinParts(const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += kPartSeparator;
    out += parts[i];
  }
  return out;
}

}  // namespace fuzzsupport
