#pragma once
// What the screen is drawn with where the terminal's installed description
// cannot serve: a built-in one for ANSI terminals, and the sixteen colours
// for terminals that show them whatever their description says.
#include <string_view>

#include "platform/terminfo_entry.h"

namespace platform {

// The name the built-in description is loaded by.
constexpr const char* kBuiltinAnsiName = "dos-ansi";

// Cursor addressing, erasing, attributes, sixteen colours, the alternate
// screen and the keys in the forms terminal emulators of today share.
TerminalDescription BuiltinAnsiTerminal();

// xterm, tmux, screen and the Linux console and their variants ("xterm-color",
// "screen.xterm-256color"): each shows bright colours by SGR 90-97 and
// 100-107 even where its description names only eight.
bool ShowsBrightColours(std::string_view term);

// Makes a description of eight colours one of sixteen, the bright eight by
// those codes.
void UseSixteenColours(TerminalDescription& d);

}  // namespace platform
