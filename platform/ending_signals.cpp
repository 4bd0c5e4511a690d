/*
 * Swaps one handler in for the ending signals and later puts the saved actions back, matched by
 * position in kEndingSignals.
 */
#include "platform/ending_signals.h"

namespace platform {

EndingHandlers CatchEndingSignals(void (*handler)(int)) {
  struct sigaction act {};
  act.sa_handler = handler;
  sigemptyset(&act.sa_mask);
  for (int sig : kEndingSignals) sigaddset(&act.sa_mask, sig);
  EndingHandlers previous{};
  for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
    // Asked before anything is set, so an ignored signal is not caught even for a moment.
    sigaction(kEndingSignals[i], nullptr, &previous[i]);
    if (previous[i].sa_handler != SIG_IGN) sigaction(kEndingSignals[i], &act, nullptr);
  }
  return previous;
}

void RestoreEndingSignals(const EndingHandlers& previous) {
  for (size_t i = 0; i < std::size(kEndingSignals); ++i) sigaction(kEndingSignals[i], &previous[i], nullptr);
}

}  // namespace platform
