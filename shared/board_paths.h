#pragma once
// Where a board's files are: its main directory and the DOS paths of the
// files under it. Both programs join the main directory and a file's name
// the same way.
#include <string>
#include <string_view>

namespace shared {

// dir, one separator, rel. A dir that already ends in "\" or "/" gets no
// second one: the board's paths are DOS paths, and a Linux sysop may end
// the main directory with "/"; the path resolver takes both as separators.
std::string JoinDosPath(std::string_view dir, std::string_view rel);

// The user file where the board keeps it, under its main directory.
inline constexpr std::string_view kUserFileInMain = "MWORK\\USERS.DAT";

// The board as the programs name it: its main directory, as given.
class BoardPaths {
 public:
  explicit BoardPaths(std::string mainDirectory) : main_(std::move(mainDirectory)) {}
  const std::string& MainDirectory() const { return main_; }
  // A file or directory under the main directory: File("MWORK\\FAREA.DAT").
  std::string File(std::string_view rel) const { return JoinDosPath(main_, rel); }

 private:
  std::string main_;
};

}  // namespace shared
