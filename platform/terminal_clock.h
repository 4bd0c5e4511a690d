#pragma once
// The host's clock as the DOS programs know it, for the backends that run on
// the real machine.
#include <string>

namespace platform {

// Seconds since local midnight.
double HostTimer();
// Today's local date as MM-DD-YYYY.
std::string HostDate();
// Sleeps (does not spin) for the given seconds; nothing for 0 or less.
void HostSleep(double seconds);
// A steady clock in seconds, for measuring intervals.
double HostMonotonic();

}  // namespace platform
