#pragma once
// What the benchmarks of the largest board share: the board itself (32,767
// users, 9,999 file areas and 9,999 message conferences, all private, each
// with its access file), made once per run by mkboard; an editor session on
// it that a benchmark drives key by key; and child processes of the real
// programs, for their peak memory and for the cat baselines.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "editor/startup.h"
#include "platform/backend.h"
#include "platform/console.h"

namespace bigboard {

namespace fs = std::filesystem;

constexpr int kUsers = 32767;
constexpr int kConferences = 9999;

// The build directory: the benchmarks sit in its bench/ folder, the
// programs and mkboard beside that folder.
inline fs::path BuildDir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

// A board of kUsers users made afresh at root by mkboard, with its further
// options: a benchmark without its board has nothing to measure, so a
// failure ends the run.
inline void MakeBoard(const fs::path& root, const std::string& options) {
  fs::remove_all(root);
  std::string cmd = "'" + (BuildDir() / "mkboard").string() + "' '" + root.string() + "' --users " +
                    std::to_string(kUsers) + options + " >/dev/null";
  if (std::system(cmd.c_str()) != 0) {
    std::fprintf(stderr, "cannot make the board with: %s\n", cmd.c_str());
    std::abort();
  }
}

struct Board {
  Board() {
    root = fs::temp_directory_path() / ("corbiel-big-board-" + std::to_string(::getpid()));
    MakeBoard(root, " --file-areas " + std::to_string(kConferences) + " --msg-confs " +
                        std::to_string(kConferences) + " --all-private");
  }
  ~Board() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path mwork() const { return root / "MWORK"; }
  fs::path root;
};

// One board for the whole run: making it writes about 3 GB of access files.
inline Board& TheBoard() {
  static Board board;
  return board;
}

// A backend whose keys a benchmark hands over while the editor runs on its
// own thread: Press gives keys and returns once the editor has used them
// all and waits for the next. Waits cost no time, as on the tests' backend.
class SessionBackend : public platform::Backend {
 public:
  void Show(const platform::Screen& s) override { shown_ = s; }
  std::optional<platform::DosKey> NextKey() override {
    std::unique_lock lock(mu_);
    if (keys_.empty()) {
      idle_ = true;
      cv_.notify_all();
      cv_.wait(lock, [&] { return !keys_.empty() || closed_; });
      idle_ = false;
    }
    if (keys_.empty()) return std::nullopt;
    platform::DosKey key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void Bell() override {}
  double Timer() override { return clock_; }
  std::string Date() override { return "06-15-2026"; }
  void Sleep(double seconds) override { clock_ += seconds; }
  void Finish(const platform::Screen& s) override { shown_ = s; }

  void Press(std::string_view keys) {
    std::unique_lock lock(mu_);
    for (unsigned char c : keys) keys_.push_back(platform::DosKey::Char(c));
    idle_ = false;
    cv_.notify_all();
    cv_.wait(lock, [&] { return (idle_ && keys_.empty()) || ended_; });
  }
  void WaitIdle() {
    std::unique_lock lock(mu_);
    cv_.wait(lock, [&] { return idle_ || ended_; });
  }
  // No more keys: the editor's next key wait ends it as a quit.
  void Close() {
    std::lock_guard lock(mu_);
    closed_ = true;
    cv_.notify_all();
  }
  void Ended() {
    std::lock_guard lock(mu_);
    ended_ = true;
    cv_.notify_all();
  }
  // The screen as it stood at the last wait; read it only while the editor waits.
  const platform::Screen& shown() const { return shown_; }

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<platform::DosKey> keys_;
  bool idle_ = false;
  bool closed_ = false;
  bool ended_ = false;
  double clock_ = 12 * 3600.0;
  platform::Screen shown_;
};

// True when the text stands anywhere on the screen.
inline bool OnScreen(const platform::Screen& s, std::string_view text) {
  for (int r = 1; r <= platform::kRows; ++r)
    if (s.Text(r).find(text) != std::string::npos) return true;
  return false;
}

// corbiel on the big board, on its own thread, from its start-up to its
// first key wait; the destructor ends it with the end of input.
class EditorSession {
 public:
  EditorSession() : old_(fs::current_path()) {
    fs::current_path(TheBoard().root);
    thread_ = std::thread([this] {
      platform::Console con(backend_);
      status_ = editor::RunEditorMain(con, "");
      backend_.Ended();
    });
    backend_.WaitIdle();
  }
  ~EditorSession() {
    backend_.Close();
    thread_.join();
    fs::current_path(old_);
  }
  void Press(std::string_view keys) { backend_.Press(keys); }
  const platform::Screen& screen() const { return backend_.shown(); }

 private:
  fs::path old_;
  SessionBackend backend_;
  int status_ = 0;
  std::thread thread_;
};

struct ChildRun {
  int status = -1;
  long peakKiB = 0;       // the program's peak resident set
  double cpuSeconds = 0;  // user + system
};

// Runs a program as a child, its input from a file (or /dev/null) and its
// output thrown away, and takes its processor time from wait4. The peak
// memory comes from GNU time between us and the program: a child spawned
// straight from this large process starts its life counted at our size,
// and the kernel keeps that figure as the child's peak across its exec.
inline ChildRun RunSpawned(const std::vector<std::string>& argv, const fs::path& cwd, const fs::path& input = "/dev/null") {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  ChildRun run;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return run;
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage use{};
  if (::wait4(pid, &status, 0, &use) != pid) return run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.cpuSeconds = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                   static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
  return run;
}

inline ChildRun RunChild(const std::vector<std::string>& argv, const fs::path& cwd, const fs::path& input = "/dev/null") {
  const fs::path peakFile = fs::temp_directory_path() / ("corbiel-bench-peak-" + std::to_string(::getpid()));
  std::vector<std::string> timed{"/usr/bin/time", "-f", "%M", "-o", peakFile.string()};
  timed.insert(timed.end(), argv.begin(), argv.end());
  ChildRun run = RunSpawned(timed, cwd, input);
  std::FILE* f = std::fopen(peakFile.c_str(), "r");
  if (!f || std::fscanf(f, "%ld", &run.peakKiB) != 1) run.status = -1;
  if (f) std::fclose(f);
  fs::remove(peakFile);
  return run;
}

// cat of the files, into /dev/null: the floor that simply reading them
// sets. Timed without GNU time in between; measured asks for the peak too.
inline ChildRun Cat(const std::vector<fs::path>& files, bool measured = false) {
  std::vector<std::string> argv{"cat"};
  for (const auto& f : files) argv.push_back(f.string());
  return measured ? RunChild(argv, fs::current_path()) : RunSpawned(argv, fs::current_path());
}

}  // namespace bigboard
