// A pipe, a device, a directory, a socket or a /proc file in the place of
// one of the board's files, in the editor (with a few keys that reach the
// lists, the toggles and a rename) or in vaskel: the program must take it
// for a file that is not there. Judged against the same input on the board
// without that file: the same ending, the same last screen, the same files
// afterwards, and the special entry as it was planted. A program that
// blocks in an open or reads without end shows up as a timeout or an
// out-of-memory finding; a copy of /dev/zero meets the file size limit.
//
// Input: place, kind, program (bit 0: vaskel; bits 1-2: the flag byte of
// the editor's command line), then the editor's keys.
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "fixer/vaskel.h"
#include "platform/errors.h"
#include "platform/scripted_backend.h"
#include "support/board.h"
#include "support/checks.h"
#include "support/sandbox.h"
#include "support/session.h"
#include "support/tree.h"

using namespace fuzzsupport;

namespace {

const std::string kPlaces[] = {kUsersFile,    kConfigFile,   kMenuFile, kFileAreasFile,
                               kMsgConfsFile, "Board/MWORK/F0001.USR", kIndexFile};
constexpr size_t kPlaceCount = sizeof kPlaces / sizeof kPlaces[0];

enum Kind { Fifo, Directory, Socket, ZeroDevice, LinkToZero, LinkToNull, LinkToProcStatus, LinkToProcVersion, kKinds };

// The longest key stream that still reaches every use of the files.
constexpr size_t kMaxKeys = 48;

// Plants the special entry; false when this machine cannot make it (a
// device node needs the right to make one).
bool Plant(const std::string& rel, Kind kind, int& socketFd) {
  std::string path = SandboxDir() + "/" + rel;
  switch (kind) {
    case Fifo:
      return mkfifo(path.c_str(), 0666) == 0;
    case Directory:
      return mkdir(path.c_str(), 0777) == 0;
    case Socket: {
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      if (path.size() >= sizeof addr.sun_path) return false;
      std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
      socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
      return socketFd >= 0 && bind(socketFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
             listen(socketFd, 1) == 0;
    }
    case ZeroDevice:
      return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;
    case LinkToZero:
      return symlink("/dev/zero", path.c_str()) == 0;
    case LinkToNull:
      return symlink("/dev/null", path.c_str()) == 0;
    case LinkToProcStatus:
      return symlink("/proc/self/status", path.c_str()) == 0;
    case LinkToProcVersion:
      return symlink("/proc/version", path.c_str()) == 0;
    case kKinds:
      break;
  }
  return false;
}

struct Outcome {
  SessionEnd end;
  Tree tree;
  std::string planted;  // the special entry as it was made
};

SessionEnd RunVaskel() {
  platform::ScriptedBackend backend;
  platform::Console con(backend);
  SessionEnd end;
  try {
    try {
      fixer::RunFixer(con, kMainDirDos);
    } catch (const platform::RunTimeError& e) {
      end.runTimeError = e.number();
      fixer::FixerFatalError(con, e.number());
    } catch (const platform::InputEnded&) {
      end.inputEnded = true;
    }
  } catch (const platform::ProgramExit& e) {
    end.status = e.status;
  }
  end.screen = con.screen();
  return end;
}

Outcome Run(const Files& board, const std::string& place, int kind, uint8_t program, std::string_view keys) {
  ResetTo(board);
  // The place's directory stands in both runs, with or without the entry.
  std::filesystem::create_directories(std::filesystem::path(SandboxDir() + "/" + place).parent_path());
  int socketFd = -1;
  if (kind >= 0 && !Plant(place, static_cast<Kind>(kind), socketFd)) {
    if (socketFd >= 0) close(socketFd);
    return {};
  }
  Outcome out;
  if (kind >= 0) out.planted = EntryOf(place);
  if (program & 1)
    out.end = RunVaskel();
  else
    out.end = RunSession(CommandLineOf(program >> 1), keys, [](editor::EditorState& st) {
      RequireScreenInBounds(st.con.screen());
    });
  out.tree = TreeOf();
  if (socketFd >= 0) close(socketFd);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A copy that never ends stops at this size instead of filling the disk,
  // and the write that passes it fails (EFBIG) rather than ending the process.
  rlimit limit{64 << 20, 64 << 20};
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, SIG_IGN);

  std::vector<std::string> seeds;
  const char* keysFor[kPlaceCount] = {"", "", "]]", "}P ", "}R ", "}P EF1\r", "NAlma Vesk Jr\r"};
  for (size_t p = 0; p < kPlaceCount; ++p)
    for (int k = 0; k < kKinds; ++k) {
      seeds.push_back(std::string{static_cast<char>(p), static_cast<char>(k), '\0'} + keysFor[p]);
      if (p == 0) seeds.push_back(std::string{static_cast<char>(p), static_cast<char>(k), '\1'});
    }
  WriteSeedsIfAsked(seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  std::string place = kPlaces[data[0] % kPlaceCount];
  int kind = data[1] % kKinds;
  uint8_t program = data[2];
  std::string_view keys(reinterpret_cast<const char*>(data) + 3, std::min(size - 3, kMaxKeys));

  // The backup is made in this run, so that it meets the special files too.
  Files board = DefaultBoard();
  board.erase(kBackupFile);
  Files missing = board;
  missing.erase(place);

  Outcome special = Run(missing, place, kind, program, keys);
  if (special.planted.empty()) return 0;  // not possible here
  Outcome absent = Run(missing, place, -1, program, keys);

  Require(special.end.status == absent.end.status && special.end.runTimeError == absent.end.runTimeError &&
              special.end.inputEnded == absent.end.inputEnded &&
              special.end.reachedRecordScreen == absent.end.reachedRecordScreen,
          "a special file does not end the program as a missing file does: " + place);
  Require(special.end.screen == absent.end.screen, "a special file leaves another screen than a missing file: " + place);
  Require(special.tree[place] == special.planted, "the program replaced or changed a special file: " + place);
  special.tree.erase(place);
  absent.tree.erase(place);
  Require(special.tree == absent.tree,
          "a special file changed what the program wrote: " + place + ":" + Differences(special.tree, absent.tree));
  return 0;
}
