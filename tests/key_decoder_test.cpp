// The bytes terminals send for their keys, decoded into the DOS key stream.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/key_decoder.h"

namespace {

// A DOS extended key: NUL and the scan code.
std::string Ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
std::string Chr(int ch) { return std::string(1, static_cast<char>(ch)); }

// The DOS key stream for bytes that arrive in one burst, after which the
// wait for more runs out, as the terminal backend decodes them.
std::string DecodeBurst(std::string_view bytes) {
  std::string dos;
  while (!bytes.empty()) {
    platform::DecodedKey d = platform::DecodeKey(bytes, true);
    if (d.length == 0) d = platform::DecodeKey(bytes, false);
    if (d.length == 0 || d.length > bytes.size()) {
      ADD_FAILURE() << "no progress at " << ::testing::PrintToString(std::string(bytes));
      break;
    }
    dos.append(reinterpret_cast<const char*>(d.key.bytes), static_cast<size_t>(d.key.count));
    bytes.remove_prefix(d.length);
  }
  return dos;
}

}  // namespace

// "\033" is Esc.
TEST(KeyDecoder, EveryFormOfEveryKey) {
  struct Case {
    std::string bytes;
    std::string dos;
  } cases[] = {
      // Alt and a character key: Esc and the character in one burst.
      {"\033q", Ext(16)},   {"\033p", Ext(25)},   {"\033a", Ext(30)},   {"\033l", Ext(38)},
      {"\033z", Ext(44)},   {"\033m", Ext(50)},   {"\033x", Ext(45)},   {"\033X", Ext(45)},
      {"\033S", Ext(31)},   {"\0331", Ext(120)},  {"\0339", Ext(128)},  {"\0330", Ext(129)},
      {"\033-", Ext(130)},  {"\033=", Ext(131)},
      // SS3 alone at the end of a burst is Alt+Shift+O.
      {"\033O", Ext(24)},
      // Esc alone, twice, and before an Alt key.
      {"\033", Chr(27)},    {"\033\033", Chr(27) + Chr(27)},    {"\033\033x", Chr(27) + Ext(45)},
      // Cursor keys in normal and in application mode.
      {"\033[A", Ext(72)},  {"\033[B", Ext(80)},  {"\033[C", Ext(77)},  {"\033[D", Ext(75)},
      {"\033OA", Ext(72)},  {"\033OB", Ext(80)},  {"\033OC", Ext(77)},  {"\033OD", Ext(75)},
      // Home and End as xterm, the Linux console, tmux, screen and rxvt send them.
      {"\033[H", Ext(71)},  {"\033[F", Ext(79)},  {"\033OH", Ext(71)},  {"\033OF", Ext(79)},
      {"\033[1~", Ext(71)}, {"\033[4~", Ext(79)}, {"\033[7~", Ext(71)}, {"\033[8~", Ext(79)},
      {"\033[2~", Ext(82)}, {"\033[3~", Ext(83)}, {"\033[5~", Ext(73)}, {"\033[6~", Ext(81)},
      // Function keys: xterm, VT220 and rxvt, the Linux console.
      {"\033OP", Ext(59)},   {"\033OQ", Ext(60)},   {"\033OR", Ext(61)},   {"\033OS", Ext(62)},
      {"\033[11~", Ext(59)}, {"\033[14~", Ext(62)}, {"\033[[A", Ext(59)},  {"\033[[E", Ext(63)},
      {"\033[15~", Ext(63)}, {"\033[17~", Ext(64)}, {"\033[18~", Ext(65)}, {"\033[19~", Ext(66)},
      {"\033[20~", Ext(67)}, {"\033[21~", Ext(68)}, {"\033[23~", Ext(133)}, {"\033[24~", Ext(134)},
      {"\033[Z", Ext(15)},
      // With Ctrl, Shift and Alt: xterm's parameter, its older forms, rxvt's own.
      {"\033[1;5D", Ext(115)}, {"\033[1;5C", Ext(116)}, {"\033[1;5H", Ext(119)}, {"\033[1;5F", Ext(117)},
      {"\033[5;5~", Ext(132)}, {"\033[6;5~", Ext(118)}, {"\033[5D", Ext(115)},   {"\033O5C", Ext(116)},
      {"\033Od", Ext(115)},    {"\033Oc", Ext(116)},    {"\033[7^", Ext(119)},   {"\033[8^", Ext(117)},
      {"\033[5^", Ext(132)},   {"\033[6^", Ext(118)},   {"\033[1;6D", Ext(115)}, {"\033[1;3D", Ext(155)},
      {"\033[1;7D", Ext(155)}, {"\033[1;2A", Ext(72)},  {"\033[a", Ext(72)},     {"\033[3$", Ext(83)},
      {"\033[1;2P", Ext(84)},  {"\033[15;5~", Ext(98)}, {"\033[24;3~", Ext(140)}, {"\033[1;5A", Ext(141)},
      {"\033[3;5~", Ext(147)},
      // The keypad in application mode types what is printed on its keys.
      {"\033Op", "0"}, {"\033Oq", "1"}, {"\033Ou", "5"}, {"\033Oy", "9"}, {"\033OM", Chr(13)},
      {"\033Ok", "+"}, {"\033Om", "-"}, {"\033Oj", "*"}, {"\033Oo", "/"}, {"\033On", "."},
      // Characters; Backspace either way.
      {"\x7f", Chr(8)}, {"\x08", Chr(8)}, {"\r", Chr(13)}, {"\t", Chr(9)}, {"\xc3\xa9", Chr(130)},
      {"aZ}", "aZ}"},
      // A sequence no table knows goes whole; what follows it is kept.
      {"\033[99~a", "a"},  {"\033[200~b", "b"}, {"\033[?1;2cc", "c"}, {"\033Ozd", "d"},  {"\033[E", ""},
      {"\033[1;2;3A", ""}, {"\033[ @", ""},     {"\033[", ""},        {"\033[1;5", ""},  {"\033[[", ""},
      {"\033[25~", ""},    {"\033,", ""},       {"\033\r", ""},       {"\033\xc3\xa9x", "x"},
      {"\033[1;5\033x", Ext(45)},               {"\033[[\rf", Chr(13) + "f"},
      // UTF-8 that is broken or has no DOS character.
      {"\xe2\x82\xac", ""}, {"\xc3", ""}, {"\xc3" "A", "A"}, {"\xff" "B", "B"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeBurst(c.bytes), c.dos) << ::testing::PrintToString(c.bytes);
}

// The start of a key waits for the rest while it may still come, and is
// decided once the wait is over.
TEST(KeyDecoder, TheStartOfAKeyWaitsOnlyWhileMoreMayCome) {
  struct Case {
    std::string bytes;
    size_t decidedLength;
  } cases[] = {
      {"\033", 1},    {"\033[", 2},   {"\033O", 2},     {"\033[1;", 4},
      {"\033[[", 3},  {"\xe2\x82", 2}, {"\033\xc3", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::DecodeKey(c.bytes, true).length, 0u) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(platform::DecodeKey(c.bytes, false).length, c.decidedLength)
        << ::testing::PrintToString(c.bytes);
  }
  // Noise longer than any key is not waited on, and goes at the same length
  // however much of it has come.
  for (size_t digits : {30, 60}) {
    std::string noise = "\033[" + std::string(digits, '1');
    EXPECT_EQ(platform::DecodeKey(noise, true).length, 32u) << digits;
    EXPECT_EQ(platform::DecodeKey(noise + "~", true).length, 32u) << digits;
  }
}
