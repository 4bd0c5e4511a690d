#pragma once
// Another program at work on a board: its own open of the user file with
// the write lock, let go after a while from a thread of its own, or held
// to the end of the scope. Tests of waiting for a board in use start from
// it.
#include <chrono>
#include <string>
#include <thread>

#include "platform/record_file.h"

namespace testsupport {

class HeldLock {
 public:
  // Held until releaseAfterSeconds have passed, or for the whole scope
  // when it is below 0.
  HeldLock(const std::string& path, double releaseAfterSeconds);
  ~HeldLock();
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  // True when the lock was taken: the test means nothing without it.
  bool held() const { return held_; }

 private:
  platform::RecordFile file_;
  bool held_ = false;
  std::thread releaser_;
};

// Seconds since a steady clock's start, to time a wait.
class Stopwatch {
 public:
  double Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace testsupport
