/*
 * Hands the editor's command name and usage text to the shared handling of --help and --version,
 * and returns its optional string unchanged.
 */
#include "editor/usage.h"

#include "shared/program_info.h"

namespace editor {

namespace {
// The adjacent literals join into one string, so each line carries its own \n, and C:\\DUNVIK
// prints with a single backslash. Keep the promises in step with the code: DrawRecordScreen prints
// the N/A, and RunEditorMain returns the exit status.
constexpr const char* kUsage =
    "usage: corbiel [NOPROTO] [/BBS]\n"
    "       corbiel --help | --version\n"
    "Full-screen editor of a Dunvik board's user file (USERS.DAT) and of the\n"
    "users' access to its private file areas and message conferences.\n"
    "Run it in the directory that holds CORBIEL.CFG: line 1 names the user\n"
    "file, line 2 the board's main directory. A DOS path such as C:\\DUNVIK\n"
    "needs its drive mapped, e.g. DOS_DRIVE_C=/srv/bbs; host paths work as\n"
    "they are.\n"
    "  NOPROTO  do not build the protocol names (the record screen shows N/A)\n"
    "  /BBS     a password change asks for the user's old password first\n"
    "The switches may stand anywhere on the command line, in any case.\n"
    "Exit status: 0 after a quit, 1 after a fatal error screen. See corbiel(1).\n";
}  // namespace

// The call needs its shared:: qualifier: without it the name finds this two-argument function and
// does not compile.
std::optional<std::string> HelpOrVersion(int argc, const char* const* argv) {
  return shared::HelpOrVersion(argc, argv, "corbiel", kUsage);
}

}  // namespace editor
