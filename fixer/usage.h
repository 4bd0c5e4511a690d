#pragma once
#include <iosfwd>
#include <optional>
#include <string>

namespace fixer {

// vaskel's answer to "--help" or "--version" alone; nothing otherwise.
std::optional<std::string> HelpOrVersion(int argc, const char* const* argv);

// What vaskel takes from its command line: the main directory, as the DOS
// program took its whole command line, and how long to wait for a board in
// use.
struct FixerCommandLine {
  std::string mainDir;
  double waitSeconds = 0;
};
// "--wait SECONDS" or "--wait=SECONDS" before the directory, a Linux
// addition for cron jobs; every other command line is the directory
// whole. Nothing, after a message to err, for a --wait without seconds it
// takes.
std::optional<FixerCommandLine> ParseCommandLine(int argc, char** argv, std::ostream& err);

}  // namespace fixer
