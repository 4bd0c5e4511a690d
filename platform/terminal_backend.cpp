#include "platform/terminal_backend.h"

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>
#include <wchar.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ansi_terminal.h"
#include "platform/cp437.h"
#include "platform/ending_signals.h"
#include "platform/key_decoder.h"
#include "platform/terminal_clock.h"
#include "platform/terminfo_entry.h"

// curses.h defines these as macros; they clash with nothing of ours but are
// not wanted beyond this point.
#undef timeout

namespace platform {
namespace {

constexpr int kEscapeDelayMs = 25;

// What a signal handler needs to give the terminal back: everything is
// prepared beforehand, because a handler may only write and set modes.
struct SignalRestore {
  int outFd = -1;
  int inFd = -1;
  bool haveModes = false;
  termios modes{};
  char sequence[512]{};
  volatile size_t sequenceLength = 0;
  bool leaveFinalScreen = false;
  TextStyle style;
  const Screen* volatile latest = nullptr;
};
SignalRestore* volatile g_signalRestore = nullptr;
char g_signalText[kRows * (kCols * 24 + 8)];

extern "C" void RestoreAndEnd(int sig) {
  RunEndingCleanup();
  SignalRestore* r = g_signalRestore;
  if (r != nullptr) {
    ssize_t ignored = write(r->outFd, r->sequence, r->sequenceLength);
    if (r->haveModes) tcsetattr(r->inFd, TCSANOW, &r->modes);
    const Screen* s = r->latest;
    if (r->leaveFinalScreen && s != nullptr) {
      size_t n = WriteScreenText(*s, r->style, g_signalText, sizeof g_signalText);
      ignored = write(r->outFd, g_signalText, n);
    }
    (void)ignored;
  }
  _exit(128 + sig);
}

// A terminfo string without its padding marks ("$<5>"), which only a
// terminal of the 1980s needed.
std::string Capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  std::string out;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

CapabilityOrder CursesOrder() { return {boolnames, numnames, strnames}; }

// The description that setupterm loaded, every capability of it, the
// extended ones (the modified keys, the cursor's style) included.
TerminalDescription LoadedDescription(const std::string& names) {
  TerminalDescription d;
  d.names = names;
  auto flag = [&](const char* name) {
    if (tigetflag(name) > 0) d.flags[name] = true;
  };
  auto number = [&](const char* name) {
    int v = tigetnum(name);
    if (v >= 0) d.numbers[name] = v;
  };
  auto text = [&](const char* name) {
    char* v = tigetstr(name);
    if (v != nullptr && v != reinterpret_cast<char*>(-1)) d.strings[name] = v;
  };
  for (int i = 0; boolnames[i] != nullptr; ++i) flag(boolnames[i]);
  for (int i = 0; numnames[i] != nullptr; ++i) number(numnames[i]);
  for (int i = 0; strnames[i] != nullptr; ++i) text(strnames[i]);
#if NCURSES_XNAMES
  // The names of the extended ones are only in the loaded entry itself:
  // the flags first, then the numbers, then the strings.
  const auto* type = reinterpret_cast<const TERMTYPE*>(cur_term);
  int flags = type->ext_Booleans, numbers = type->ext_Numbers, strings = type->ext_Strings;
  for (int i = 0; i < flags + numbers + strings; ++i) {
    const char* name = type->ext_Names[i];
    if (i < flags)
      flag(name);
    else if (i < flags + numbers)
      number(name);
    else
      text(name);
  }
#endif
  return d;
}

// The description to draw with instead of the terminal's installed one,
// if any: the built-in ANSI one where that is missing or cannot place the
// cursor (with a note why), or a copy in sixteen colours for a terminal
// that shows them though its description names eight.
std::optional<TerminalDescription> DescriptionToUse(const std::string& type, int fd, std::string& note) {
  int err = 0;
  if (type.empty()) {
    note = "TERM is not set";
  } else if (setupterm(type.c_str(), fd, &err) != OK) {
    note = "TERM \"" + type + "\" is unknown";
  } else {
    std::optional<TerminalDescription> own;
    int colours = tigetnum("colors");
    if (Capability("cup").empty())
      note = "TERM \"" + type + "\" cannot place the cursor";
    else if (ShowsBrightColours(type) && colours >= 8 && colours < 16)
      own = LoadedDescription(type + "-16|" + type + " with sixteen colours");
    del_curterm(cur_term);
    if (own) UseSixteenColours(*own);
    if (note.empty()) return own;
  }
  note += ": the screen is drawn for an ANSI terminal.";
  return BuiltinAnsiTerminal();
}

}  // namespace

struct TerminalBackend::Impl {
  Options options;
  std::FILE* in = nullptr;
  std::FILE* out = nullptr;
  SCREEN* screen = nullptr;
  locale_t locale = static_cast<locale_t>(0);
  bool utf8 = false;
  ColourMode colours = ColourMode::None;
  short pairBase = 1;
  std::array<bool, 256> glyphFits{};  // the Unicode character takes one column

