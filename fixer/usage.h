#pragma once
#include <optional>
#include <string>

namespace fixer {

// vaskel's answer to "--help" or "--version" alone; nothing otherwise.
std::optional<std::string> HelpOrVersion(int argc, const char* const* argv);

}  // namespace fixer
