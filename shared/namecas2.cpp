#include "shared/namecas2.h"

#include <algorithm>

namespace shared {

namespace {
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

std::string NAMECAS2(std::string_view text) {
  std::string out(text);
  bool prevLetter = false;
  for (char& ch : out) {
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
  if ((EndsWith(out, " Ii") || EndsWith(out, " Iv") || EndsWith(out, " Iii")) &&
      std::count(out.begin(), out.end(), ' ') >= 2) {
    for (size_t i = out.rfind(' ') + 1; i < out.size(); ++i) out[i] = static_cast<char>(out[i] & ~0x20);
  }
  return out;
}

}  // namespace shared