  decltype(Screen::cells) shown{};
  bool shownValid = false;
  bool clearWanted = false;
  int cursorShown = -1;  // the curs_set level last set
  int shapeShown = -1;   // 0 underline, 1 block
  bool tooSmall = false;
  double lastRender = -1e9;
  bool held = false;  // a change not yet sent, waiting for its interval
  const Screen* latest = nullptr;

  std::string blockCursor, underlineCursor, resetCursor;
  const std::string* shapeWanted = nullptr;  // to be sent after the next update
  std::deque<DosKey> pending;
  bool lost = false;
  bool closed = false;
  std::string note;  // why the terminal is drawn otherwise than it says

  SignalRestore restore;
  EndingHandlers previous{};

  // Every use of curses runs with the terminal's character set and on this
  // backend's screen; the rest of the program keeps the "C" locale, so that
  // nothing else changes its idea of letters and digits.
  struct Enter {
    explicit Enter(Impl& impl) : old(uselocale(impl.locale)) {
      if (impl.screen != nullptr) set_term(impl.screen);
    }
    ~Enter() { uselocale(old); }
    locale_t old;
  };

  void Open();
  void InitColours();
  void Render(const Screen& s);
  void DrawCell(int row, int col, const Cell& c);
  void PlaceCursor(const Screen& s);
  void WriteShape();
  std::vector<std::string> NoticeLines() const;
  void ShowNotice();
  void Resized();
  void Take(int rc, wint_t wc);
  void Deliver(const DosKey& key);
  bool InputLost() const;
  void Close(const Screen* finalScreen);
};

TerminalBackend::TerminalBackend(const Options& options) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  impl_->Open();
}

TerminalBackend::~TerminalBackend() { impl_->Close(nullptr); }

