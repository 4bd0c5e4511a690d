#pragma once
// A pass over many records whose work per record costs more than reading
// them: worker threads take the batches in turn, and what each batch gave
// is taken on the calling thread in the batches' order, so that the output
// is the same, byte for byte, as one thread's.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/shared_heap.h"

namespace boardusers {

// The workers a pass uses at the most: beyond eight, starting them costs
// more than they save on a board of 32,767 users.
inline int MostWorkers() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)); }

// For each batch b from 0 to batches - 1: work(b, slot) on a worker, then
// take(slot) on this thread, in the batches' order; prepare(slot) readies
// each slot on this thread before any work. A slot is used again once
// taken, so that a few batches a worker are held at a time however many
// there are. No batch from barrier on begins before every batch below it
// was taken, for a second pass that needs what the first one gave. An
// exception from work is thrown here when its batch's turn comes, after
// every batch before it was taken; one from work or take ends the pass,
// the workers stopped and joined. A worker that cannot be started leaves
// its share to the others and to this thread.
template <class Slot, class Prepare, class Work, class Take>
void InOrderedBatches(int64_t batches, Prepare&& prepare, Work&& work, Take&& take, int workers = MostWorkers(),
                      int64_t barrier = std::numeric_limits<int64_t>::max()) {
  workers = static_cast<int>(std::min<int64_t>(workers, batches));
  if (workers <= 1) {  // nothing to share: a thread would cost more than it gives
    Slot slot;
    prepare(slot);
    for (int64_t b = 0; b < batches; ++b) {
      work(b, slot);
      take(slot);
    }
    return;
  }
  const int64_t window = 2 * static_cast<int64_t>(workers);
  std::vector<Slot> slots(static_cast<size_t>(window));
  for (Slot& slot : slots) prepare(slot);
  std::vector<std::exception_ptr> failed(static_cast<size_t>(window));
  // Atomics rather than a lock: a worker takes a batch, and says it is
  // done, without waking the others; a lock that all of them took twice a
  // batch was measured to cost more in waiting than the work it guarded.
  std::vector<std::atomic<int64_t>> done(static_cast<size_t>(window));  // the batch last done in each slot
  for (auto& d : done) d.store(-1);
  std::atomic<int64_t> next{0}, taken{0};
  std::atomic<bool> stop{false};
  // The workers start together once all are made: a new thread was seen
  // to run first on this thread's processor, and to hold off the making
  // of the next one for milliseconds.
  std::atomic<bool> go{false};

  struct Workers {
    std::vector<std::thread> threads;
    std::atomic<bool>& stop;
    std::atomic<bool>& go;
    std::atomic<int64_t>& taken;
    ~Workers() {
      // A worker waiting for room wakes only to a change of taken: every
      // slot is given up, and it finds stop.
      stop.store(true);
      go.store(true);
      go.notify_all();
      taken.store(std::numeric_limits<int64_t>::max() / 2);
      taken.notify_all();
      for (std::thread& t : threads) t.join();
    }
  } pool{{}, stop, go, taken};
  auto mayBegin = [&](int64_t b, int64_t takenSoFar) {
    return b < takenSoFar + window && (b < barrier || takenSoFar >= barrier);
  };
  auto workOn = [&](int64_t b) {
    const auto s = static_cast<size_t>(b % window);
    try {
      work(b, slots[s]);
    } catch (...) {
      failed[s] = std::current_exception();
    }
    done[s].store(b);
    done[s].notify_one();
  };
  auto worker = [&] {
    go.wait(false);
    while (true) {
      const int64_t b = next.fetch_add(1);
      if (b >= batches) return;
      // A batch whose slot still holds one not yet taken waits for it, as
      // one past the barrier waits for all before it.
      for (int64_t t = taken.load(); !mayBegin(b, t); t = taken.load()) {
        if (stop.load()) return;
        taken.wait(t);
      }
      if (stop.load()) return;
      workOn(b);
    }
  };
  // A check of the largest board, whose findings are made on the workers,
  // was measured a millisecond faster (of some six) on the one heap.
  platform::ShareOneHeap();
  try {
    for (int w = 0; w < workers; ++w) pool.threads.emplace_back(worker);
  } catch (const std::system_error&) {
  }
  go.store(true);
  go.notify_all();

  for (int64_t b = 0; b < batches; ++b) {
    const auto s = static_cast<size_t>(b % window);
    for (int64_t d = done[s].load(); d != b; d = done[s].load()) {
      // Rather than wait, this thread works on the next batch no worker has
      // begun, while it has room: it is running already, and a worker on a
      // processor that slept takes a while to wake.
      int64_t c = next.load();
      if (c < batches && mayBegin(c, b) && next.compare_exchange_strong(c, c + 1))
        workOn(c);
      else
        done[s].wait(d);
    }
    if (failed[s]) std::rethrow_exception(failed[s]);
    take(slots[s]);
    taken.store(b + 1);
    taken.notify_all();
  }
}

}  // namespace boardusers
