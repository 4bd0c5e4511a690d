/*
 * Lists live watches in order of construction; only the newest one's function runs.
 */
#include "platform/slow_operation.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {
namespace {
std::vector<SlowOperationWatch*>& Watches() {
  static std::vector<SlowOperationWatch*> watches;
  return watches;
}
}  // namespace

SlowOperationWatch::SlowOperationWatch(std::function<void()> before) : before_(std::move(before)) {
  Watches().push_back(this);
}

SlowOperationWatch::~SlowOperationWatch() {
  auto& watches = Watches();
  // Erased by address, so watches may end in any order.
  watches.erase(std::remove(watches.begin(), watches.end(), this), watches.end());
}

void BeforeSlowOperation() {
  auto& watches = Watches();
  // An empty function in the newest watch silences the older ones too.
  if (!watches.empty() && watches.back()->before_) watches.back()->before_();
}

}  // namespace platform
