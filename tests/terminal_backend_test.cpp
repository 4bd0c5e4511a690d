// The terminal backend rendering into a file as if it were the terminal, and
// reading keys from a file as if they were typed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/console.h"
#include "platform/replace_file.h"
#include "platform/terminal_backend.h"
#include "platform/terminal_text.h"
#include "support/test_support.h"

namespace {

struct TermSetup {
  const char* term = "xterm-256color";
  std::string keys = {};
  int rows = 25;
  int cols = 80;
  double minInterval = 1.0 / 30;
  const char* locale = "C.UTF-8";
  // Keys come through a pipe that stays open, typed by Type(), in place of
  // a file whose end ends the input.
  bool typed = false;
};

struct TermRig {
  explicit TermRig(const TermSetup& setup = {})
      : locale("LC_ALL", setup.locale), in(OpenKeys(setup)), out(std::tmpfile()) {
    platform::TerminalBackend::Options options;
    options.in = in;
    options.out = out;
    options.term = setup.term;
    options.rows = setup.rows;
    options.cols = setup.cols;
    options.minInterval = setup.minInterval;
    backend = std::make_unique<platform::TerminalBackend>(options);
    con = std::make_unique<platform::Console>(*backend);
  }
  ~TermRig() {
    con.reset();
    backend.reset();
    EndTyping();
    std::fclose(in);
    std::fclose(out);
  }
  std::FILE* OpenKeys(const TermSetup& setup) {
    if (setup.typed) {
      int fds[2];
      if (pipe(fds) != 0) return nullptr;
      typing = fds[1];
      return fdopen(fds[0], "r");
    }
    std::FILE* f = std::tmpfile();
    std::fwrite(setup.keys.data(), 1, setup.keys.size(), f);
    std::fflush(f);
    std::rewind(f);
    return f;
  }
  // Bytes that reach the backend together, as a terminal sends one key.
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(typing, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void EndTyping() {
    if (typing >= 0) close(typing);
    typing = -1;
  }
  // What the backend has sent since the last call.
  std::string Sent() {
    std::fflush(out);
    std::fseek(out, 0, SEEK_END);
    long end = std::ftell(out);
    std::string s(static_cast<size_t>(end - mark), '\0');
    std::fseek(out, mark, SEEK_SET);
    s.resize(std::fread(s.data(), 1, s.size(), out));
    std::fseek(out, 0, SEEK_END);
    mark = end;
    return s;
  }

  // What one update sends for texts printed in their colours where the
  // cursor stands, on a terminal already up to date.
  struct Piece {
    int fg, bg;
    const char* text;
  };
  std::string UpdateFor(std::initializer_list<Piece> pieces) {
    backend->Show(con->screen());
    Sent();
    for (const Piece& p : pieces) {
      con->Color(p.fg, p.bg);
      con->Print(p.text, false);
    }
    backend->Show(con->screen());
    return Sent();
  }

  testsupport::ScopedEnv locale;
  int typing = -1;
  std::FILE* in;
  std::FILE* out;
  long mark = 0;
  std::unique_ptr<platform::TerminalBackend> backend;
  std::unique_ptr<platform::Console> con;
};

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

}  // namespace

TEST(TerminalBackend, CellsInTheTerminalsColours) {
  struct Case {
    int fg, bg;
    const char* text;
    const char* sgr;  // what precedes the text
  } cases[] = {
      {1, 0, "Blue", "\x1b[34m\x1b[40m"},      {4, 0, "Red", "\x1b[31m\x1b[40m"},
      {6, 0, "Brown", "\x1b[33m\x1b[40m"},     {3, 5, "Cyan", "\x1b[36m\x1b[45m"},
      {14, 1, "Yellow", "\x1b[93m\x1b[44m"},   {8, 0, "Grey", "\x1b[90m\x1b[40m"},
      {15, 4, "White", "\x1b[97m\x1b[41m"},    {9, 2, "LightBlue", "\x1b[94m\x1b[42m"},
  };
  TermRig rig;
  EXPECT_EQ(rig.backend->colours(), platform::ColourMode::Sixteen);
  for (size_t i = 0; i < std::size(cases); ++i) {
    rig.con->Locate(static_cast<int>(i) + 1, 1);
    rig.con->Color(cases[i].fg, cases[i].bg);
    rig.con->Print(cases[i].text, false);
  }
  rig.con->Locate(20, 1);
  rig.con->Color(28, 0);
  rig.con->Print("Blinking", false);
  rig.backend->Show(rig.con->screen());
  std::string sent = rig.Sent();
  for (const auto& c : cases)
    EXPECT_TRUE(Contains(sent, std::string(c.sgr) + c.text)) << c.text << " in " << c.fg << " on " << c.bg;
  size_t blink = sent.find("Blinking");
  ASSERT_NE(blink, std::string::npos);
  std::string before = sent.substr(sent.rfind("Grey"), blink - sent.rfind("Grey"));
  EXPECT_TRUE(Contains(before, "5m") || Contains(before, ";5;")) << "no blink before the blinking text";
  EXPECT_TRUE(Contains(before, "\x1b[91m")) << "blinking light red is light red";
}

// Dark grey (DOS 8) drawn bold black is black on black on many terminals:
// wherever the terminal shows bright colours it gets bright black, and bold
// is left for those that have nothing better.
TEST(TerminalBackend, BrightColoursByTheirCodesWhereShown) {
  struct Case {
    const char* term;
    platform::ColourMode mode;
    const char* grey;  // what sets the colour of dark grey on black before it
  } cases[] = {
      {"xterm", platform::ColourMode::Sixteen, "\x1b[90m\x1b[40m"},
      {"xterm-256color", platform::ColourMode::Sixteen, "\x1b[90m\x1b[40m"},
      {"screen", platform::ColourMode::Sixteen, "\x1b[90m\x1b[40m"},
      {"tmux-256color", platform::ColourMode::Sixteen, "\x1b[90m\x1b[40m"},
      {"linux", platform::ColourMode::Sixteen, "\x1b[90m\x1b[40m"},
      {"vt100", platform::ColourMode::None, "\x1b[0;1m"},
  };
  for (const auto& c : cases) {
    TermRig rig({.term = c.term, .minInterval = 3600});
    EXPECT_EQ(rig.backend->colours(), c.mode) << c.term;
    EXPECT_EQ(rig.backend->note(), "") << c.term;
    std::string sent = rig.UpdateFor({{8, 0, "Grey"}, {15, 1, "White"}});
    size_t grey = sent.find("Grey");
    ASSERT_NE(grey, std::string::npos) << c.term;
    std::string before = sent.substr(0, grey);
    EXPECT_TRUE(Contains(before, c.grey)) << c.term << ": " << ::testing::PrintToString(before);
    if (c.mode == platform::ColourMode::Sixteen) {
      EXPECT_FALSE(Contains(sent, "1m")) << c.term << " draws bright colours bold: " << ::testing::PrintToString(sent);
      EXPECT_TRUE(Contains(sent, "\x1b[97m\x1b[44mWhite")) << c.term;
    }
  }
}

// A terminal that names no type, an unknown one, or one whose description
// cannot place the cursor still gets the whole screen, as an ANSI terminal.
TEST(TerminalBackend, NoUsableDescriptionDrawsAsAnAnsiTerminal) {
  struct Case {
    const char* term;
    const char* note;
  } cases[] = {
      {"", "TERM is not set: the screen is drawn for an ANSI terminal."},
      {"no-such-terminal", "TERM \"no-such-terminal\" is unknown: the screen is drawn for an ANSI terminal."},
      {"dumb", "TERM \"dumb\" cannot place the cursor: the screen is drawn for an ANSI terminal."},
  };
  const char* given = std::getenv("TERMINFO");
  std::string before = given != nullptr ? given : "(unset)";
  for (const auto& c : cases) {
    TermRig rig({.term = c.term, .minInterval = 3600});
    EXPECT_EQ(rig.backend->note(), c.note);
    EXPECT_EQ(rig.backend->colours(), platform::ColourMode::Sixteen) << c.term;
    rig.backend->Show(rig.con->screen());
    rig.Sent();
    rig.con->Locate(21, 5);
    rig.con->Color(8, 0);
    rig.con->Print("Choose", false);
    rig.backend->Show(rig.con->screen());
    EXPECT_TRUE(Contains(rig.Sent(), "\x1b[21;5H\x1b[90m\x1b[40mChoose")) << c.term;
  }
  const char* after = std::getenv("TERMINFO");
  EXPECT_EQ(after != nullptr ? after : "(unset)", before) << "the private description's directory is left set";
}

TEST(TerminalBackend, EightColoursShowBrightAsBold) {
  TermRig rig({.term = "ansi", .minInterval = 3600});
  EXPECT_EQ(rig.backend->colours(), platform::ColourMode::Eight);
  std::string sent = rig.UpdateFor({{14, 1, "Yellow"}, {0, 0, "Hidden"}});
  EXPECT_TRUE(Contains(sent, ";1m\x1b[33m\x1b[44mYellow")) << "bright yellow is bold brown: " << ::testing::PrintToString(sent);
  // Black on black is drawn black on black, not in the terminal's own colours.
  size_t hidden = sent.find("Hidden");
  ASSERT_NE(hidden, std::string::npos);
  EXPECT_EQ(sent.substr(hidden - 10, 10), "\x1b[30m\x1b[40m");
}

TEST(TerminalBackend, CodePageCharactersInUtf8OrNearestAscii) {
  for (const char* locale : {"C.UTF-8", "C"}) {
    TermRig rig({.locale = locale});
    bool utf8 = std::string(locale) == "C.UTF-8";
    EXPECT_EQ(rig.backend->utf8(), utf8) << locale;
    rig.con->Locate(3, 10);
    rig.con->Print(std::string("[\xc4\xe1\xfa\xb3\x82]"), false);
    rig.backend->Show(rig.con->screen());
    EXPECT_TRUE(Contains(rig.Sent(), utf8 ? "[─ß·│é]" : "[-B.|e]")) << locale;
  }
}

TEST(TerminalBackend, SendsOnlyWhatChanged) {
  TermRig rig({.minInterval = 3600});
  for (int r = 1; r <= 25; ++r) {
    rig.con->Locate(r, 1);
    rig.con->Color(r % 15 + 1, r % 8);
    rig.con->Print(std::string(r == 25 ? 79 : 80, 'x'), false);
  }
  rig.backend->Show(rig.con->screen());
  EXPECT_GT(rig.Sent().size(), 2000u);
  rig.backend->Show(rig.con->screen());
  EXPECT_LE(rig.Sent().size(), 8u) << "an unchanged screen is sent again";
  rig.con->Locate(12, 40);
  rig.con->Color(14, 1);
  rig.con->Print("250  ", false);
  rig.backend->Show(rig.con->screen());
  std::string sent = rig.Sent();
  EXPECT_TRUE(Contains(sent, "250")) << sent;
  EXPECT_LE(sent.size(), 60u) << "a five-cell change costs more than a few dozen bytes: " << ::testing::PrintToString(sent);
}

TEST(TerminalBackend, PrintsBetweenWaitsAreThrottled) {
  TermRig rig({.minInterval = 3600});
  rig.con->Cls();  // the first change is shown at once
  EXPECT_FALSE(rig.Sent().empty());
  for (int i = 1; i <= 1000; ++i) {
    rig.con->Locate(15, 45);
    rig.con->Print(std::to_string(i));
  }
  EXPECT_EQ(rig.Sent(), "");
  rig.backend->Show(rig.con->screen());
  std::string sent = rig.Sent();
  EXPECT_TRUE(Contains(sent, "1000"));
  EXPECT_FALSE(Contains(sent, "999"));
}

// A change made just after an update waits for the next one; it must not
// wait for ever when the program prints nothing more for a while.
TEST(TerminalBackend, HeldChangeGoesOutWhenDueOrBeforeSlowWork) {
  {
    TermRig rig({.minInterval = 3600});
    testsupport::TempDir dir;
    rig.con->Cls();
    rig.Sent();
    rig.con->Locate(21, 22);
    rig.con->Print("Updating", false);
    rig.con->Color(7, 0);
    EXPECT_FALSE(Contains(rig.Sent(), "Updating")) << "sent before its interval was over";
    platform::ReplaceFile(dir.str() + "\\USERS.IDX", "index", rig.con->HooksForFiles());
    EXPECT_TRUE(Contains(rig.Sent(), "Updating")) << "not on the terminal while the file is written";
  }
  TermRig rig({.minInterval = 1});
  rig.con->Cls();
  rig.Sent();
  rig.con->Locate(22, 1);
  rig.con->Print("Counting", false);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_EQ(rig.Sent(), "");
  rig.con->Locate(23, 1);  // the program goes on, its interval over
  EXPECT_TRUE(Contains(rig.Sent(), "Counting"));
  rig.con->Locate(24, 1);
  EXPECT_EQ(rig.Sent(), "") << "nothing changed, nothing to send";
}

// xterm is drawn with a copy of its description made for sixteen colours:
// what only its extended capabilities say (the cursor's style) comes along.
TEST(TerminalBackend, CursorShownHiddenAndItsTwoShapes) {
  for (const char* term : {"xterm-256color", "xterm"}) {
    SCOPED_TRACE(term);
    TermRig rig({.term = term, .minInterval = 3600});
    rig.backend->Show(rig.con->screen());
    rig.Sent();
    struct Step {
      bool visible;
      int start, stop;
      const char* expect;
    } steps[] = {
        {true, 0, 7, "\x1b[2 q"},   // insert: a steady block
        {true, 7, 7, "\x1b[4 q"},   // overwrite: a steady underline
        {false, 7, 7, "\x1b[?25l"},
        {true, 7, 7, "\x1b[?25h"},
    };
    for (const auto& step : steps) {
      rig.con->ShowCursor(step.visible);
      rig.con->CursorShape(step.start, step.stop);
      rig.backend->Show(rig.con->screen());
      std::string sent = rig.Sent();
      EXPECT_TRUE(Contains(sent, step.expect)) << step.visible << " " << step.start << ".." << step.stop;
    }
    rig.con->Locate(21, 30);
    rig.backend->Show(rig.con->screen());
    EXPECT_TRUE(Contains(rig.Sent(), "\x1b[21;30H"));
  }
}

TEST(TerminalBackend, TypedKeysBecomeWholeDosKeys) {
  // The sequences an xterm sends in the keypad mode that curses asks for.
  std::string keys = "\x1bOA" "\x1bOB" "\x1bOD" "\x1bOC" "\x1bOH" "\x1bOF" "\x1b[5~" "\x1b[6~" "\x1b[2~"
                     "\x1b[3~" "\x1bOP" "\x1b[21~" "a\x7f\x08\t\r\x0c" "\xc3\xa9" "\xe2\x82\xac" "\x1bx"
                     "\x1b[99~" "\x1b[1;5D" "\x1b";
  TermRig rig({.keys = keys});
  auto ext = platform::DosKey::Extended;
  auto chr = platform::DosKey::Char;
  platform::DosKey expected[] = {ext(72), ext(80), ext(75), ext(77), ext(71), ext(79), ext(73), ext(81), ext(82),
                                 ext(83), ext(59), ext(68), chr('a'), chr(8), chr(8), chr(9), chr(13), chr(12),
                                 chr(130), /* the euro sign has no DOS code */ ext(45) /* Alt+X */,
                                 /* an unknown key is dropped */ ext(115), chr(27)};
  for (const platform::DosKey& want : expected) EXPECT_EQ(rig.backend->NextKey(), want);
  // The input has ended: every read from now on says so, without waiting.
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(rig.backend->NextKey(), std::nullopt);
  EXPECT_EQ(rig.backend->NextKey(), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// Esc and a letter in one burst are Alt and the letter; Esc followed by
// nothing within the short wait is Esc, and does not wait long.
TEST(TerminalBackend, EscAloneIsToldFromAltByTheWait) {
  TermRig rig({.typed = true});
  std::thread typist([&] {
    rig.Type("\x1b");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    rig.Type("x");
    rig.Type("\x1bs");
    rig.EndTyping();
  });
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(rig.backend->NextKey(), platform::DosKey::Char(27));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250))
      << "Esc waited for the letter";
  EXPECT_EQ(rig.backend->NextKey(), platform::DosKey::Char('x'));
  EXPECT_EQ(rig.backend->NextKey(), platform::DosKey::Extended(31));
  EXPECT_EQ(rig.backend->NextKey(), std::nullopt);
  typist.join();
}

TEST(TerminalBackend, KeysTypedDuringASleepAreKept) {
  TermRig rig({.keys = "k"});
  auto start = std::chrono::steady_clock::now();
  rig.con->Sleep(0.2);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(195));
  EXPECT_EQ(rig.con->ReadKey(), platform::DosKey::Char('k'));
}

