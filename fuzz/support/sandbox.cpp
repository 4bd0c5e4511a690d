#include "support/sandbox.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "support/changes.h"
#include "support/checks.h"

namespace fs = std::filesystem;

namespace fuzzsupport {

namespace {

// Never destroyed: the handler that removes the sandbox at exit runs after
// the static objects are gone.
const std::string* gSandbox = nullptr;

void RemoveSandbox();

constexpr std::string_view kSandboxPrefix = "corbiel-fuzz-";

// A process that libFuzzer ends on a finding never reaches the handler at
// exit, and its sandbox would stay in memory: the sandboxes of processes
// that are gone are removed before a new one is made. Their names carry
// the process number.
void RemoveAbandonedSandboxes(const std::string& base) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(base, ec)) {
    std::string name = e.path().filename().string();
    if (!name.starts_with(kSandboxPrefix)) continue;
    size_t end = name.find('-', kSandboxPrefix.size());
    std::string digits = name.substr(kSandboxPrefix.size(), end - kSandboxPrefix.size());
    if (end == std::string::npos || digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    if (kill(static_cast<pid_t>(std::stol(digits)), 0) != 0 && errno == ESRCH) fs::remove_all(e.path(), ec);
  }
}

std::string MakeSandbox() {
  // tmpfs where there is one: every accepted change is flushed to the
  // device, and on a disk that would be most of each run's time.
  std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
  RemoveAbandonedSandboxes(base);
  std::string pattern = base + "/" + std::string(kSandboxPrefix) + std::to_string(getpid()) + "-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  Require(mkdtemp(buf.data()) != nullptr, "cannot make the sandbox directory");
  std::string dir = buf.data();
  fs::current_path(dir);
  // Only drive F: is mapped, so a path of the fuzzer's making cannot reach
  // a directory of the machine through another drive.
  for (char d = 'A'; d <= 'Z'; ++d) unsetenv((std::string("DOS_DRIVE_") + d).c_str());
  setenv("DOS_DRIVE_F", dir.c_str(), 1);
  gSandbox = new std::string(dir);
  std::atexit(RemoveSandbox);
  return dir;
}

void RemoveSandbox() {
  std::error_code ec;
  fs::current_path("/", ec);
  fs::remove_all(*gSandbox, ec);
}

}  // namespace

const std::string& SandboxDir() {
  static const std::string dir = MakeSandbox();
  return dir;
}

void WriteFile(const std::string& rel, std::string_view bytes) {
  fs::path p = fs::path(SandboxDir()) / rel;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Require(static_cast<bool>(out), "cannot write a sandbox file");
}

std::optional<std::string> ReadFile(const std::string& rel) {
  // Read at every key of a key-stream run, so plainly and at once.
  std::FILE* f = std::fopen((SandboxDir() + "/" + rel).c_str(), "rb");
  if (!f) return std::nullopt;
  std::string bytes;
  char buf[8192];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  std::fclose(f);
  return bytes;
}

Files Snapshot() {
  Files files;
  const std::string& root = SandboxDir();
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::string rel = e.path().string().substr(root.size() + 1);
    files[rel] = *ReadFile(rel);
  }
  return files;
}

void Refresh(Files& files, const ChangedPaths& changed) {
  if (changed.all) {
    files = Snapshot();
    return;
  }
  for (const std::string& rel : changed.paths) {
    struct stat st;
    std::optional<std::string> bytes;
    if (stat((SandboxDir() + "/" + rel).c_str(), &st) == 0 && S_ISREG(st.st_mode)) bytes = ReadFile(rel);
    if (bytes)
      files[rel] = std::move(*bytes);
    else
      files.erase(rel);
  }
}

void ResetTo(const Files& files) {
  // What the last reset left; what happened since, the kernel tells.
  static Files* written = nullptr;
  fs::path root = SandboxDir();
  ChangedPaths changed = SinceForget();
  if (!written || changed.all) {
    for (const auto& e : fs::directory_iterator(root)) fs::remove_all(e.path());
    for (const auto& [rel, bytes] : files) WriteFile(rel, bytes);
  } else {
    std::set<std::string> redo = std::move(changed.paths);
    for (const auto& [rel, bytes] : *written) {
      auto now = files.find(rel);
      if (now == files.end() || !SameBytes(now->second, bytes)) redo.insert(rel);
    }
    for (const auto& [rel, bytes] : files)
      if (!written->count(rel)) redo.insert(rel);
    for (const std::string& rel : redo) {
      // Removed first: whatever stands there now (a link, a pipe) is not
      // written through.
      std::error_code ec;
      fs::remove(root / rel, ec);
      auto want = files.find(rel);
      if (want != files.end()) {
        WriteFile(rel, want->second);
        (*written)[rel] = want->second;
        continue;
      }
      written->erase(rel);
      // A directory left empty goes too, as a whole reset would not make it.
      for (fs::path dir = fs::path(rel).parent_path(); !dir.empty() && fs::remove(root / dir, ec);)
        dir = dir.parent_path();
    }
    // Every other path stood as files has it: written is files again
    // without a copy of every file at every input.
    ForgetChanges();
    return;
  }
  if (!written) written = new Files;
  *written = files;
  ForgetChanges();
}

void MapDrive(char letter, const std::string& dir) {
  setenv((std::string("DOS_DRIVE_") + letter).c_str(), dir.c_str(), 1);
}

void WriteSeedsIfAsked(const std::vector<std::string>& seeds) {
  const char* dir = std::getenv("CORBIEL_FUZZ_SEEDS");
  if (!dir || !*dir) return;
  fs::create_directories(dir);
  for (size_t i = 0; i < seeds.size(); ++i) {
    std::ofstream out(fs::path(dir) / ("seed-" + std::to_string(i + 1)), std::ios::binary);
    out.write(seeds[i].data(), static_cast<std::streamsize>(seeds[i].size()));
  }
  std::exit(0);
}

}  // namespace fuzzsupport
