// DOS paths on a small fixed tree under drive X:. A path built from the
// tree's names in any case, with either separator, resolves to the entry
// that is there as written or else to the first in byte order that equals
// it ignoring case, and keeps the rest as written once a name is missing;
// any text resolves to as many components as it names, each equal to its
// DOS name ignoring case, and only unmapped drives name nothing.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/dos_path.h"
#include "support/checks.h"
#include "support/sandbox.h"

using namespace fuzzsupport;

namespace {

// The tree: directory -> entries (a directory's entries under its path).
// "Board" holds MWORK and mwork, so that a name matching both takes the
// first in byte order.
const std::map<std::string, std::vector<std::string>>& Tree() {
  static const std::map<std::string, std::vector<std::string>> tree = {
      {"", {"Board", "b2", "readme.txt"}},
      {"Board", {"MWORK", "mwork", "NWORK"}},
      {"Board/MWORK", {"USERS.DAT", "users.idx"}},
      {"Board/mwork", {"Users.dat"}},
      {"Board/NWORK", {"EXTPROT.MNU"}},
      {"b2", {}},
  };
  return tree;
}
const char* const kNames[] = {"Board", "MWORK", "mwork", "NWORK", "USERS.DAT", "users.idx",
                              "Users.dat", "EXTPROT.MNU", "b2", "readme.txt", "nothing", "."};

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

const std::string& DriveRoot() {
  static const std::string root = [] {
    std::string r = SandboxDir() + "/X";
    for (const auto& [dir, entries] : Tree()) {
      for (const std::string& e : entries) {
        std::string rel = "X/" + (dir.empty() ? "" : dir + "/") + e;
        if (!Tree().count((dir.empty() ? "" : dir + "/") + e)) WriteFile(rel, "x");
      }
      for (const std::string& e : entries)
        if (Tree().count((dir.empty() ? "" : dir + "/") + e)) WriteFile("X/" + (dir.empty() ? "" : dir + "/") + e + "/.keep", "");
    }
    MapDrive('X', r + "/");
    return r;
  }();
  return root;
}

void Structured(const uint8_t* data, size_t size) {
  std::string dos = (data[0] & 2) ? "x:" : "X:";
  std::vector<std::string> written;
  for (size_t i = 1; i + 1 < size; i += 2) {
    dos += (data[i] & 1) ? '/' : '\\';
    std::string name = kNames[(data[i] >> 1) % (sizeof kNames / sizeof kNames[0])];
    for (size_t k = 0; k < name.size(); ++k)
      if ((data[i + 1] >> (k % 8)) & 1) name[k] = static_cast<char>(name[k] >= 'a' && name[k] <= 'z' ? name[k] - 32 : (name[k] >= 'A' && name[k] <= 'Z' ? name[k] + 32 : name[k]));
    dos += name;
    written.push_back(name);
  }
  std::string expected = DriveRoot();
  std::string at;  // the tree directory reached; empty once a name is missing
  bool searching = true;
  for (const std::string& name : written) {
    std::string chosen = name;
    if (searching && name != ".") {
      auto dir = Tree().find(at);
      std::string match;
      if (dir != Tree().end())
        for (const std::string& e : dir->second)
          if (e == name) match = e;
      if (match.empty() && dir != Tree().end())
        for (const std::string& e : dir->second)
          if (SameIgnoringCase(e, name) && (match.empty() || e < match)) match = e;
      if (match.empty()) searching = false;
      else chosen = match;
      at = at.empty() ? chosen : at + "/" + chosen;
    }
    expected += "/" + chosen;
  }
  std::optional<std::string> got = platform::ResolveDosPath(dos);
  Require(got.has_value(), "a path on a mapped drive named nothing");
  Require(*got == expected, "a path resolved to another entry than DOS would find: " + dos + " -> " + *got);
}

std::vector<std::string> Components(std::string_view s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == '\\' || c == '/') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

void AnyText(const std::string& text) {
  std::string cut = platform::CutName(text);
  Require(cut.size() <= 79 && cut.find('\0') == std::string::npos && text.compare(0, cut.size(), cut) == 0,
          "a name cut wrong");
  std::string dos = text.substr(0, text.find('\0'));
  std::optional<std::string> got = platform::ResolveDosPath(dos);
  bool drive = dos.size() >= 2 && dos[1] == ':' && ((dos[0] >= 'A' && dos[0] <= 'Z') || (dos[0] >= 'a' && dos[0] <= 'z'));
  if (drive && Upper(dos[0]) != 'X' && Upper(dos[0]) != 'F') {
    Require(!got.has_value(), "an unmapped drive named a path");
    return;
  }
  Require(got.has_value(), "a path without an unmapped drive named nothing");
  Require(got->find('\\') == std::string::npos, "a resolved path kept a backslash");
  // Relative paths live in the sandbox, whose own name has no DOS part.
  std::string rest = *got;
  if (drive && Upper(dos[0]) == 'X') {
    Require(rest.compare(0, DriveRoot().size(), DriveRoot()) == 0, "a drive path left its drive");
    rest = rest.substr(DriveRoot().size());
  } else if (drive) {
    Require(rest.compare(0, SandboxDir().size(), SandboxDir()) == 0, "a drive path left its drive");
    rest = rest.substr(SandboxDir().size());
  }
  std::vector<std::string> want = Components(drive ? dos.substr(2) : dos);
  std::vector<std::string> have = Components(rest);
  Require(want.size() == have.size(), "a path resolved to another number of components");
  for (size_t i = 0; i < want.size(); ++i)
    Require(SameIgnoringCase(want[i], have[i]), "a component resolved to a name of other letters");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  WriteSeedsIfAsked({std::string("\x00\x00\x00\x02\x00\x08\x00", 7), std::string("\x03\x00\xff\x04\x00\x06\x0f", 7),
                     std::string("\x00\x00\x00\x14\x00\x0e\x01", 7), "\x01x:\\board\\MWORK\\users.dat",
                     "\x01X:/Board//mwork\\", "\x01relative\\path", "\x01Q:\\nowhere", "\x01\\etc"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  DriveRoot();
  if (data[0] & 1)
    AnyText(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  else
    Structured(data, size);
  return 0;
}
