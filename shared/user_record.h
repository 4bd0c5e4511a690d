#pragma once
// The board's 256-byte user record. The record is kept as the bytes the file
// holds, so that every byte no field covers goes back exactly as read; the
// fields are read and written at their offsets, little-endian on any host.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace shared {

struct TextField {
  int offset;
  int size;
};
struct Int16Field {
  int offset;
};
struct Int32Field {
  int offset;
};

namespace fields {
inline constexpr TextField Name{0, 31};
inline constexpr TextField Password{31, 16};
inline constexpr TextField Address{47, 31};
inline constexpr TextField PhoneNumber{78, 13};
inline constexpr TextField BirthDate{91, 9};
inline constexpr TextField FirstCallDate{100, 9};
inline constexpr TextField LastCall{109, 15};
inline constexpr TextField Reserved124{124, 9};
inline constexpr Int16Field SecurityLevel{133};
inline constexpr Int16Field CallCount{135};
inline constexpr Int16Field TimeLeftToday{137};
inline constexpr TextField Reserved139{139, 4};
inline constexpr Int16Field Protocol{143};
inline constexpr Int16Field HelpLevel{145};
inline constexpr Int16Field LockedOut{147};
inline constexpr Int16Field Deleted{149};
inline constexpr TextField Reserved151{151, 12};
inline constexpr Int16Field NetStatus{163};
inline constexpr Int32Field UploadCount{165};
inline constexpr Int32Field DownloadCount{169};
inline constexpr Int32Field KilobytesUploaded{173};
inline constexpr Int32Field KilobytesDownloaded{177};
inline constexpr Int32Field MessageCount{181};
inline constexpr Int16Field DefaultEditor{185};
inline constexpr Int16Field ChatStatus{187};
inline constexpr TextField Reserved189{189, 67};
}  // namespace fields

class UserRecord {
 public:
  static constexpr int kSize = 256;

  int16_t Get(Int16Field f) const {
    return static_cast<int16_t>(bytes_[f.offset] | bytes_[f.offset + 1] << 8);
  }
  int32_t Get(Int32Field f) const {
    uint32_t v = uint32_t{bytes_[f.offset]} | uint32_t{bytes_[f.offset + 1]} << 8 |
                 uint32_t{bytes_[f.offset + 2]} << 16 | uint32_t{bytes_[f.offset + 3]} << 24;
    return static_cast<int32_t>(v);
  }
  void Set(Int16Field f, int16_t value) {
    auto v = static_cast<uint16_t>(value);
    bytes_[f.offset] = static_cast<uint8_t>(v);
    bytes_[f.offset + 1] = static_cast<uint8_t>(v >> 8);
  }
  void Set(Int32Field f, int32_t value) {
    auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes_[f.offset + i] = static_cast<uint8_t>(v >> (8 * i));
  }

  // The bytes before the first NUL, or the whole field when it has none.
  std::string FieldText(TextField f) const;
  // The same text in place, valid while the record is.
  std::string_view FieldView(TextField f) const;
  // The text, one NUL, then blanks to the field's size; cut to the size when
  // the text and its NUL do not fit.
  void StoreText(TextField f, std::string_view text);
  // All bytes of the field, NUL and padding included.
  std::string RawText(TextField f) const;

  uint8_t* data() { return bytes_.data(); }
  const uint8_t* data() const { return bytes_.data(); }
  std::array<uint8_t, kSize>& bytes() { return bytes_; }
  const std::array<uint8_t, kSize>& bytes() const { return bytes_; }

 private:
  std::array<uint8_t, kSize> bytes_{};
};

// A user file ends in a record whose name begins with a byte from "A" (65)
// to "z" (122); the editor does not take a file that does not.
inline bool EndsAUserFile(uint8_t firstNameByte) { return firstNameByte >= 65 && firstNameByte <= 122; }

}  // namespace shared
