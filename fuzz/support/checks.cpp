#include "support/checks.h"

#include <cstdio>
#include <cstdlib>

namespace fuzzsupport {

void Fail(std::string_view what) {
  std::fprintf(stderr, "broken invariant: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

void RequireScreenInBounds(const platform::Screen& s) {
  Require(s.row >= 1 && s.row <= platform::kRows, "cursor row outside 1..25");
  Require(s.col >= 1 && s.col <= platform::kCols + 1, "cursor column outside 1..81");
  Require(s.fg >= 0 && s.fg <= 31 && s.bg >= 0 && s.bg <= 7, "current colours out of range");
  Require(s.shapeStart >= 0 && s.shapeStart <= 31 && s.shapeStop >= 0 && s.shapeStop <= 31,
          "cursor shape out of range");
  Require(s.border >= 0 && s.border <= 15, "border colour out of range");
  for (const auto& row : s.cells)
    for (const platform::Cell& c : row) Require(c.fg <= 31 && c.bg <= 7, "cell colour out of range");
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
