/*
 * Runs a program on two plain streams. Show only stores the screen; NextKey writes the stored one
 * before it reads, so a prompt is out before its answer is awaited, and Finish writes the last
 * screen once.
 */
#include "platform/plain_backend.h"

#include "platform/dos_key.h"
#include "platform/terminal_clock.h"

namespace platform {

PlainBackend::PlainBackend(std::FILE* in, std::FILE* out, bool utf8)
    : in_(in), out_(out), style_{ColourMode::None, utf8}, keyboard_(fileno(in)) {}

void PlainBackend::Write(const Screen& s) {
  std::string text = ScreenText(s, style_);
  // Only the last text counts: screens A, B, A are written three times, A, A once.
  if (text.empty() || text == written_) return;
  written_ = text;
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fflush(out_);
}

std::optional<DosKey> PlainBackend::NextKey() {
  Write(shown_);
  auto byte = [this] {
    // Once the end was met the stream is not read again, even if a terminal could give more.
    if (ended_) return -1;
    int ch = std::fgetc(in_);
    if (ch == EOF) {
      ended_ = true;
      return -1;
    }
    // Input made as text lines ends each answer with a line feed, where the
    // keyboard sent Enter.
    return ch == '\n' ? int{kEnter} : ch;
  };
  return ReadStreamKey(byte);
}

double PlainBackend::Timer() { return HostTimer(); }
std::string PlainBackend::Date() { return HostDate(); }
void PlainBackend::Sleep(double seconds) { HostSleep(seconds); }

void PlainBackend::Finish(const Screen& s) {
  if (finished_) return;
  finished_ = true;
  keyboard_.Restore();
  Write(s);
}

}  // namespace platform
