#include "support/checks.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzzsupport {

void Fail(std::string_view what) {
  std::fprintf(stderr, "broken invariant: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

namespace {
// Looked at for every key, so one pass over the screen's bytes without a
// branch per cell and without the sanitizers' check of every load (the
// bytes are the screen's own array): a colour is in range when it sets no
// bit above the range's own.
static_assert(sizeof(platform::Cell) == 3 && offsetof(platform::Cell, fg) == 1 && offsetof(platform::Cell, bg) == 2);
__attribute__((no_sanitize("address", "undefined"))) bool CellColoursInRange(const platform::Screen& s) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(s.cells.data());
  unsigned fg = 0, bg = 0;
  for (size_t i = 0; i < sizeof s.cells; i += sizeof(platform::Cell)) {
    fg |= bytes[i + 1];
    bg |= bytes[i + 2];
  }
  return (fg & ~31u) == 0 && (bg & ~7u) == 0;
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
