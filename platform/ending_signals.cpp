#include "platform/ending_signals.h"

#include <unistd.h>

namespace platform {

namespace {
void (*volatile g_cleanup)() = nullptr;

// Ends the program by sig as its default action would have, after the
// cleanup: a shell or a supervisor sees the signal, as before.
extern "C" void CleanUpAndEnd(int sig) {
  RunEndingCleanup();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(sig, &fallback, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(sig);
  _exit(128 + sig);  // a default action that did not end the process
}
}  // namespace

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

void SetEndingCleanup(void (*cleanup)()) { g_cleanup = cleanup; }

void RunEndingCleanup() {
  if (void (*cleanup)() = g_cleanup) cleanup();
}

void CatchUncaughtEndingSignals() {
  struct sigaction act {};
  act.sa_handler = CleanUpAndEnd;
  sigemptyset(&act.sa_mask);
  for (int sig : kEndingSignals) sigaddset(&act.sa_mask, sig);
  for (int sig : kEndingSignals) {
    struct sigaction now {};
    sigaction(sig, nullptr, &now);
    if (!(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_DFL) sigaction(sig, &act, nullptr);
  }
}

}  // namespace platform
