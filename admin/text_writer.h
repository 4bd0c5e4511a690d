#pragma once
// Writing the board's texts and numbers into a buffer through a pointer:
// room is made once for a whole line or record, so that a command over
// every user checks no capacity and builds no string for each field.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace boardusers {

// A growing block of characters, written at Room(n) and kept up to Done(end).
class TextBuffer {
 public:
  // Where to write at most n characters on.
  char* Room(size_t n) {
    if (capacity_ - size_ < n) Grow(n);
    return data_.get() + size_;
  }
  void Done(const char* end) { size_ = static_cast<size_t>(end - data_.get()); }
  void Append(std::string_view text);
  void clear() { size_ = 0; }
  std::string_view view() const { return {data_.get(), size_}; }

 private:
  void Grow(size_t n);
  std::unique_ptr<char[]> data_;
  size_t size_ = 0, capacity_ = 0;
};

// The most characters a byte of code page 437 text becomes in any of the
// forms below (\u00XX), and what the quotes around it add.
inline constexpr size_t kMostPerByte = 6;
inline constexpr size_t kQuotes = 2;
// The most characters of a number of up to 64 bits, sign included.
inline constexpr size_t kMostDigits = 20;

// Each writes at at and returns the end of what it wrote. The small ones
// are here to be inlined: they run for every field of every user.
inline char* Put(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}
// A literal's characters without its NUL, moved as a constant size.
template <size_t N>
inline char* Put(char* at, const char (&text)[N]) {
  std::memcpy(at, text, N - 1);
  return at + N - 1;
}

namespace detail {
// "00" to "99", and each byte's two hex digits.
struct DigitTables {
  char decimal[200];
  char hex[512];
  constexpr DigitTables() : decimal(), hex() {
    constexpr char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 100; ++i) {
      decimal[2 * i] = static_cast<char>('0' + i / 10);
      decimal[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    for (int b = 0; b < 256; ++b) {
      hex[2 * b] = kHex[b >> 4];
      hex[2 * b + 1] = kHex[b & 15];
    }
  }
};
inline constexpr DigitTables kDigits;
inline constexpr uint64_t kPowersOfTen[20] = {1ull,
                                              10ull,
                                              100ull,
                                              1000ull,
                                              10000ull,
                                              100000ull,
                                              1000000ull,
                                              10000000ull,
                                              100000000ull,
                                              1000000000ull,
                                              10000000000ull,
                                              100000000000ull,
                                              1000000000000ull,
                                              10000000000000ull,
                                              100000000000000ull,
                                              1000000000000000ull,
                                              10000000000000000ull,
                                              100000000000000000ull,
                                              1000000000000000000ull,
                                              10000000000000000000ull};
}  // namespace detail

inline char* PutNumber(char* at, int64_t value) {
  uint64_t v = static_cast<uint64_t>(value);
  if (value < 0) {
    *at++ = '-';
    v = 0 - v;
  }
  // Most of a user's numbers are flags and levels of one digit.
  if (v < 10) {
    *at = static_cast<char>('0' + v);
    return at + 1;
  }
  // The count of digits from the count of bits (1233 / 4096 is just over
  // log10(2)), one short where the number is below the power it reaches;
  // 0 is counted as 1, which has its one digit.
  const uint64_t u = v | 1;
  const auto t = static_cast<size_t>((std::bit_width(u) * 1233) >> 12);
  const int digits = static_cast<int>(t) + (u >= detail::kPowersOfTen[t] ? 1 : 0);
  // From the right, two digits at a time.
  char* end = at + digits;
  char* d = end;
  while (v >= 100) {
    d -= 2;
    std::memcpy(d, detail::kDigits.decimal + 2 * (v % 100), 2);
    v /= 100;
  }
  if (v >= 10)
    std::memcpy(d - 2, detail::kDigits.decimal + 2 * v, 2);
  else
    d[-1] = static_cast<char>('0' + v);
  return end;
}

// Two small hex digits a byte: sixteen bytes at a time with the vector
// instructions every x86-64 has, else four at a time where the host keeps
// its numbers little-endian, as the reserved bytes of every user are many.
inline char* PutHex(char* at, std::string_view bytes) {
  const char* p = bytes.data();
  const char* end = p + bytes.size();
#if defined(__SSE2__)
  for (; end - p >= 16; p += 16, at += 32) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i low = _mm_and_si128(v, nibble), high = _mm_and_si128(_mm_srli_epi16(v, 4), nibble);
    // 10 to 15 move from after '9' to 'a'.
    auto digits = [](__m128i x) {
      const __m128i letter = _mm_cmpgt_epi8(x, _mm_set1_epi8(9));
      return _mm_add_epi8(_mm_add_epi8(x, _mm_set1_epi8('0')), _mm_and_si128(letter, _mm_set1_epi8('a' - '0' - 10)));
    };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), digits(_mm_unpacklo_epi8(high, low)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 16), digits(_mm_unpackhi_epi8(high, low)));
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    for (; end - p >= 4; p += 4, at += 8) {
      uint32_t four;
      std::memcpy(&four, p, 4);
      // Each byte to its own 16 bits, then its high nibble to the first
      // character and its low one to the second.
      uint64_t x = four;
      x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
      x = (x | (x << 8)) & 0x00FF00FF00FF00FFull;
      x = ((x >> 4) & 0x000F000F000F000Full) | ((x & 0x000F000F000F000Full) << 8);
      const uint64_t letters = ((x + 0x0606060606060606ull) >> 4) & 0x0101010101010101ull;
      x += 0x3030303030303030ull + letters * ('a' - '0' - 10);
      std::memcpy(at, &x, 8);
    }
  }
  for (; p < end; ++p, at += 2) std::memcpy(at, detail::kDigits.hex + 2 * static_cast<unsigned char>(*p), 2);
  return at;
}

// Each byte as its code page 437 character in UTF-8, as AppendUtf8 gives it.
char* PutUtf8(char* at, std::string_view cp437);
// That UTF-8 as a JSON string, quotes included, as AppendJsonString gives it.
char* PutJsonText(char* at, std::string_view cp437);
// The same of a record's text field given whole: its bytes up to the
// first NUL, or all of them when it has none, as the record reads it.
char* PutJsonFieldText(char* at, std::string_view field);
// That UTF-8 as a CSV field, quoted when it must be, as AppendCsvField gives it.
char* PutCsvText(char* at, std::string_view cp437);

}  // namespace boardusers
