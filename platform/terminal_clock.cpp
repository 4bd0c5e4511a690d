/*
 * Reads the wall clock for the time of day and the date, but measures waits on the monotonic
 * clock, so setting the system time neither stretches nor cuts a polling deadline.
 */
#include "platform/terminal_clock.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace platform {

double HostTimer() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  time_t secs = now.tv_sec;
  localtime_r(&secs, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

std::string HostDate() {
  time_t secs = time(nullptr);
  tm local{};
  localtime_r(&secs, &local);
  char text[40];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
  return text;
}

void HostSleep(double seconds) {
  // The negated test also turns away NaN, which must not reach the cast below.
  if (!(seconds > 0)) return;
  timespec want{};
  want.tv_sec = static_cast<time_t>(seconds);
  // 2.25 becomes 2 s and 250000000 ns.
  want.tv_nsec = static_cast<long>(std::fmod(seconds, 1.0) * 1e9);
  // A signal that is handled and returns (a resize) must not cut the wait short.
  while (nanosleep(&want, &want) != 0 && errno == EINTR) {
  }
}

double HostMonotonic() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec + now.tv_nsec / 1e9;
}

bool StillBusyAfter(double seconds, const std::function<bool()>& busy) {
  constexpr double kPoll = 0.1;
  const double until = HostMonotonic() + seconds;
  // busy() is asked before the first sleep, so a wait of 0 seconds still calls it exactly once.
  bool still = busy();
  for (double left = until - HostMonotonic(); still && left > 0; left = until - HostMonotonic()) {
    HostSleep(std::min(kPoll, left));
    still = busy();
  }
  return still;
}

}  // namespace platform
