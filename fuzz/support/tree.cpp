/*
 * Reduces each sandbox entry to one string, so that two states compare as plain maps: TreeOf walks
 * the directory through EntryOf, and Differences names the paths where two such maps part, empty
 * when they agree.
 */
#include "support/tree.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "support/sandbox.h"

namespace fs = std::filesystem;

namespace fuzzsupport {

std::string EntryOf(const std::string& rel) {
  std::string path = SandboxDir() + "/" + rel;
  struct stat st;
  // lstat judges the link itself, so a dangling one still counts as an entry.
  if (lstat(path.c_str(), &st) != 0) return "";
  if (S_ISREG(st.st_mode)) return "file:" + ReadFile(rel).value_or("(unreadable)");
  if (S_ISLNK(st.st_mode)) {
    // readlink writes no terminator, so the string takes its length from n.
    std::vector<char> to(static_cast<size_t>(st.st_size) + 1);
    ssize_t n = readlink(path.c_str(), to.data(), to.size());
    return "link:" + std::string(to.data(), n > 0 ? static_cast<size_t>(n) : 0);
  }
  if (S_ISDIR(st.st_mode)) return "dir";
  if (S_ISFIFO(st.st_mode)) return "fifo";
  if (S_ISSOCK(st.st_mode)) return "socket";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "device";
  return "other";
}

std::string Differences(const Tree& got, const Tree& want) {
  std::string out;
  auto note = [&](const std::string& rel, const char* how) { out += " " + rel + " (" + how + ")"; };
  for (const auto& [rel, what] : got) {
    auto w = want.find(rel);
    // Five characters hold the whole "file:" or "link:" tag: "file:a" against "file:b" is other
    // content, against "dir" other kind.
    if (w == want.end())
      note(rel, "extra");
    else if (w->second != what)
      note(rel, what.substr(0, 5) == w->second.substr(0, 5) ? "other content" : "other kind");
  }
  for (const auto& [rel, what] : want)
    if (!got.count(rel)) note(rel, "missing");
  return out;
}

Tree TreeOf() {
  Tree tree;
  const std::string& root = SandboxDir();
  // Not into linked directories: the iterator follows no link by default.
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    // The 1 skips the slash after the root.
    std::string rel = e.path().string().substr(root.size() + 1);
    tree[rel] = EntryOf(rel);
  }
  return tree;
}

}  // namespace fuzzsupport
