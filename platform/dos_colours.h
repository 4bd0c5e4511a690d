#pragma once
// The sixteen colours of the DOS text console by their DOS names, and the
// blink bit a foreground colour may carry (16 to 31 blink). Screens name the
// role a colour plays on top of these. The names are platform::kWhite and so
// on; `using namespace platform::colours;` brings in these and nothing else.
namespace platform {
inline namespace colours {

inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kLightGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;

// Added to a foreground colour, makes it blink.
inline constexpr int kBlink = 16;

}  // namespace colours
}  // namespace platform
