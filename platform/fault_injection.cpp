#include "platform/fault_injection.h"

#include <array>
#include <cstddef>
#include <utility>

namespace platform::faults {

namespace {
struct Rule {
  int err = 0;
  int skip = 0;
  int count = 0;
};

constexpr std::size_t kOps = static_cast<std::size_t>(Op::Look) + 1;

// One rule per operation: the tests that use these hooks fail one kind of
// call at a time, and a new Inject replaces what an earlier one left.
std::array<Rule, kOps>& Rules() {
  static std::array<Rule, kOps> rules;
  return rules;
}

std::array<std::function<void()>, kOps>& Acts() {
  static std::array<std::function<void()>, kOps> acts;
  return acts;
}
}  // namespace

void Inject(Op op, int err, int skip, int count) { Rules()[static_cast<std::size_t>(op)] = Rule{err, skip, count}; }

void ActAtNext(Op op, std::function<void()> act) { Acts()[static_cast<std::size_t>(op)] = std::move(act); }

void ClearAll() {
  Rules().fill(Rule{});
  Acts().fill(nullptr);
}

int Take(Op op) {
  if (std::function<void()>& slot = Acts()[static_cast<std::size_t>(op)]) {
    std::function<void()> act = std::exchange(slot, nullptr);
    act();
  }
  Rule& r = Rules()[static_cast<std::size_t>(op)];
  if (r.count <= 0) return 0;
  if (r.skip > 0) {
    --r.skip;
    return 0;
  }
  --r.count;
  return r.err == 0 ? -1 : r.err;
}

}  // namespace platform::faults
