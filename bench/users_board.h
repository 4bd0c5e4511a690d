#pragma once
// The largest board for the benchmarks of boardusers' commands: 32,767
// users made by mkboard once per run (with its few default conferences:
// the commands read only the user file and the index).
#include <filesystem>
#include <string>

#include "big_board.h"

namespace boardusersbench {

namespace fs = std::filesystem;

struct UsersBoard {
  UsersBoard() {
    root = fs::temp_directory_path() / ("boardusers-bench-" + std::to_string(::getpid()));
    bigboard::MakeBoard(root, "");
  }
  ~UsersBoard() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path users() const { return root / "MWORK" / "USERS.DAT"; }
  fs::path index() const { return root / "MWORK" / "USERS.IDX"; }
  fs::path root;
};

inline UsersBoard& TheUsersBoard() {
  static UsersBoard b;
  return b;
}

}  // namespace boardusersbench