void TerminalBackend::Impl::Open() {
  in = options.in != nullptr ? options.in : stdin;
  out = options.out != nullptr ? options.out : stdout;
  locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) locale = newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
  utf8 = std::strcmp(nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
  Enter enter(*this);

  restore.inFd = fileno(in);
  restore.outFd = fileno(out);
  restore.haveModes = isatty(restore.inFd) && tcgetattr(restore.inFd, &restore.modes) == 0;
  // From the moment the handlers are in, a signal must find the modes to
  // give back: curses changes them while it starts.
  if (options.handleSignals) g_signalRestore = &restore;
  if (options.handleSignals) {
    // Installed before curses starts, so that curses leaves these signals
    // to us.
    previous = CatchEndingSignals(RestoreAndEnd);
  }

  use_tioctl(TRUE);
  const char* envTerm = std::getenv("TERM");
  std::string type = options.term != nullptr ? options.term : envTerm != nullptr ? envTerm : "";
  try {
    std::optional<TerminalDescription> own = DescriptionToUse(type, fileno(out), note);
    if (own) {
      PrivateTerminfo entry(*own, CursesOrder());
      TerminfoDirectory lookHere(entry.directory());
      screen = newterm(entry.name().c_str(), out, in);
    } else {
      screen = newterm(type.c_str(), out, in);
    }
  } catch (const std::runtime_error&) {
    Close(nullptr);
    throw;
  }
  if (screen == nullptr) {
    Close(nullptr);
    throw std::runtime_error("the terminal cannot be set up");
  }
  set_term(screen);
  if (options.rows > 0 && options.cols > 0) resizeterm(options.rows, options.cols);
  cbreak();
  noecho();
  nonl();
  // Keys are decoded here from the bytes the terminal sends: curses knows
  // only the forms its terminfo entry lists, and takes Esc and a letter for
  // Esc alone.
  keypad(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  InitColours();
  for (int b = 0; b < 256; ++b) glyphFits[b] = wcwidth(static_cast<wchar_t>(Cp437ToUnicode(static_cast<uint8_t>(b)))) == 1;

  std::string block = Capability("Ss");
  if (!block.empty()) {
    blockCursor = tiparm(block.c_str(), 2);
    underlineCursor = tiparm(block.c_str(), 4);
    resetCursor = Capability("Se");
    if (resetCursor.empty()) resetCursor = tiparm(block.c_str(), 0);
  }

  // CAN first: it ends an escape sequence that was cut off half sent.
  std::string sequence = "\x18" + Capability("sgr0") + Capability("op") + resetCursor + Capability("cnorm") +
                         Capability("rmkx") + Capability("rmcup");
  // The length last, so a signal meanwhile never sends half a sequence.
  size_t length = std::min(sequence.size(), sizeof restore.sequence);
  std::memcpy(restore.sequence, sequence.data(), length);
  restore.sequenceLength = length;
  restore.leaveFinalScreen = options.leaveFinalScreen;
  restore.style = TextStyle{colours, utf8};
}

void TerminalBackend::Impl::InitColours() {
  if (!has_colors() || start_color() != OK || COLORS < 8) {
    colours = ColourMode::None;
    return;
  }
  auto colour = [](int dos) { return static_cast<short>(AnsiColour(dos & 7) + (dos >= 8 ? 8 : 0)); };
  if (COLORS >= 16 && COLOR_PAIRS >= 1 + 16 * 8) {
    colours = ColourMode::Sixteen;
    for (int fg = 0; fg < 16; ++fg)
      for (int bg = 0; bg < 8; ++bg) init_pair(static_cast<short>(1 + fg * 8 + bg), colour(fg), colour(bg));
    return;
  }
  colours = ColourMode::Eight;
  // 64 combinations; a terminal with just 64 pairs has pair 0 fixed to its
  // own colours, so pair 0 is declared black on black and takes that one.
  pairBase = COLOR_PAIRS > 64 ? 1 : 0;
  if (pairBase == 0) assume_default_colors(COLOR_BLACK, COLOR_BLACK);
  for (int fg = 0; fg < 8; ++fg)
    for (int bg = 0; bg < 8; ++bg)
      if (pairBase + fg * 8 + bg > 0) init_pair(static_cast<short>(pairBase + fg * 8 + bg), colour(fg), colour(bg));
}

void TerminalBackend::Impl::DrawCell(int row, int col, const Cell& c) {
  int fg = c.fg & 15;
  attr_t attrs = (c.fg & 16) ? A_BLINK : A_NORMAL;
  short pair = 0;
  switch (colours) {
    case ColourMode::Sixteen:
      pair = static_cast<short>(1 + fg * 8 + (c.bg & 7));
      break;
    case ColourMode::Eight:
      pair = static_cast<short>(pairBase + (fg & 7) * 8 + (c.bg & 7));
      if (fg >= 8) attrs |= A_BOLD;
      break;
    case ColourMode::None:
      if (fg >= 8) attrs |= A_BOLD;
      if (c.bg != 0) attrs |= A_REVERSE;
      break;
  }
  if (utf8 && glyphFits[c.ch]) {
    wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(c.ch)), L'\0'};
    cchar_t cell;
    setcchar(&cell, text, attrs, pair, nullptr);
    mvwadd_wch(stdscr, row - 1, col - 1, &cell);
  } else {
    mvwaddch(stdscr, row - 1, col - 1,
             static_cast<chtype>(static_cast<unsigned char>(Cp437ToAscii(c.ch))) | attrs | COLOR_PAIR(pair));
  }
}

void TerminalBackend::Impl::PlaceCursor(const Screen& s) {
  // Insert mode's full block and overwrite mode's underline must look
  // different: by the terminal's cursor style where it has one, otherwise
  // by its "very visible" cursor for the block.
  bool block = !(s.shapeStart >= 5 && s.shapeStart <= s.shapeStop);
  int level = 0;
  if (s.cursorVisible) level = (blockCursor.empty() && block) ? 2 : 1;
  if (!blockCursor.empty() && s.cursorVisible && shapeShown != static_cast<int>(block)) {
    shapeWanted = block ? &blockCursor : &underlineCursor;
    shapeShown = block;
  }
  wmove(stdscr, s.row - 1, std::min(s.col, kCols) - 1);
  if (level != cursorShown) {
    curs_set(level);
    cursorShown = level;
  }
}

