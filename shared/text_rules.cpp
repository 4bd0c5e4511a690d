/*
 * Trims and capitalises by byte, without the locale, so bytes above 127 pass unchanged.
 * CommandLineOf joins the arguments and leaves the rest to CommandLineText.
 */
#include "shared/text_rules.h"

namespace shared {

std::string TrimBlanks(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  // A non-blank exists by now, so the second search succeeds too: two blanks, "ab" and a blank
  // give 3 - 2 + 1 = 2 characters.
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string TrimTrailingBlanks(std::string_view text) {
  size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? "" : std::string(text.substr(0, last + 1));
}

unsigned char Capital(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

std::string Capitals(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(Capital(static_cast<unsigned char>(c)));
  return out;
}

std::string CommandLineText(std::string_view text) {
  size_t start = text.find_first_not_of(' ');
  // Text of blanks alone needs its own case, since substr throws when started at npos. Trailing
  // blanks stay.
  return Capitals(start == std::string_view::npos ? std::string_view() : text.substr(start));
}

std::string CommandLineOf(int argc, char** argv, int first) {
  std::string line;
  for (int i = first; i < argc; ++i) {
    if (i > first) line += ' ';
    line += argv[i];
  }
  return CommandLineText(line);
}

}  // namespace shared
