#include "shared/namecas2.h"

#include <algorithm>

namespace shared {

namespace {
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool EndsWith(std::string_view s, std::string_view tail) {
  // From the last character back: most names differ there at once.
  return s.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), s.rbegin());
}
}  // namespace

void NAMECAS2InPlace(std::span<char> text) {
  bool prevLetter = false;
  for (char& ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (IsLetter(c)) {
      ch = static_cast<char>(prevLetter ? (c | 0x20) : (c & ~0x20));
      prevLetter = true;
    } else {
      prevLetter = false;
    }
  }
  // A roman numeral ends a full name only when there are at least two
  // blanks (first name, surname, numeral); "Smith Ii" alone stays a word.
  const std::string_view out(text.data(), text.size());
  if ((EndsWith(out, " Ii") || EndsWith(out, " Iv") || EndsWith(out, " Iii")) &&
      std::count(out.begin(), out.end(), ' ') >= 2) {
    for (size_t i = out.rfind(' ') + 1; i < out.size(); ++i) text[i] = static_cast<char>(text[i] & ~0x20);
  }
}

std::string NAMECAS2(std::string_view text) {
  std::string out(text);
  NAMECAS2InPlace(out);
  return out;
}

}  // namespace shared
