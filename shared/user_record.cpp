/*
 * Reads and writes text in the record's byte array; a field's offset plus size must stay within
 * 256, as nothing here checks it.
 */
#include "shared/user_record.h"

#include <algorithm>

namespace shared {

std::string_view UserRecord::FieldView(TextField f) const {
  std::string_view field(reinterpret_cast<const char*>(bytes_.data() + f.offset), static_cast<size_t>(f.size));
  return field.substr(0, field.find('\0'));
}

std::string UserRecord::FieldText(TextField f) const { return std::string(FieldView(f)); }

std::string UserRecord::RawText(TextField f) const {
  return std::string(bytes_.data() + f.offset, bytes_.data() + f.offset + f.size);
}

void UserRecord::StoreText(TextField f, std::string_view text) {
  uint8_t* field = bytes_.data() + f.offset;
  size_t n = std::min(text.size(), static_cast<size_t>(f.size));
  std::copy_n(reinterpret_cast<const uint8_t*>(text.data()), n, field);
  if (n < static_cast<size_t>(f.size)) {
    // "Bob" in a field of 31 fills bytes 0 to 2, the NUL is byte 3 and blanks fill 4 to 30.
    field[n] = 0;
    std::fill(field + n + 1, field + f.size, uint8_t{' '});
  }
}

}  // namespace shared
