#pragma once
// Work that can take long (a flush to the device, a whole file written
// anew, a copy) first lets the screen catch up: the terminal is updated at
// a steady pace, and a change made just before such work would otherwise
// wait unseen until it is over.
#include <functional>

namespace platform {

// Called by the file layer before each such operation.
void BeforeSlowOperation();

// While one of these lives, BeforeSlowOperation calls its function; the
// latest one made is the one called.
class SlowOperationWatch {
 public:
  explicit SlowOperationWatch(std::function<void()> before);
  ~SlowOperationWatch();
  SlowOperationWatch(const SlowOperationWatch&) = delete;
  SlowOperationWatch& operator=(const SlowOperationWatch&) = delete;

 private:
  std::function<void()> before_;
  friend void BeforeSlowOperation();
};

}  // namespace platform
