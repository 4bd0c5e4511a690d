/*
 * Takes the lock on the constructing thread, so held() is settled before any release thread
 * starts.
 */
#include "support/held_lock.h"

namespace testsupport {

HeldLock::HeldLock(const std::string& path, double releaseAfterSeconds) : file_(path, 256) {
  held_ = file_.TryLock() == platform::LockOutcome::Locked;
  if (releaseAfterSeconds < 0) return;
  releaser_ = std::thread([this, releaseAfterSeconds] {
    std::this_thread::sleep_for(std::chrono::duration<double>(releaseAfterSeconds));
    file_.Close();
  });
}

HeldLock::~HeldLock() {
  // The thread uses file_, and destroying a thread still joinable would terminate the program.
  if (releaser_.joinable()) releaser_.join();
}

}  // namespace testsupport
