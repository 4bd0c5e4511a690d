#include "editor/text_table.h"

#include <cstring>
#include <new>

namespace editor {

namespace {
constexpr uint32_t kLongText = 255;               // the length stands before the text
constexpr size_t kMostChars = size_t{1} << 24;    // what an entry's offset can reach
}  // namespace

TextTable& TextTable::operator=(std::initializer_list<std::string_view> texts) {
  assign(0);
  for (std::string_view t : texts) push_back(t);
  return *this;
}

const std::string_view TextTable::operator[](size_t i) const {
  uint32_t e = entries_.at(i);
  size_t at = e >> 8;
  size_t length = e & 0xFF;
  if (length == kLongText) {
    uint32_t whole;
    std::memcpy(&whole, chars_.data() + at, sizeof whole);
    at += sizeof whole;
    length = whole;
  }
  return std::string_view(chars_).substr(at, length);
}

uint32_t TextTable::Store(std::string_view text) {
  if (text.empty()) return 0;
  size_t at = chars_.size();
  bool isLong = text.size() >= kLongText;
  size_t needed = at + text.size() + (isLong ? sizeof(uint32_t) : 0);
  // The texts of a run only grow by what the sysop changes, so this is
  // reached only where memory would give out anyway.
  if (needed > kMostChars) throw std::bad_alloc();
  if (isLong) {
    auto whole = static_cast<uint32_t>(text.size());
    chars_.append(reinterpret_cast<const char*>(&whole), sizeof whole);
  }
  chars_.append(text);
  return static_cast<uint32_t>(at) << 8 | (isLong ? kLongText : static_cast<uint32_t>(text.size()));
}

void TextTable::Set(size_t i, std::string_view text) {
  uint32_t e = Store(text);
  entries_.at(i) = e;
}

// Texts are never changed where they stand (a new text goes at the end),
// so two entries can share one.
void TextTable::SetSameAs(size_t i, size_t other) { entries_.at(i) = entries_.at(other); }

void TextTable::assign(size_t count, std::string_view text) {
  chars_.clear();
  chars_.shrink_to_fit();
  entries_.assign(count, 0);
  entries_.shrink_to_fit();
  uint32_t e = Store(text);
  for (uint32_t& entry : entries_) entry = e;
}

void TextTable::resize(size_t count) { entries_.resize(count, 0); }

void TextTable::push_back(std::string_view text) { entries_.push_back(Store(text)); }

}  // namespace editor