TEST(TerminalBackend, ASmallTerminalGetsANoticeAndKeysWait) {
  TermRig rig({.keys = "ab", .rows = 20, .cols = 70});
  rig.con->Print("Record screen", false);
  rig.backend->Show(rig.con->screen());
  std::string sent = rig.Sent();
  EXPECT_TRUE(Contains(sent, "Please enlarge this terminal"));
  EXPECT_TRUE(Contains(sent, "It is now 70 x 20."));
  EXPECT_FALSE(Contains(sent, "Record screen"));
  // Keys typed blind are not acted on.
  EXPECT_EQ(rig.backend->NextKey(), std::nullopt);
}

// While the notice is up only Esc is acted on: it ends the input, as a
// terminal that went away would, and the notice stays when the program ends.
TEST(TerminalBackend, EscAtTheNoticeEndsInputAndLeavesIt) {
  TermRig rig({.rows = 24, .cols = 80, .typed = true});
  rig.con->Print("Record screen", false);
  rig.backend->Show(rig.con->screen());
  EXPECT_TRUE(Contains(rig.Sent(), "It is now 80 x 24."));
  std::atomic<bool> done = false;
  std::thread typist([&] {
    rig.Type("q");
    rig.Type("\x1bx");  // Alt+X is no Esc
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    rig.Type("\x1b");
    // The keyboard stays until the test is done with it, or long enough to
    // tell an Esc that was not acted on.
    for (int i = 0; i < 300 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    rig.EndTyping();
  });
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(rig.backend->NextKey(), std::nullopt);
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(290)) << "a key other than Esc ended the input";
  EXPECT_LT(waited, std::chrono::milliseconds(1500)) << "Esc did not end the input";
  // The terminal is still there, but no key is read any more.
  rig.Type("a");
  EXPECT_EQ(rig.backend->NextKey(), std::nullopt);
  done = true;
  typist.join();
  rig.con->Cls();
  rig.con->Finish();
  std::string sent = rig.Sent();
  std::string notice =
      "Please enlarge this terminal\nto at least 80 x 25.\n"
      "It is now 80 x 24.\nKeys are ignored until then.\n";
  ASSERT_GE(sent.size(), notice.size());
  EXPECT_EQ(sent.substr(sent.size() - notice.size()), notice);
}

