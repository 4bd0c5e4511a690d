/*
 * Builds the --help and --version answers as strings; nothing here prints or exits.
 */
#include "shared/program_info.h"

namespace shared {

std::string_view ProgramVersion() { return CORBIEL_VERSION; }

std::string VersionLine(std::string_view program) {
  return std::string(program) + " " + std::string(ProgramVersion()) + "\n";
}

std::optional<std::string> HelpOrVersion(int argc, const char* const* argv, std::string_view program,
                                         std::string_view usage) {
  // argc counts the program's own name, so 2 means one argument and argv[1] is there to read.
  if (argc != 2) return std::nullopt;
  std::string_view arg = argv[1];
  if (arg == "--help") return std::string(usage);
  if (arg == "--version") return VersionLine(program);
  return std::nullopt;
}

}  // namespace shared
