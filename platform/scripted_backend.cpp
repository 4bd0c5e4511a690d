/*
 * Feeds queued keys to the program and advances a simulated clock, logging each wait before
 * serving it.
 */
#include "platform/scripted_backend.h"

namespace platform {

void ScriptedBackend::Type(std::string_view text) {
  // The cast keeps bytes above 127 from becoming negative keys.
  for (char ch : text) keys_.push_back(static_cast<uint8_t>(ch));
}

void ScriptedBackend::TypeChar(int ch) { keys_.push_back(ch & 0xFF); }

void ScriptedBackend::TypeScan(int scanCode) {
  keys_.push_back(0);
  keys_.push_back(scanCode & 0xFF);
}

int ScriptedBackend::NextChar() {
  // Recorded even when the queue is empty and input ends.
  waits_.push_back({Wait::Key, 0, shown_});
  if (keys_.empty()) return kEndOfInput;
  int ch = keys_.front();
  keys_.pop_front();
  return ch;
}

void ScriptedBackend::Sleep(double seconds) {
  waits_.push_back({Wait::Sleep, seconds, shown_});
  clock_ += seconds;
  // Past midnight the clock wraps: 86390 plus 20 gives 10.
  if (clock_ >= 86400) clock_ -= 86400;
}

std::vector<ScriptedBackend::Wait> ScriptedBackend::sleeps() const {
  std::vector<Wait> out;
  for (const auto& w : waits_)
    if (w.kind == Wait::Sleep) out.push_back(w);
  return out;
}

}  // namespace platform
