// The last screen as lines of text, and the backend that runs without a
// terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/errors.h"
#include "platform/plain_backend.h"
#include "platform/terminal_text.h"
#include "support/test_support.h"

using platform::ColourMode;
using platform::TextStyle;

namespace {

// A screen drawn as a program draws it, on the scripted backend.
platform::Screen Drawn(void (*draw)(platform::Console&)) {
  // The screen is returned by value, so the caller's copy outlives the rig, which ends with this
  // function.
  testsupport::ConsoleRig rig;
  draw(rig.con);
  return rig.con.screen();
}

// Reads from the start whatever the stream's position was. The flush comes first so that bytes
// still buffered in the stream count towards the length.
std::string Contents(std::FILE* f) {
  std::fflush(f);
  std::fseek(f, 0, SEEK_END);
  long n = std::ftell(f);
  std::string s(static_cast<size_t>(n), '\0');
  std::rewind(f);
  s.resize(std::fread(s.data(), 1, s.size(), f));
  return s;
}

}  // namespace

// Row 2 is four blanks and the text, since it starts in column 5. Row 4 holds only coloured
// blanks, so without colours it becomes an empty line, and rows 6 to 25 give no lines at all.
TEST(ScreenText, PlainRowsUpToTheLastThatShowsAnything) {
  auto s = Drawn([](platform::Console& con) {
    con.Cls();
    con.Locate(2, 5);
    con.Print("Hello", false);
    con.Locate(4, 1);
    con.Color(7, 1);
    con.Print("   ", false);  // blanks on blue: nothing to see in plain text
    con.Locate(5, 78);
    con.Color(15, 0);
    con.Print(std::string("\xc4\xe1\xfa"), false);
  });
  EXPECT_EQ(platform::ScreenText(s, {ColourMode::None, true}), "\n    Hello\n\n\n                                                                             ─ß·\n");
  EXPECT_EQ(platform::ScreenText(s, {ColourMode::None, false}),
            "\n    Hello\n\n\n                                                                             -B.\n");
}

TEST(ScreenText, EmptyScreenWritesNothing) {
  // Even with colours on, a screen nobody drew on gives no colour codes, no reset and no line
  // ends.
  platform::Screen s;
  EXPECT_EQ(platform::ScreenText(s, {ColourMode::Sixteen, true}), "");
}

TEST(ScreenText, ColoursAsTheTerminalNamesThem) {
  struct Case {
    int fg, bg;
    ColourMode mode;
    const char* sgr;
  } cases[] = {
      {1, 0, ColourMode::Sixteen, "\x1b[0;34;40m"},   // DOS blue is the terminal's colour 4
      {4, 0, ColourMode::Sixteen, "\x1b[0;31;40m"},   // DOS red is 1
      {6, 3, ColourMode::Sixteen, "\x1b[0;33;46m"},   // brown is 3, cyan background 6
      {14, 1, ColourMode::Sixteen, "\x1b[0;93;44m"},  // yellow is bright brown
      {8, 0, ColourMode::Sixteen, "\x1b[0;90;40m"},
      {28, 0, ColourMode::Sixteen, "\x1b[0;5;91;40m"},  // blinking light red
      {14, 1, ColourMode::Eight, "\x1b[0;1;33;44m"},    // bright is bold with eight colours
      {28, 0, ColourMode::Eight, "\x1b[0;5;1;31;40m"},
      {7, 0, ColourMode::Eight, "\x1b[0;37;40m"},
  };
  // Colour 28 is 16 for blinking plus 12, light red. 12 is 8 for bright plus DOS red 4, the
  // terminal's 1: with sixteen colours that gives 5 and 91, with eight it gives 5, 1 for bold and
  // 31.
  for (const auto& c : cases) {
    platform::Screen s;
    s.at(1, 1) = platform::Cell{'X', static_cast<uint8_t>(c.fg), static_cast<uint8_t>(c.bg)};
    EXPECT_EQ(platform::ScreenText(s, {c.mode, true}), std::string(c.sgr) + "X\x1b[0m\n")
        << c.fg << " on " << c.bg;
  }
}

TEST(ScreenText, ColouredRowChangesColourOnlyWhereTheCellsDo) {
  auto s = Drawn([](platform::Console& con) {
    con.Cls();
    con.Color(9, 0);
    con.Print("<", false);
    con.Color(15, 0);
    con.Print("S", false);
    con.Color(9, 0);
    con.Print(">ec", false);
    con.Color(0, 2);
    con.Print("  ", false);  // green blanks: they show in colour
  });
  // Each run of equal colours gets one sequence, so the three characters of ">ec" share theirs.
  // The row ends after the green blanks, as the untouched cells behind them show nothing, and the
  // reset comes before the line end.
  EXPECT_EQ(platform::ScreenText(s, {ColourMode::Sixteen, true}),
            "\x1b[0;94;40m<\x1b[0;97;40mS\x1b[0;94;40m>ec\x1b[0;30;42m  \x1b[0m\n");
}

