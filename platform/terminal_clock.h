#pragma once
// The host's clock as the DOS programs know it, for the backends that run on
// the real machine.
#include <functional>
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
// Calls busy() until it answers false or the seconds are up, sleeping a
// tenth of a second between calls (no spinning): the one wait for a board
// that another program holds. True when busy() still answered true.
bool StillBusyAfter(double seconds, const std::function<bool()>& busy);

}  // namespace platform
