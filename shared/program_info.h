#pragma once
// The two questions a Linux user asks any program before trusting it with
// a board: how to call it, and which version it is.
#include <optional>
#include <string>
#include <string_view>

namespace shared {

// The version of the build, as the project names it ("1.0.0").
std::string_view ProgramVersion();

// What every program's --version prints: "NAME VERSION" and a line end.
std::string VersionLine(std::string_view program);

// What a program prints instead of running when its one and only argument
// is exactly "--help" (usage) or "--version" ("NAME VERSION"), each ending
// in a line end; nothing for any other command line, which keeps the
// meaning the program gives it (a directory or a switch).
std::optional<std::string> HelpOrVersion(int argc, const char* const* argv, std::string_view program,
                                         std::string_view usage);

}  // namespace shared