void TerminalBackend::Impl::Render(const Screen& s) {
  latest = &s;
  restore.latest = &s;
  lastRender = HostMonotonic();
  held = false;
  if (LINES < kRows || COLS < kCols) {
    if (!tooSmall) ShowNotice();
    return;
  }
  if (tooSmall) {
    tooSmall = false;
    werase(stdscr);
    shownValid = false;
  }
  if (clearWanted) {
    clearWanted = false;
    clearok(curscr, TRUE);
  }
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c)
      if (!shownValid || s.cells[r][c] != shown[r][c]) {
        DrawCell(r + 1, c + 1, s.cells[r][c]);
        shown[r][c] = s.cells[r][c];
      }
  shownValid = true;
  PlaceCursor(s);
  wnoutrefresh(stdscr);
  doupdate();
  WriteShape();
}

void TerminalBackend::Impl::WriteShape() {
  // curses has no call for the cursor's style; the sequence goes out after
  // curses has sent its own, on the same stream.
  if (shapeWanted == nullptr) return;
  std::fwrite(shapeWanted->data(), 1, shapeWanted->size(), out);
  std::fflush(out);
  shapeWanted = nullptr;
}

std::vector<std::string> TerminalBackend::Impl::NoticeLines() const {
  std::string size = "It is now " + std::to_string(COLS) + " x " + std::to_string(LINES) + ".";
  return {"Please enlarge this terminal", "to at least 80 x 25.", size, "Keys are ignored until then."};
}

