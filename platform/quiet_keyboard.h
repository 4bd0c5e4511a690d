#pragma once
// A keyboard that does not echo: keys read from a terminal by the plain
// backend (output redirected, input typed) must not show on it, a password
// least of all. The terminal's modes come back when this goes, and on
// SIGINT, SIGTERM, SIGHUP and SIGQUIT, which then end the process with
// status 128 + the signal's number.
namespace platform {

class QuietKeyboard {
 public:
  // Nothing happens when fd is not a terminal.
  explicit QuietKeyboard(int fd);
  ~QuietKeyboard();
  QuietKeyboard(const QuietKeyboard&) = delete;
  QuietKeyboard& operator=(const QuietKeyboard&) = delete;

  // Gives the terminal its modes back now (at the program's end).
  void Restore();

 private:
  bool active_ = false;
};

}  // namespace platform
