// Batches worked on by several threads and taken in order: the order, the
// reuse of the slots, and what becomes of a batch that fails.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "admin/ordered_batches.h"

namespace {

using boardusers::InOrderedBatches;

struct Slot {
  // Batches are numbered from 0, so -1 can never pass for a real one.
  int64_t batch = -1;
  std::vector<int64_t> items;  // grows with each use, as an output buffer does
};

void NoPreparation(Slot&) {}

// Work whose time varies from batch to batch, so that later batches are
// often done before earlier ones.
void SlowWork(int64_t b, Slot& slot) {
  // The pause runs from 0 to 500 microseconds. Batch 2 sleeps 400 (74 % 11 = 8) and batch 3 only
  // 50 (111 % 11 = 1), so 3 can overtake 2.
  std::this_thread::sleep_for(std::chrono::microseconds((b * 37) % 11 * 50));
  slot.batch = b;
  // assign replaces whatever an earlier batch left in a reused slot; the length runs from 1 to 5.
  slot.items.assign(static_cast<size_t>(b % 5 + 1), b);
}

TEST(OrderedBatchesTest, EveryBatchIsTakenOnceInOrderWithWhatItsWorkMade) {
  for (int workers : {1, 2, 3, 8}) {
    // These counts include no batches at all and fewer batches than workers.
    for (int64_t batches : {0, 1, 2, 7, 100}) {
      std::vector<int64_t> taken;
      InOrderedBatches<Slot>(
          batches, NoPreparation, SlowWork,
          [&](const Slot& slot) {
            EXPECT_EQ(slot.items, std::vector<int64_t>(static_cast<size_t>(slot.batch % 5 + 1), slot.batch));
            // The vector has no lock, so the test depends on takes never overlapping.
            taken.push_back(slot.batch);
          },
          workers);
      std::vector<int64_t> expected;
      for (int64_t b = 0; b < batches; ++b) expected.push_back(b);
      EXPECT_EQ(taken, expected) << workers << " workers, " << batches << " batches";
    }
  }
}

TEST(OrderedBatchesTest, NoBatchPastTheBarrierBeginsBeforeEveryBatchBeforeItIsTaken) {
  for (int workers : {1, 3, 8}) {
    // Both counters are atomic because work reads and changes them from several threads.
    std::atomic<int64_t> taken{0};
    std::atomic<int> early{0};
    auto work = [&](int64_t b, Slot& slot) {
      // The barrier is 40, so batches 40 to 79 may begin only once batches 0 to 39 have been
      // taken.
      if (b >= 40 && taken.load() < 40) ++early;
      SlowWork(b, slot);
    };
    InOrderedBatches<Slot>(
        80, NoPreparation, work, [&](const Slot&) { ++taken; }, workers, 40);
    EXPECT_EQ(taken.load(), 80);
    EXPECT_EQ(early.load(), 0) << workers << " workers";
  }
}

TEST(OrderedBatchesTest, AFailedBatchIsThrownAfterEveryBatchBeforeItIsTaken) {
  for (int workers : {1, 4}) {
    std::vector<int64_t> taken;
    auto work = [](int64_t b, Slot& slot) {
      SlowWork(b, slot);
      // Two batches fail, and the lower number must be the one reported whichever throws first.
      // Batches 0 to 22 are still taken, which makes 23.
      if (b == 23 || b == 40) throw std::runtime_error("batch " + std::to_string(b));
    };
    try {
      InOrderedBatches<Slot>(60, NoPreparation, work, [&](const Slot& slot) { taken.push_back(slot.batch); }, workers);
      ADD_FAILURE() << "no exception with " << workers << " workers";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "batch 23");
    }
    ASSERT_EQ(taken.size(), 23u) << workers << " workers";
    EXPECT_EQ(taken.back(), 22);
  }
}

TEST(OrderedBatchesTest, AFailedTakeEndsThePass) {
  std::vector<int64_t> taken;
  auto take = [&](const Slot& slot) {
    // Batch 5 throws before it is recorded, so just 0 to 4 remain, and none of the later batches
    // may be taken.
    if (slot.batch == 5) throw std::runtime_error("cannot write");
    taken.push_back(slot.batch);
  };
  EXPECT_THROW(InOrderedBatches<Slot>(500, NoPreparation, SlowWork, take, 4), std::runtime_error);
  EXPECT_EQ(taken, (std::vector<int64_t>{0, 1, 2, 3, 4}));
}

}  // namespace
