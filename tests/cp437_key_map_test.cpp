// The character table of the DOS screen and the terminal's keys in the DOS
// key stream.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "platform/key_map.h"

using platform::DosKey;
using platform::TermKey;

namespace {

// EncodeUtf8 returns how many of the four bytes it used, and the string is built from that count,
// not from a closing NUL.
std::string Utf8(char32_t ch) {
  char bytes[4];
  return std::string(bytes, platform::EncodeUtf8(ch, bytes));
}

}  // namespace

TEST(Cp437, ScreenBytesAsUnicodeAndAscii) {
  // Bytes 1, 24 and 127 are control codes in ASCII but pictures on the DOS screen; 0 and 255 both
  // show as blanks.
  struct Case {
    int byte;
    const char* utf8;
    char ascii;
  } cases[] = {
      {196, "─", '-'}, {225, "ß", 'B'}, {250, "·", '.'}, {179, "│", '|'}, {205, "═", '='}, {218, "┌", '+'},
      {219, "█", '#'}, {176, "░", '#'}, {130, "é", 'e'}, {154, "Ü", 'U'}, {164, "ñ", 'n'}, {156, "£", 'L'},
      {1, "☺", 'o'},   {24, "↑", '^'},  {127, "⌂", '^'}, {65, "A", 'A'},  {126, "~", '~'},  {32, " ", ' '},
      {0, " ", ' '},   {255, " ", ' '}, {254, "■", '#'}, {248, "°", 'o'},
  };
  for (const auto& c : cases) {
    auto b = static_cast<uint8_t>(c.byte);
    EXPECT_EQ(Utf8(platform::Cp437ToUnicode(b)), c.utf8) << "byte " << c.byte;
    EXPECT_EQ(platform::Cp437ToAscii(b), c.ascii) << "byte " << c.byte;
  }
}

TEST(Cp437, EveryByteHasOneCharacterAndPrintableAscii) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int b = 0; b < 256; ++b) {
    char a = platform::Cp437ToAscii(static_cast<uint8_t>(b));
    EXPECT_TRUE(a >= 32 && a < 127) << "byte " << b;
    char32_t u = platform::Cp437ToUnicode(static_cast<uint8_t>(b));
    EXPECT_TRUE(u >= 32 && u != 127) << "byte " << b << " would reach the terminal as a control code";
  }
}

TEST(Cp437, TypedCharactersFindTheirByte) {
  // Every upper-half character comes back to its own byte.
  for (int b = 128; b < 255; ++b)
    EXPECT_EQ(platform::UnicodeToCp437(platform::Cp437ToUnicode(static_cast<uint8_t>(b))), b) << "byte " << b;
  // Byte 255, left out of the loop above, is found from the no-break space. β and the ohm sign
  // U+2126 are look-alikes that share the bytes of ß and Ω. 'A' gives -1 because the lookup covers
  // the upper half only, so a caller must deal with ASCII before it.
  struct Case {
    char32_t ch;
    int byte;
  } cases[] = {
      {U'\u00A0', 255}, {U'β', 225}, {U'\u2126', 234}, {U'€', -1}, {U'中', -1}, {U'\U0001F600', -1}, {U'A', -1},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::UnicodeToCp437(c.ch), c.byte) << "U+" << std::hex << int(c.ch);
}

// One character for each length from one to four bytes. For é, 0xE9 splits into 3 and 0x29, giving
// C0 + 3 = C3 and 80 + 29 = A9.
TEST(Cp437, Utf8Lengths) {
  EXPECT_EQ(Utf8(U'A'), "A");
  EXPECT_EQ(Utf8(U'é'), "\xC3\xA9");
  EXPECT_EQ(Utf8(U'─'), "\xE2\x94\x80");
  EXPECT_EQ(Utf8(U'\U0001F600'), "\xF0\x9F\x98\x80");
}

TEST(KeyMap, TerminalKeysBecomeDosCodes) {
  struct Case {
    TermKey key;
    // A count, then the bytes: an extended key is two, a 0 and its scan code, and a plain key is
    // one. F11 and F12 do not carry on from F10's 68 but have 133 and 134, so the code cannot be
    // reckoned from the key's number.
    DosKey dos;
  } cases[] = {
      {TermKey::Up, {2, {0, 72}}},       {TermKey::Down, {2, {0, 80}}},      {TermKey::Left, {2, {0, 75}}},
      {TermKey::Right, {2, {0, 77}}},    {TermKey::Home, {2, {0, 71}}},      {TermKey::End, {2, {0, 79}}},
      {TermKey::PageUp, {2, {0, 73}}},   {TermKey::PageDown, {2, {0, 81}}},  {TermKey::Insert, {2, {0, 82}}},
      {TermKey::Delete, {2, {0, 83}}},   {TermKey::F1, {2, {0, 59}}},        {TermKey::F2, {2, {0, 60}}},
      {TermKey::F9, {2, {0, 67}}},       {TermKey::F10, {2, {0, 68}}},       {TermKey::F11, {2, {0, 133}}},
      {TermKey::F12, {2, {0, 134}}},     {TermKey::BackTab, {2, {0, 15}}},   {TermKey::Backspace, {1, {8, 0}}},
      {TermKey::Enter, {1, {13, 0}}},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::DosKeyFor(c.key), c.dos) << "key " << static_cast<int>(c.key);
}

TEST(KeyMap, CharactersBecomeDosCodes) {
  // Line feed and carriage return both become Enter (13), and 127 and 8 both become Backspace (8),
  // as terminals differ in what they send. Characters above ASCII arrive as their code page byte,
  // é as 130. One with no byte gives an empty key of count 0, which adds nothing to the key
  // stream.
  struct Case {
    char32_t ch;
    DosKey dos;
  } cases[] = {
      {13, {1, {13, 0}}},   {10, {1, {13, 0}}},   {127, {1, {8, 0}}},    {8, {1, {8, 0}}},   {9, {1, {9, 0}}},
      {27, {1, {27, 0}}},   {12, {1, {12, 0}}},   {'a', {1, {'a', 0}}},  {'}', {1, {'}', 0}}},
      {3, {1, {3, 0}}},     {U'é', {1, {130, 0}}}, {U'ß', {1, {225, 0}}}, {U'½', {1, {171, 0}}},
      {U'€', {}},           {U'中', {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::DosKeyForChar(c.ch), c.dos) << "U+" << std::hex << static_cast<int>(c.ch);
}
