#include "shared/user_record.h"

#include <algorithm>

namespace shared {

std::string UserRecord::FieldText(TextField f) const {
  const auto* begin = bytes_.data() + f.offset;
  const auto* end = begin + f.size;
  const auto* nul = std::find(begin, end, uint8_t{0});
  return std::string(begin, nul);
}

std::string UserRecord::RawText(TextField f) const {
  return std::string(bytes_.data() + f.offset, bytes_.data() + f.offset + f.size);
}

void UserRecord::StoreText(TextField f, std::string_view text) {
  uint8_t* field = bytes_.data() + f.offset;
  size_t n = std::min(text.size(), static_cast<size_t>(f.size));
  std::copy_n(reinterpret_cast<const uint8_t*>(text.data()), n, field);
  if (n < static_cast<size_t>(f.size)) {
    field[n] = 0;
    std::fill(field + n + 1, field + f.size, uint8_t{' '});
  }
}

}  // namespace shared
