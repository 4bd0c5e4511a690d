#pragma once
// A pass over many records whose work per record costs more than reading
// them: worker threads take the batches in turn, and what each batch gave
// is taken on the calling thread in the batches' order, so that the output
// is the same, byte for byte, as one thread's.
#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace boardusers {

// The workers a pass uses at the most: beyond eight, starting them costs
// more than they save on a board of 32,767 users.
inline int MostWorkers() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)); }

// For each batch b from 0 to batches - 1: work(b, slot) on a worker, then
// take(slot) on this thread, in the batches' order. A slot is used again
// once taken, so that a few batches a worker are held at a time however
// many there are. An exception from work is thrown here when its batch's
// turn comes, after every batch before it was taken; one from work or take
// ends the pass, the workers stopped and joined.
template <class Slot, class Work, class Take>
void InOrderedBatches(int64_t batches, Work&& work, Take&& take, int workers = MostWorkers()) {
  workers = static_cast<int>(std::min<int64_t>(workers, batches));
  if (workers <= 1) {  // nothing to share: a thread would cost more than it gives
    Slot slot;
    for (int64_t b = 0; b < batches; ++b) {
      work(b, slot);
      take(slot);
    }
    return;
  }
  const int64_t window = 2 * static_cast<int64_t>(workers);
  std::vector<Slot> slots(static_cast<size_t>(window));
  std::vector<char> done(static_cast<size_t>(window), 0);
  std::vector<std::exception_ptr> failed(static_cast<size_t>(window));
  std::mutex mu;
  std::condition_variable worked, room;
  int64_t next = 0, taken = 0;
  bool stop = false;

  struct Workers {
    std::vector<std::thread> threads;
    std::mutex& mu;
    std::condition_variable& room;
    bool& stop;
    ~Workers() {
      {
        std::lock_guard lock(mu);
        stop = true;
      }
      room.notify_all();
      for (std::thread& t : threads) t.join();
    }
  } pool{{}, mu, room, stop};
  for (int w = 0; w < workers; ++w) {
    pool.threads.emplace_back([&] {
      while (true) {
        int64_t b;
        {
          std::unique_lock lock(mu);
          // A batch whose slot still holds one not yet taken waits for it.
          room.wait(lock, [&] { return stop || next >= batches || next < taken + window; });
          if (stop || next >= batches) return;
          b = next++;
        }
        const auto s = static_cast<size_t>(b % window);
        try {
          work(b, slots[s]);
        } catch (...) {
          failed[s] = std::current_exception();
        }
        {
          std::lock_guard lock(mu);
          done[s] = 1;
        }
        worked.notify_one();
      }
    });
  }

  while (taken < batches) {
    const auto s = static_cast<size_t>(taken % window);
    {
      std::unique_lock lock(mu);
      worked.wait(lock, [&] { return done[s] != 0; });
      done[s] = 0;
    }
    if (failed[s]) std::rethrow_exception(failed[s]);
    take(slots[s]);
    {
      std::lock_guard lock(mu);
      ++taken;
    }
    room.notify_all();
  }
}

}  // namespace boardusers
