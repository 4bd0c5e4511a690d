#pragma once
// The signals that end the program from outside (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT): whoever changed the terminal's modes catches them to give the
// modes back first, and whoever holds a lock file has it removed.
#include <signal.h>

#include <array>

namespace platform {

inline constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
using EndingHandlers = std::array<struct sigaction, std::size(kEndingSignals)>;

// Puts handler in for each of them, each blocking the others while it
// runs; a signal the caller ignores (nohup) stays ignored. Returns what was
// in before.
EndingHandlers CatchEndingSignals(void (*handler)(int));
void RestoreEndingSignals(const EndingHandlers& previous);

// What must be undone before one of them ends the program (a lock file to
// remove): a function that makes only the calls a signal handler may. Every
// handler of these signals runs it before it ends the process.
void SetEndingCleanup(void (*cleanup)());
void RunEndingCleanup();
// For each of them that nothing catches (a program without a terminal,
// boardusers), a handler that runs the cleanup and then lets the signal end
// the program as it would have ended it.
void CatchUncaughtEndingSignals();

}  // namespace platform
