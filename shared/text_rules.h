#pragma once
// The text rules both programs apply to what the sysop types and to the
// command line.
#include <string>
#include <string_view>

namespace shared {

// Blanks removed at both ends (only blanks: other bytes belong to the text).
std::string TrimBlanks(std::string_view text);
// Blanks removed at the end.
std::string TrimTrailingBlanks(std::string_view text);
// The letters a to z in capitals; every other byte as it is.
unsigned char Capital(unsigned char c);
std::string Capitals(std::string_view text);
// The command line as the programs take it: leading blanks removed, a to z
// in capitals; from the arguments from argv[first] on, joined by one blank.
std::string CommandLineText(std::string_view text);
std::string CommandLineOf(int argc, char** argv, int first = 1);

}  // namespace shared
