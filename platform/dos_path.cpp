#include "platform/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <vector>

namespace platform {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// DOS folds only the letters a to z; other code page 437 bytes compare as
// they are.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

bool EntryExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The entry of dir that equals name ignoring case, the first in byte order
// when several do; empty when there is none.
std::string MatchIgnoringCase(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::string best;
  while (const dirent* e = readdir(d)) {
    std::string_view entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    if (EqualIgnoringCase(entry, name) && (best.empty() || entry < best)) best = entry;
  }
  closedir(d);
  return best;
}

std::string DriveVariable(char letter) { return std::string("DOS_DRIVE_") + Upper(letter); }

// A DOS path taken apart: the host directory it starts from (empty for
// the current one), its components as written, and whether it ends in a
// separator. Nothing for a drive that has no mapping.
struct DosPathParts {
  std::string base;
  std::vector<std::string_view> parts;
  bool trailingSeparator = false;
};

std::optional<DosPathParts> Split(std::string_view dosPath) {
  DosPathParts out;
  std::string_view rest = dosPath;
  if (NamesDrive(rest)) {
    const char* root = std::getenv(DriveVariable(rest[0]).c_str());
    if (!root || !*root) return std::nullopt;
    out.base = root;
    // The mapped directory is the drive's root, whether the path says
    // "C:\X" or "C:X" (DOS's current directory of a drive has no place here).
    while (out.base.size() > 1 && out.base.back() == '/') out.base.pop_back();
    rest.remove_prefix(2);
  } else if (!rest.empty() && IsSeparator(rest[0])) {
    out.base = "/";
  }
  out.trailingSeparator = !rest.empty() && IsSeparator(rest.back());
  size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && IsSeparator(rest[i])) ++i;
    size_t j = i;
    while (j < rest.size() && !IsSeparator(rest[j])) ++j;
    if (j > i) out.parts.push_back(rest.substr(i, j - i));
    i = j;
  }
  return out;
}

// Every component as written, after the base.
std::string Written(const DosPathParts& p) {
  std::string written = p.base;
  for (std::string_view part : p.parts) {
    if (!written.empty() && written.back() != '/') written += '/';
    written += part;
  }
  if (p.trailingSeparator && !p.parts.empty()) written += '/';
  return written;
}

}  // namespace

bool NamesDrive(std::string_view dosPath) {
  return dosPath.size() >= 2 && dosPath[1] == ':' &&
         ((dosPath[0] >= 'A' && dosPath[0] <= 'Z') || (dosPath[0] >= 'a' && dosPath[0] <= 'z'));
}

std::optional<UnmappedDrive> UnmappedDriveOf(std::string_view dosPath) {
  if (!NamesDrive(dosPath)) return std::nullopt;
  std::string variable = DriveVariable(dosPath[0]);
  const char* root = std::getenv(variable.c_str());
  if (root && *root) return std::nullopt;
  return UnmappedDrive{Upper(dosPath[0]), variable, root != nullptr};
}

std::optional<std::string> WrittenDosPath(std::string_view dosPath) {
  auto split = Split(dosPath);
  if (!split) return std::nullopt;
  return Written(*split);
}

std::optional<std::string> ResolveDosPath(std::string_view dosPath) {
  auto split = Split(dosPath);
  if (!split) return std::nullopt;
  const std::vector<std::string_view>& parts = split->parts;
  bool trailingSeparator = split->trailingSeparator;

  // A path that exists as written resolves to itself: the kernel's walk to
  // its end passed every directory on the way, so each component would be
  // found as written too. One lookup then, where the walk below takes one
  // per component; most paths a board's programs name are of this kind.
  if (!parts.empty()) {
    std::string written = Written(*split);
    // "USERS.DAT\" is looked up without its separator here, as the walk
    // below looks up each component.
    if (EntryExists(trailingSeparator ? written.substr(0, written.size() - 1) : written)) return written;
  }

  // Once a component is missing, nothing below it can exist: the rest is
  // kept as written.
  std::string base = split->base;
  bool searching = true;
  for (std::string_view part : parts) {
    std::string name(part);
    std::string prefix = base.empty() ? "" : (base.back() == '/' ? base : base + "/");
    if (searching && name != "." && name != ".." && !EntryExists(prefix + name)) {
      std::string match = MatchIgnoringCase(base, name);
      if (match.empty())
        searching = false;
      else
        name = match;
    }
    base = prefix + name;
  }
  // "USERS.DAT\" is not a file to DOS; keeping the separator lets the host
  // refuse it the same way.
  if (trailingSeparator && !parts.empty()) base += '/';
  return base;
}

std::string CutName(std::string_view name) {
  size_t nul = name.find('\0');
  if (nul != std::string_view::npos) name = name.substr(0, nul);
  if (name.size() > 79) name = name.substr(0, 79);
  return std::string(name);
}

}  // namespace platform
