// mkboard: writes a demo board for trying the editor and the fixer.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "shared/program_info.h"
#include "tools/mkboard/demo_board.h"

namespace {

// Turns the command line into a BoardOptions, refuses a target that could hold someone's files,
// and hands the options to MakeBoard. Arguments are read left to right, so the first bad one, or
// the first --help or --version, ends the run. Exit status is 0 on success, 2 for a command line
// that Usage rejects and 1 when MakeBoard throws.
constexpr std::string_view kUsage =
    "usage: mkboard DIR [--users N] [--seed S] [--file-areas N] [--msg-confs N] [--all-private]\n"
    "       mkboard --help | --version\n"
    "  Writes a demo board in DIR (which must not exist yet, or be empty):\n"
    "  MWORK/USERS.DAT and USERS.IDX, FAREA.DAT, MCONF.DAT, the private areas'\n"
    "  access files, NWORK/EXTPROT.MNU, and CORBIEL.CFG naming them.\n"
    "  --users N  number of user records, 1 to 32767 (default 200)\n"
    "  --seed S   a whole number from 0 to 18446744073709551615 (default 1995);\n"
    "             the same seed and N give the same bytes\n"
    "  --file-areas N, --msg-confs N\n"
    "             that many file areas, message conferences (1 to 9999): the\n"
    "             demo's own first, then plainly numbered ones (default: the\n"
    "             demo's 31 areas and 15 conferences)\n"
    "  --all-private  every area and conference private, each with its access file\n"
    "See mkboard(1).\n";

// Returns the exit status, so main can report a problem and leave in one statement.
int Usage(std::string_view problem) {
  std::cerr << "mkboard: " << problem << "\n" << kUsage;
  return 2;
}

// The whole text must be the number: "12x" and "" are refused.
template <typename T>
std::optional<T> WholeNumber(std::string_view text) {
  T value{};
  auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it can't use: for "12x" end points at the x, not the
  // end of the text. A number too large for T sets err, and a minus sign is refused when T is
  // unsigned.
  if (text.empty() || err != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  mkboard::BoardOptions options;
  std::optional<std::string> dir;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--version") {
      std::cout << shared::VersionLine("mkboard");
      return 0;
    }
    if (arg == "--all-private") {
      options.allPrivate = true;
      continue;
    }
    if (arg == "--file-areas" || arg == "--msg-confs") {
      if (i + 1 >= argc) return Usage(std::string(arg) + " needs a value");
      // Access file names carry four digits: no board has more.
      auto n = WholeNumber<int>(argv[++i]);
      // 0 is refused here because in BoardOptions it means the demo's own list, which leaving the
      // option out already gives.
      if (!n || *n < 1 || *n > 9999) return Usage(std::string(arg) + " must be a whole number from 1 to 9999");
      (arg == "--file-areas" ? options.fileAreas : options.msgConfs) = *n;
      continue;
    }
    if (arg == "--users" || arg == "--seed") {
      if (i + 1 >= argc) return Usage(std::string(arg) + " needs a value");
      std::string_view value = argv[++i];
      if (arg == "--users") {
        auto n = WholeNumber<int>(value);
        if (!n || *n < 1 || *n > 32767) return Usage("--users must be a whole number from 1 to 32767");
        options.users = *n;
      } else {
        auto s = WholeNumber<uint64_t>(value);
        if (!s) return Usage("--seed must be a whole number from 0 to 18446744073709551615");
        options.seed = *s;
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short to count as an option and is taken as DIR.
      return Usage("unknown option " + std::string(arg));
    } else if (dir) {
      return Usage("only one DIR may be given");
    } else {
      dir = std::string(arg);
    }
  }
  // An empty argument gets as far as dir, so it is caught here.
  if (!dir || dir->empty()) return Usage("DIR is missing");

  // A demo board replaces the files of a real one, so it is only ever
  // written into a fresh directory.
  namespace fs = std::filesystem;
  std::error_code ec;
  // With ec these calls report failure by returning false instead of throwing, so a directory
  // whose contents can't be read counts as not empty and is refused.
  if (fs::exists(*dir, ec) && !(fs::is_directory(*dir, ec) && fs::is_empty(*dir, ec)))
    return Usage(*dir + " already exists and is not an empty directory");
  options.dir = *dir;

  // The DOS programs hold a path in 79 characters; a longer one is cut and
  // then names nothing.
  std::string main = fs::absolute(options.dir, ec).lexically_normal().string();
  // Normalizing "demo/" keeps its final slash, which would be counted twice with the one that
  // starts the suffix below. A bare "/" stays.
  if (main.size() > 1 && main.back() == '/') main.pop_back();
  // The suffix has 16 characters, so a directory path of 63 still passes quietly and one of 64
  // warns. The board is written either way.
  if (main.size() + std::string_view("/MWORK/F0031.USR").size() > 79)
    std::cerr << "mkboard: warning: " << main
              << " is so long that the board's paths pass 79 characters, which the programs cut;\n"
                 "  choose a shorter DIR, or map a drive (DOS_DRIVE_C) and give DOS paths in CORBIEL.CFG\n";

  try {
    mkboard::MakeBoard(options);
  } catch (const std::exception& e) {
    std::cerr << "mkboard: " << e.what() << "\n";
    return 1;
  }
  std::cout << "mkboard: wrote a board of " << options.users << " users in " << main << "\n";
  return 0;
}
