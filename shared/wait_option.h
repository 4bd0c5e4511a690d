#pragma once
// --wait SECONDS, which boardusers and vaskel take so that a cron job waits
// for a board in use (the editor open on it) instead of failing at once.
#include <optional>
#include <string>
#include <string_view>

namespace shared {

// A day: a job that has waited that long is better told than kept waiting.
inline constexpr double kMostWaitSeconds = 86400;

// The seconds of a --wait value: digits with at most one decimal point
// ("30", "0.5", "2."), from 0 to kMostWaitSeconds; nothing for any other
// text (a sign, an exponent, blanks).
std::optional<double> WaitSeconds(std::string_view text);
// The message for a value WaitSeconds refuses, or for none at all.
std::string WaitRefusal(std::optional<std::string_view> given);

}  // namespace shared
