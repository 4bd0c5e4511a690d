#pragma once
// What a program hands the file layer. Work that can take long (a flush to
// the device, a whole file written anew, a copy, a wait for a lock) first
// lets the screen catch up: the terminal is updated at a steady pace, and a
// change made just before such work would otherwise wait unseen until it is
// over. A program without a screen hands nothing.
#include <functional>

namespace platform {

struct FileHooks {
  std::function<void()> beforeSlowWork;

  void BeforeSlowWork() const {
    if (beforeSlowWork) beforeSlowWork();
  }
};

}  // namespace platform
