/*
 * Hands the fixer's name and usage text to the shared option check; main prints what comes back
 * and returns 0, or goes on to the terminal run when it gets nullopt.
 */
#include "fixer/usage.h"

#include "shared/program_info.h"

namespace fixer {

namespace {
// main prints the answer without adding a line end, so the last line here carries its own.
constexpr const char* kUsage =
    "usage: vaskel DIR\n"
    "       vaskel --help | --version\n"
    "Raises every call count below 1 in DIR\\MWORK\\USERS.DAT to 1, writes back\n"
    "only the records it changed and reports how many, and how long the pass\n"
    "took. DIR is the Dunvik board's main directory: a host path, or a DOS\n"
    "path such as C:\\DUNVIK with its drive mapped, e.g. DOS_DRIVE_C=/srv/bbs.\n"
    "Exit status: 0 after its closing screen, 1 after a fatal error screen.\n"
    "See vaskel(1).\n";
}  // namespace

std::optional<std::string> HelpOrVersion(int argc, const char* const* argv) {
  return shared::HelpOrVersion(argc, argv, "vaskel", kUsage);
}

}  // namespace fixer
