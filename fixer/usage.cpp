/*
 * Turns vaskel's arguments into either a text to print or a directory with a wait time. The help
 * check has to run first, because the parser has no case for those options and would take them as
 * a directory. The wait option counts only as the first argument; once the directory has begun, it
 * is part of it.
 */
#include "fixer/usage.h"

#include <ostream>
#include <string_view>

#include "shared/program_info.h"
#include "shared/text_rules.h"
#include "shared/wait_option.h"

namespace fixer {

namespace {
constexpr const char* kUsage =
    "usage: vaskel DIR\n"
    "       vaskel --wait SECONDS DIR\n"
    "       vaskel --help | --version\n"
    "Raises every call count below 1 in DIR\\MWORK\\USERS.DAT to 1, writes back\n"
    "only the records it changed and reports how many, and how long the pass\n"
    "took. DIR is the Dunvik board's main directory: a host path, or a DOS\n"
    "path such as C:\\DUNVIK. A drive X: is the directory that DOS_DRIVE_X\n"
    "names (DOS_DRIVE_C=/srv/bbs makes C:\\DUNVIK /srv/bbs/DUNVIK); a drive\n"
    "without its variable names nothing.\n"
    "With --wait it waits up to SECONDS (0 to 86400) for a board in use by\n"
    "another program before it gives up; without it, such a board ends it at once.\n"
    "Exit status: 0 after its closing screen, 1 after a fatal error screen,\n"
    "2 for a --wait without the seconds it takes. See vaskel(1).\n";

constexpr std::string_view kWait = "--wait";
}  // namespace

std::optional<std::string> HelpOrVersion(int argc, const char* const* argv) {
  return shared::HelpOrVersion(argc, argv, "vaskel", kUsage);
}

std::optional<FixerCommandLine> ParseCommandLine(int argc, char** argv, std::ostream& err) {
  std::string_view first = argc > 1 ? argv[1] : "";
  // Stays unset only for a bare --wait with nothing after it; "--wait=" gives an empty text, so
  // WaitRefusal is handed two different cases.
  std::optional<std::string_view> value;
  int dirAt = 1;
  if (first == kWait) {
    if (argc > 2) value = argv[2];
    dirAt = 3;
  } else if (first.starts_with(kWait) && first.size() > kWait.size() && first[kWait.size()] == '=') {
    // In --wait=5 the "=" is at index 6, so the value starts at 7.
    value = first.substr(kWait.size() + 1);
    dirAt = 2;
  } else {
    return FixerCommandLine{shared::CommandLineOf(argc, argv)};
  }
  std::optional<double> seconds = value ? shared::WaitSeconds(*value) : std::nullopt;
  if (!seconds) {
    err << "vaskel: " << shared::WaitRefusal(value) << "\nTry 'vaskel --help'.\n";
    return std::nullopt;
  }
  // After "--wait 5" alone dirAt equals argc, 3: no word is left for the directory, which is not
  // refused here.
  return FixerCommandLine{shared::CommandLineOf(argc, argv, dirAt), *seconds};
}

}  // namespace fixer
