/*
 * Describes a directory tree as comparable text, puts special files in place of ordinary ones, and
 * runs programs either in the test's process or through the shell. Plant and TakeTree both work on
 * a link itself and not on its target. FixerRun leaves its result in a console, which the screen
 * checks then read, while RunReal collects output through a scratch file.
 */
#include "support/board_tree.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "fixer/vaskel.h"
#include "platform/errors.h"
#include "shared/number_format.h"
#include "support/test_support.h"

namespace testsupport {

namespace fs = std::filesystem;

Tree TakeTree(const fs::path& root) {
  Tree out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    // Lexically: a link is named where it stands, not where it leads.
    std::string rel = it->path().lexically_relative(root).string();
    // A plain status() would follow the link and report the target's type, and a dangling link
    // would never be seen as a link.
    fs::file_status st = it->symlink_status();
    switch (st.type()) {
      // The prefix keeps contents apart from kinds: a regular file holding the text "fifo" gives
      // "file:fifo", which differs from a real FIFO.
      case fs::file_type::regular: out[rel] = "file:" + ReadFileBytes(it->path()); break;
      case fs::file_type::directory: out[rel] = "directory"; break;
      case fs::file_type::symlink: out[rel] = "link:" + fs::read_symlink(it->path()).string(); break;
      case fs::file_type::fifo: out[rel] = "fifo"; break;
      case fs::file_type::character: out[rel] = "character device"; break;
      case fs::file_type::socket: out[rel] = "socket"; break;
      default: out[rel] = "other"; break;
    }
  }
  return out;
}

const char* NameOf(Special kind) {
  switch (kind) {
    case Special::Fifo: return "a FIFO";
    case Special::ZeroDevice: return "the zero device";
    case Special::NullDevice: return "a link to the null device";
    case Special::Directory: return "a directory";
    case Special::ProcFile: return "a link to a /proc file";
    case Special::Socket: return "a socket";
  }
  return "?";
}

namespace {
void MakeSocket(const fs::path& p) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The test is >= because the terminating zero needs a byte too: with a 108-byte sun_path, 107
  // characters are the longest path that fits.
  if (p.string().size() >= sizeof addr.sun_path) throw std::runtime_error("socket path too long: " + p.string());
  std::strcpy(addr.sun_path, p.c_str());
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  // The name stays in the directory when the socket is closed.
  int rc = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::close(fd);
  // Checked only after the close, so a failed bind does not leak the descriptor.
  if (rc != 0) throw std::runtime_error("bind failed: " + p.string());
}
}  // namespace

void Plant(const fs::path& p, Special kind) {
  // Takes away a link without touching its target, a directory with its contents, and accepts that
  // nothing is there.
  fs::remove_all(p);
  fs::create_directories(p.parent_path());
  bool made = true;
  switch (kind) {
    // mkfifo reports failure by its return value, hence the flag; the other kinds throw from their
    // own calls when they fail.
    case Special::Fifo: made = mkfifo(p.c_str(), 0666) == 0; break;
    case Special::ZeroDevice:
      // Character device 1,5 is /dev/zero on Linux. Creating a node needs privilege, so an
      // ordinary account gets the link.
      if (mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0) fs::create_symlink("/dev/zero", p);
      break;
    case Special::NullDevice: fs::create_symlink("/dev/null", p); break;
    case Special::Directory: fs::create_directory(p); break;
    case Special::ProcFile: fs::create_symlink("/proc/self/status", p); break;
    case Special::Socket: MakeSocket(p); break;
  }
  if (!made) throw std::runtime_error("cannot make " + std::string(NameOf(kind)) + " at " + p.string());
}

FixerRun::FixerRun(const std::string& commandLine) {
  try {
    fixer::RunFixer(con, commandLine);
  } catch (const platform::ProgramExit& e) {
    // ProgramExit carries the status out of the fixer; if RunFixer simply returns, status keeps
    // its initial -1.
    status = e.status;
  }
}

ProgramRun RunReal(const fs::path& dir, const std::string& command, std::string_view input) {
  TempDir scratch;
  std::string in = "/dev/null";
  if (!input.empty()) {
    scratch.Write("in", input);
    in = scratch.str() + "/in";
  }
  const std::string out = scratch.str() + "/out";
  // 2>&1 stands after the redirection of standard output, so that errors land in the same file.
  std::string cmd = "cd '" + dir.string() + "' && timeout 20 " + command + " <'" + in + "' >'" + out + "' 2>&1";
  int rc = std::system(cmd.c_str());
  // A shell ended by a signal has no exit code and gives -1. The output is read before scratch
  // goes out of scope.
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ReadFileBytes(out)};
}

::testing::AssertionResult ShowsEditorError(const platform::Screen& s, int number, std::string_view message) {
  if (auto r = HasText(s, 2, 1, "UNEXPECTED ERROR!! Please report the following information to the author:", 15); !r)
    return r;
  if (auto r = HasText(s, 3, 1, "Error Number " + shared::ConsoleNumber(number), 9); !r) return r;
  return HasText(s, 4, 16, message, 2);
}

::testing::AssertionResult RowShows(const platform::Screen& s, int row, std::string_view text, int fg) {
  // The row is read from column 1, so offset 0 in the string is column 1. Only the first
  // occurrence of text has its colour checked.
  std::string line = s.Text(row, 1, platform::kCols);
  size_t at = line.find(text);
  if (at == std::string::npos)
    return ::testing::AssertionFailure() << "row " << row << " reads '" << Trimmed(s, row) << "', not '" << text << "'";
  return HasText(s, row, static_cast<int>(at) + 1, text, fg);
}

}  // namespace testsupport