TEST(TerminalBackend, LastScreenStaysAfterTerminalIsRestored) {
  TermRig rig;
  rig.con->Cls();
  rig.con->Locate(12, 18);
  rig.con->Color(8, 0);
  rig.con->Print("User Record #", false);
  rig.con->Color(14, 1);
  rig.con->Print("12", true);
  rig.con->Bell();
  EXPECT_TRUE(Contains(rig.Sent(), "\a"));
  rig.con->Finish();
  std::string sent = rig.Sent();
  std::string text = platform::ScreenText(rig.con->screen(), {platform::ColourMode::Sixteen, true});
  size_t restored = sent.find("\x1b[?1049l");  // back to the shell's own screen
  ASSERT_NE(restored, std::string::npos);
  ASSERT_GE(sent.size(), text.size());
  EXPECT_EQ(sent.substr(sent.size() - text.size()), text);
  EXPECT_LT(restored, sent.size() - text.size());
  rig.con->Finish();
  // The terminal is the shell's again: nothing more reaches it.
  rig.con->Print("late", false);
  rig.con->Bell();
  rig.con->Sleep(0.01);
  EXPECT_EQ(rig.backend->NextKey(), std::nullopt);
  EXPECT_EQ(rig.Sent(), "") << "the last screen is left once";
}

// Only changed cells go out, but a clear of the screen clears the terminal
// itself: what another program wrote there must not survive Ctrl+L.
TEST(TerminalBackend, ClearingTheScreenClearsTheTerminalWhole) {
  TermRig rig({.minInterval = 3600});
  rig.con->Locate(5, 1);
  rig.con->Print("Record", false);
  rig.backend->Show(rig.con->screen());
  rig.Sent();
  // The same screen again: nothing to send.
  rig.backend->Show(rig.con->screen());
  EXPECT_FALSE(Contains(rig.Sent(), "Record"));
  // Cleared and drawn the same: the terminal is cleared and the text sent.
  rig.con->Cls();
  rig.con->Locate(5, 1);
  rig.con->Print("Record", false);
  rig.backend->Show(rig.con->screen());
  std::string sent = rig.Sent();
  EXPECT_TRUE(Contains(sent, "\x1b[H\x1b[2J")) << "no clear of the terminal";
  EXPECT_TRUE(Contains(sent, "Record"));
}
