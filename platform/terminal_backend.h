#pragma once
// The backend for people: shows the screen model on the user's terminal
// through curses and turns the terminal's keys into whole DOS keys. The
// curses header stays inside terminal_backend.cpp.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/terminal_text.h"

namespace platform {

class TerminalBackend : public Backend {
 public:
  struct Options {
    std::FILE* in = nullptr;    // the keyboard; stdin when null
    std::FILE* out = nullptr;   // the display; stdout when null
    const char* term = nullptr;  // the terminal type; $TERM when null
    // A fixed size, for output that is not a terminal (a file, a pipe);
    // 0 asks the terminal.
    int rows = 0;
    int cols = 0;
    // Restore the terminal and end the process on SIGINT, SIGTERM, SIGHUP
    // and SIGQUIT. Only one backend of a process should ask for this.
    bool handleSignals = false;
    // Write the last screen below the shell's output when the program ends.
    bool leaveFinalScreen = true;
    // The least time between two updates that the program did not wait for.
    double minInterval = 1.0 / 30;
  };

  // A terminal whose type is not set, not known or cannot place the cursor
  // is drawn with a built-in ANSI description. Throws std::runtime_error
  // when the terminal cannot be used even so.
  explicit TerminalBackend(const Options& options);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void Changed(const Screen& s) override;
  void Idle(const Screen& s) override;
  void Flush(const Screen& s) override;
  void Cleared() override;
  void Show(const Screen& s) override;
  std::optional<DosKey> NextKey() override;
  void Bell() override;
  double Timer() override;
  std::string Date() override;
  void Sleep(double seconds) override;
  void Finish(const Screen& s) override;

  ColourMode colours() const;
  bool utf8() const;
  // Empty, or a line for the user on why the screen is drawn as for
  // another terminal than the one named.
  const std::string& note() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