TEST(ScreenText, ANarrowBufferIsNeverOverrun) {
  auto s = Drawn([](platform::Console& con) {
    for (int r = 1; r <= 25; ++r) {
      con.Locate(r, 1);
      // The foreground runs from 16 to 31, so every row blinks and its colour sequence has the
      // same length, 12 bytes.
      con.Color(r % 16 + 16, r % 8);
      con.Print(std::string(80, '\xc4'), false);
    }
  });
  std::string full = platform::ScreenText(s, {ColourMode::Sixteen, true});
  char buf[100];
  std::memset(buf, '#', sizeof buf);
  // The limit is below the buffer's real size, so a byte written past it lands on a '#' and not
  // outside the array. 90 bytes are the 12 of the colour and 26 line characters of three bytes
  // each.
  size_t n = platform::WriteScreenText(s, {ColourMode::Sixteen, true}, buf, 90);
  EXPECT_EQ(n, 90u);
  EXPECT_EQ(std::string(buf, 90), full.substr(0, 90));
  EXPECT_EQ(buf[90], '#');
  // Per row: 80 characters of three bytes in UTF-8, 12 for the colour, 4 for the reset and 1 for
  // the line end, 257 in all.
  EXPECT_EQ(full.size(), 25u * (80 * 3 + 12 + 4 + 1));
}

TEST(PlainBackend, KeysAreTheInputBytesUntilItsEnd) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  ASSERT_TRUE(in && out);
  // NUL and the byte after it are an extended key; a NUL that the end
  // cuts off is none.
  const char input[] = "q5\n\x1b\r\0H\0\n\0";
  std::fwrite(input, 1, sizeof input - 1, in);
  std::rewind(in);
  platform::PlainBackend backend(in, out, true);
  using platform::DosKey;
  EXPECT_EQ(backend.NextKey(), DosKey::Char('q'));
  EXPECT_EQ(backend.NextKey(), DosKey::Char('5'));
  EXPECT_EQ(backend.NextKey(), DosKey::Char(13));  // a line feed is Enter
  EXPECT_EQ(backend.NextKey(), DosKey::Char(27));
  EXPECT_EQ(backend.NextKey(), DosKey::Char(13));
  EXPECT_EQ(backend.NextKey(), DosKey::Extended('H'));
  EXPECT_EQ(backend.NextKey(), DosKey::Extended(13));
  EXPECT_EQ(backend.NextKey(), std::nullopt);
  EXPECT_EQ(backend.NextKey(), std::nullopt);
  std::fclose(in);
  std::fclose(out);
}

TEST(PlainBackend, EndOfInputOnAConsoleThatQuitsOrPressesEnter) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  platform::PlainBackend backend(in, out, true);
  platform::Console quits(backend, platform::EndOfInput::Quit);
  EXPECT_THROW(quits.ReadKey(), platform::InputEnded);
  platform::Console presses(backend, platform::EndOfInput::PressEnter);
  EXPECT_EQ(presses.ReadKey(), platform::DosKey::Char(13));
  std::fclose(in);
  std::fclose(out);
}

TEST(PlainBackend, LeavesTheLastScreenAsPlainLinesOnce) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  platform::PlainBackend backend(in, out, true);
  platform::Console con(backend);
  con.Cls();
  con.Locate(12, 18);
  con.Color(8, 0);
  con.Print("User Record #", false);
  con.Color(14, 1);
  con.Print("5", true);
  con.Finish();
  con.Finish();
  // Eleven empty lines stand for rows 1 to 11, and 17 blanks lead to column 18. The colours leave
  // no trace, and the second Finish adds nothing.
  std::string expected(11, '\n');
  expected += std::string(17, ' ') + "User Record #5\n";
  EXPECT_EQ(Contents(out), expected);
  std::fclose(in);
  std::fclose(out);
}

// A report that waits for a key (the fixer's summary) must reach a log, not
// only the screen the program ends on; the same screen is not written twice.
TEST(PlainBackend, WritesTheScreenAtEachKeyWaitWhenItChanged) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::fputs("ab", in);
  std::rewind(in);
  platform::PlainBackend backend(in, out, true);
  platform::Console con(backend, platform::EndOfInput::PressEnter);
  con.Print("Summary", true);
  con.ReadKey();
  con.ReadKey();
  con.Cls();
  con.Print("Credit", true);
  con.Finish();
  EXPECT_EQ(Contents(out), "Summary\nCredit\n");
  std::fclose(in);
  std::fclose(out);
}

// Keys typed on a terminal while the screen goes elsewhere: the terminal
// must not echo them (a password least of all), and echoes again after.
TEST(PlainBackend, AKeyboardTerminalDoesNotEchoUntilTheEnd) {
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  std::FILE* keyboard = std::fopen(ptsname(master), "r");
  ASSERT_NE(keyboard, nullptr);
  std::FILE* out = std::tmpfile();
  auto echoes = [&] {
    termios modes{};
    EXPECT_EQ(tcgetattr(fileno(keyboard), &modes), 0);
    return (modes.c_lflag & ECHO) != 0;
  };
  ASSERT_TRUE(echoes()) << "a new terminal echoes";
  {
    platform::PlainBackend backend(keyboard, out, true);
    EXPECT_FALSE(echoes());
    ASSERT_EQ(write(master, "s3cret\n", 7), 7);
    platform::Console con(backend);
    EXPECT_EQ(con.ReadLine([&] { return con.ReadKey(); }, true), "s3cret");
    char echoed[64];
    EXPECT_EQ(read(master, echoed, sizeof echoed), -1) << "the terminal showed what was typed";
    con.Finish();
    EXPECT_TRUE(echoes()) << "the echo is not back at the end";
  }
  EXPECT_TRUE(echoes());
  std::fclose(out);
  std::fclose(keyboard);
  close(master);
}
