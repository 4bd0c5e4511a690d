#pragma once
// The names in a directory: a check that a run left nothing behind (a
// temporary file) and took nothing away.
#include <filesystem>
#include <set>
#include <string>

namespace testsupport {

inline std::set<std::string> Entries(const std::filesystem::path& dir) {
  std::set<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

}  // namespace testsupport
