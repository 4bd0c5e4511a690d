/*
 * Queued keys leave through NextKey in order; both waits first log the screen last given to Show,
 * not one passed only to Changed.
 */
#include "platform/scripted_backend.h"

namespace platform {

void ScriptedBackend::Type(std::string_view text) {
  size_t next = 0;
  // The cast keeps byte 0xFF at 255, distinct from the -1 that ends the text.
  auto byte = [&] { return next < text.size() ? static_cast<uint8_t>(text[next++]) : -1; };
  while (std::optional<DosKey> key = ReadStreamKey(byte)) keys_.push_back(*key);
}

void ScriptedBackend::TypeChar(int ch) { keys_.push_back(DosKey::Char(static_cast<uint8_t>(ch))); }

void ScriptedBackend::TypeScan(int scanCode) {
  keys_.push_back(DosKey::Extended(static_cast<uint8_t>(scanCode)));
}

std::optional<DosKey> ScriptedBackend::NextKey() {
  // Logged even when no key is left.
  waits_.push_back({Wait::Key, 0, shown_});
  if (keys_.empty()) return std::nullopt;
  DosKey key = keys_.front();
  keys_.pop_front();
  return key;
}

void ScriptedBackend::Sleep(double seconds) {
  waits_.push_back({Wait::Sleep, seconds, shown_});
  clock_ += seconds;
  // Wraps at midnight: 86390 plus 20 gives 10.
  if (clock_ >= 86400) clock_ -= 86400;
}

std::vector<ScriptedBackend::Wait> ScriptedBackend::sleeps() const {
  std::vector<Wait> out;
  for (const auto& w : waits_)
    if (w.kind == Wait::Sleep) out.push_back(w);
  return out;
}

}  // namespace platform
