#pragma once
// For tests of what the programs do with the files they find: the board's
// whole tree as it stands (special files included), files of every kind to
// put in a board file's place, and whole runs of the fixer and of the real
// programs (the editor's run is EditorRun, in board_run.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/scripted_backend.h"
#include "platform/screen.h"

namespace testsupport {

// Every entry below root by its path below root: a regular file with its
// bytes, anything else by its kind (and a link by its target). Nothing is
// followed, so two trees are equal only when nothing was written, added,
// removed or replaced.
using Tree = std::map<std::string, std::string>;
Tree TakeTree(const std::filesystem::path& root);

// What may stand where a board expects a file.
enum class Special { Fifo, ZeroDevice, NullDevice, Directory, ProcFile, Socket };
inline constexpr Special kEverySpecial[] = {Special::Fifo,      Special::ZeroDevice, Special::NullDevice,
                                            Special::Directory, Special::ProcFile,   Special::Socket};
const char* NameOf(Special kind);
// Replaces whatever is at p by a file of the kind: a FIFO; a device node of
// /dev/zero (a link to it where this machine may not make device nodes); a
// link to /dev/null; a directory; a link to a /proc file; a UNIX socket.
void Plant(const std::filesystem::path& p, Special kind);

// The fixer's whole run with this command line; a key wait meets the end of
// input as a key.
struct FixerRun {
  explicit FixerRun(const std::string& commandLine);
  platform::ScriptedBackend backend;
  platform::Console con{backend, platform::EndOfInput::PressEnter};
  int status = -1;
  const platform::Screen& screen() const { return con.screen(); }
};

struct ProgramRun {
  int status;       // 124: stopped by the time limit
  std::string out;  // standard output and error
};
// A shell command run in dir, given input as its standard input (nothing
// when it is empty) and stopped after 20 seconds.
ProgramRun RunReal(const std::filesystem::path& dir, const std::string& command, std::string_view input = "");

// text stands somewhere on the row, in foreground fg on black.
::testing::AssertionResult RowShows(const platform::Screen& s, int row, std::string_view text, int fg);

// The editor's unexpected-error screen for a run-time error and its text.
::testing::AssertionResult ShowsEditorError(const platform::Screen& s, int number, std::string_view message);

}  // namespace testsupport