void TerminalBackend::Impl::ShowNotice() {
  tooSmall = true;
  shownValid = false;
  werase(stdscr);
  wattrset(stdscr, A_NORMAL);
  int row = 0;
  for (const auto& line : NoticeLines())
    if (row < LINES) mvwaddnstr(stdscr, row++, 0, line.c_str(), std::max(COLS, 0));
  curs_set(0);
  cursorShown = 0;
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalBackend::Impl::Resized() {
  // The terminal may have lost or moved what it showed: paint it all again.
  shownValid = false;
  clearok(curscr, TRUE);
  if (LINES < kRows || COLS < kCols) {
    ShowNotice();
    return;
  }
  werase(stdscr);
  tooSmall = false;
  if (latest != nullptr) Render(*latest);
}

void TerminalBackend::Impl::Take(int rc, wint_t wc) {
  if (rc == KEY_CODE_YES) {
    if (wc == KEY_RESIZE) Resized();
    return;
  }
  // curses has put the locale's characters together; the decoder reads
  // the terminal's bytes, characters in UTF-8.
  char bytes[4];
  std::string unread(bytes, EncodeUtf8(static_cast<char32_t>(wc), bytes));
  while (!unread.empty()) {
    DecodedKey d = DecodeKey(unread, true);
    if (d.length == 0) {
      // The rest of a sequence comes in the same burst; Esc alone is
      // followed by nothing within the wait.
      wtimeout(stdscr, kEscapeDelayMs);
      wint_t next = 0;
      int nextRc = wget_wch(stdscr, &next);
      if (nextRc != ERR && nextRc != KEY_CODE_YES) {
        unread.append(bytes, EncodeUtf8(static_cast<char32_t>(next), bytes));
        continue;
      }
      if (nextRc == KEY_CODE_YES && next == KEY_RESIZE) Resized();
      d = DecodeKey(unread, false);
    }
    unread.erase(0, d.length);
    Deliver(d.key);
  }
}

void TerminalBackend::Impl::Deliver(const DosKey& key) {
  if (tooSmall) {
    // Keys typed blind while the screen cannot be shown are not acted on,
    // but Esc must get the user out: no key comes any more, which the
    // programs take as the end of the session.
    if (key == DosKeyForChar(27)) {
      pending.clear();
      lost = true;
    }
    return;
  }
  if (key.count != 0) pending.push_back(key);
}

bool TerminalBackend::Impl::InputLost() const {
  pollfd p{restore.inFd, POLLIN, 0};
  if (poll(&p, 1, 0) < 0) return false;
  return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void TerminalBackend::Impl::Close(const Screen* finalScreen) {
  if (closed) return;
  closed = true;
  sigset_t block, old;
  sigemptyset(&block);
  for (int sig : kEndingSignals) sigaddset(&block, sig);
  sigprocmask(SIG_BLOCK, &block, &old);
  if (screen != nullptr) {
    Enter enter(*this);
    endwin();
    shapeWanted = &resetCursor;
    WriteShape();
    if (finalScreen != nullptr && options.leaveFinalScreen) {
      // What the user last saw stays: the notice, when the screen never
      // fitted again.
      std::string text;
      if (tooSmall)
        for (const auto& line : NoticeLines()) text += line + "\n";
      else
        text = ScreenText(*finalScreen, TextStyle{colours, utf8});
      std::fwrite(text.data(), 1, text.size(), out);
      std::fflush(out);
    }
    delscreen(screen);
    screen = nullptr;
  }
  if (g_signalRestore == &restore) g_signalRestore = nullptr;
  if (options.handleSignals)
    RestoreEndingSignals(previous);
  sigprocmask(SIG_SETMASK, &old, nullptr);
  if (locale != static_cast<locale_t>(0)) {
    freelocale(locale);
    locale = static_cast<locale_t>(0);
  }
}

// After Finish the terminal belongs to the shell again: nothing more is
// drawn, and no key can come.
void TerminalBackend::Changed(const Screen& s) {
  if (impl_->closed) return;
  impl_->latest = &s;
  impl_->restore.latest = &s;
  // Most prints come between two waits; showing them at a steady pace keeps
  // a long pass as fast as its files allow.
  if (HostMonotonic() - impl_->lastRender < impl_->options.minInterval) {
    impl_->held = true;
    return;
  }
  Impl::Enter enter(*impl_);
  impl_->Render(s);
}

void TerminalBackend::Idle(const Screen& s) {
  if (impl_->closed || !impl_->held) return;
  if (HostMonotonic() - impl_->lastRender < impl_->options.minInterval) return;
  Impl::Enter enter(*impl_);
  impl_->Render(s);
}

void TerminalBackend::Flush(const Screen& s) {
  if (impl_->closed || !impl_->held) return;
  Impl::Enter enter(*impl_);
  impl_->Render(s);
}

void TerminalBackend::Cleared() {
  if (impl_->closed) return;
  // Only the changed cells go out otherwise, and what another program wrote
  // on the terminal is no change of ours: a clear is a clear of the glass.
  impl_->shownValid = false;
  impl_->clearWanted = true;
}

void TerminalBackend::Show(const Screen& s) {
  if (impl_->closed) return;
  Impl::Enter enter(*impl_);
  impl_->Render(s);
}

std::optional<DosKey> TerminalBackend::NextKey() {
  Impl& m = *impl_;
  if (m.closed) m.lost = true;
  if (m.pending.empty() && !m.lost) {
    Impl::Enter enter(m);
    int failures = 0;
    while (m.pending.empty() && !m.lost) {
      wtimeout(stdscr, -1);
      wint_t wc = 0;
      int rc = wget_wch(stdscr, &wc);
      if (rc == ERR) {
        // A blocking read fails only when a signal cut it short or the
        // terminal has gone; the second must end the wait, not spin.
        if (m.InputLost() || ++failures > 100) {
          m.lost = true;
          break;
        }
        continue;
      }
      failures = 0;
      m.Take(rc, wc);
    }
  }
  if (m.pending.empty()) return std::nullopt;
  DosKey key = m.pending.front();
  m.pending.pop_front();
  return key;
}

void TerminalBackend::Bell() {
  if (impl_->closed) return;
  Impl::Enter enter(*impl_);
  beep();
}

double TerminalBackend::Timer() { return HostTimer(); }
std::string TerminalBackend::Date() { return HostDate(); }

void TerminalBackend::Sleep(double seconds) {
  Impl& m = *impl_;
  double end = HostMonotonic() + seconds;
  if (m.lost || m.closed) {
    HostSleep(seconds);
    return;
  }
  Impl::Enter enter(m);
  int failures = 0;
  // Wait on the keyboard rather than the clock alone: keys typed meanwhile
  // are kept for later, as the DOS keyboard buffer kept them, and a resize
  // is painted at once.
  for (;;) {
    double left = end - HostMonotonic();
    if (left <= 0) break;
    wtimeout(stdscr, std::max(1, static_cast<int>(std::ceil(left * 1000))));
    wint_t wc = 0;
    int rc = wget_wch(stdscr, &wc);
    if (rc == ERR) {
      if (end - HostMonotonic() > 0.005 && (m.InputLost() || ++failures > 100)) {
        m.lost = true;
        HostSleep(end - HostMonotonic());
        break;
      }
      continue;
    }
    m.Take(rc, wc);
    if (m.lost) {
      HostSleep(end - HostMonotonic());
      break;
    }
  }
  wtimeout(stdscr, -1);
}

void TerminalBackend::Finish(const Screen& s) { impl_->Close(&s); }

ColourMode TerminalBackend::colours() const { return impl_->colours; }
bool TerminalBackend::utf8() const { return impl_->utf8; }
const std::string& TerminalBackend::note() const { return impl_->note; }

}  // namespace platform
