#pragma once
// Where the NULs and the blanks of a record's texts stand, found for all
// of its text fields at once: a pass over every user asks each field for
// its length and for what follows its end, and a search of each field in
// turn was measured to cost more than the rest of the work on it.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "shared/user_record.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace boardusers {

class TextMarks {
 public:
  // The texts lie in the first 128 bytes: one bit a byte in two words.
  static constexpr int kReach = 128;

  explicit TextMarks(const shared::UserRecord& rec) {
    const uint8_t* p = rec.data();
#if defined(__SSE2__)
    for (int w = 0; w < 2; ++w) {
      uint64_t nul = 0, blank = 0;
      for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 64 * w + 16 * k));
        nul |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128()))))
               << (16 * k);
        blank |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')))))
                 << (16 * k);
      }
      nul_[w] = nul;
      blank_[w] = blank;
    }
#else
    for (int i = 0; i < kReach; ++i) {
      nul_[i / 64] |= static_cast<uint64_t>(p[i] == 0) << (i % 64);
      blank_[i / 64] |= static_cast<uint64_t>(p[i] == ' ') << (i % 64);
    }
#endif
  }

  // A field's bytes up to its first NUL, or all of them, as FieldView
  // gives them; the field ends within the first kReach bytes.
  size_t Length(shared::TextField f) const {
    const uint64_t stop = Bits(nul_, f.offset) | (uint64_t{1} << f.size);
    return static_cast<size_t>(std::countr_zero(stop));
  }
  std::string_view View(const shared::UserRecord& rec, shared::TextField f) const {
    return {reinterpret_cast<const char*>(rec.data()) + f.offset, Length(f)};
  }
  // Only blanks from byte at to the end of the field, at counted in it.
  bool BlanksFrom(shared::TextField f, size_t at) const {
    if (at >= static_cast<size_t>(f.size)) return true;
    const uint64_t rest = ~Bits(blank_, f.offset + static_cast<int>(at));
    return (rest & Low(f.size - static_cast<int>(at))) == 0;
  }
  // The field is what storing its text writes: the text, one NUL and
  // blanks to the end; a text that fills the field is the field.
  bool StoredAsText(shared::TextField f) const { return BlanksFrom(f, Length(f) + 1); }
  // Any byte before the field's end that is not a blank.
  bool AnyNotBlank(shared::TextField f) const { return !BlanksFrom({f.offset, static_cast<int>(Length(f))}, 0); }

 private:
  // Bits from offset on, the field's at the bottom (no field is 64 bytes).
  static uint64_t Bits(const uint64_t (&w)[2], int offset) {
    if (offset >= 64) return w[1] >> (offset - 64);
    if (offset == 0) return w[0];
    return (w[0] >> offset) | (w[1] << (64 - offset));
  }
  static uint64_t Low(int n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; }
  uint64_t nul_[2] = {}, blank_[2] = {};
};

}  // namespace boardusers
