/*
 * Turns off a terminal's echo and keeps its earlier modes in globals, where both Restore and the
 * signal handler find them.
 */
#include "platform/quiet_keyboard.h"

#include <termios.h>
#include <unistd.h>

#include "platform/ending_signals.h"

namespace platform {
namespace {

// Set before the modes change, read by the handler: one keyboard at a time.
int g_fd = -1;
termios g_modes{};
EndingHandlers g_previous{};

extern "C" void RestoreModesAndEnd(int sig) {
  RunEndingCleanup();
  if (g_fd >= 0) tcsetattr(g_fd, TCSANOW, &g_modes);
  _exit(128 + sig);
}

}  // namespace

QuietKeyboard::QuietKeyboard(int fd) {
  // g_fd is tested first, so that a second keyboard leaves the saved modes alone and stays
  // inactive.
  if (g_fd >= 0 || !isatty(fd) || tcgetattr(fd, &g_modes) != 0) return;
  g_fd = fd;
  // The handler goes in before echo goes off: a signal between the two finds modes to restore.
  g_previous = CatchEndingSignals(RestoreModesAndEnd);
  termios quiet = g_modes;
  quiet.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL));
  tcsetattr(fd, TCSANOW, &quiet);
  active_ = true;
}

QuietKeyboard::~QuietKeyboard() { Restore(); }

void QuietKeyboard::Restore() {
  if (!active_) return;
  active_ = false;
  tcsetattr(g_fd, TCSANOW, &g_modes);
  RestoreEndingSignals(g_previous);
  g_fd = -1;
}

}  // namespace platform
