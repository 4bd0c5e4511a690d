#include "admin/text_writer.h"

#include <array>
#include <cstring>
#include <string>

#include "admin/text_output.h"
#include "platform/cp437.h"

namespace boardusers {

void TextBuffer::Grow(size_t n) {
  size_t capacity = std::max(2 * capacity_, size_ + n);
  std::unique_ptr<char[]> data(new char[capacity]);  // not cleared: every byte kept is written first
  if (size_) std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

void TextBuffer::Append(std::string_view text) { Done(Put(Room(text.size()), text)); }

namespace {

// Any byte of x is below 32, from 127 up, or one of the three that JSON
// or CSV quote ('"', ',', '\\'): eight bytes judged at once, as most of a
// board's texts are plain ASCII letters, digits and blanks.
constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
constexpr uint64_t AnyZero(uint64_t x) { return (x - kOnes) & ~x & kHighs; }
constexpr bool AnyNotPlain(uint64_t x) {
  return (((x - 32 * kOnes) & ~x & kHighs) | (x & kHighs) | AnyZero(x ^ (127 * kOnes)) | AnyZero(x ^ ('"' * kOnes)) |
          AnyZero(x ^ (',' * kOnes)) | AnyZero(x ^ ('\\' * kOnes))) != 0;
}

// What one byte of code page 437 text becomes in each form. JSON's and
// CSV's quoting are taken from the string functions themselves, one byte
// at a time, so that both ways of writing a text give the same characters:
// those functions treat UTF-8 a byte at a time, and what they look for is
// ASCII, which no byte of a longer UTF-8 sequence is.
struct Piece {
  uint8_t size = 0;
  char text[kMostPerByte] = {};
};

struct ByteTables {
  std::array<Piece, 256> utf8, json, csv;
  std::array<bool, 256> plain{};         // the same byte in every form
  std::array<bool, 256> quotesCsv{};     // a CSV field with it must be quoted
  ByteTables() {
    auto set = [](Piece& piece, std::string_view text) {
      piece.size = static_cast<uint8_t>(text.size());
      std::memcpy(piece.text, text.data(), text.size());
    };
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      // 255 as the no-break space it is in the code page, so that the text
      // reads back to the same bytes.
      char32_t ch = b == 255 ? U'\u00A0' : platform::Cp437ToUnicode(static_cast<uint8_t>(b));
      char buf[4];
      const std::string utf8(buf, platform::EncodeUtf8(ch, buf));
      std::string json;
      AppendJsonString(json, utf8);
      std::string quotedCsv;
      AppendCsvField(quotedCsv, utf8 + ",");  // forced into quotes
      set(this->utf8[b], utf8);
      set(this->json[b], std::string_view(json).substr(1, json.size() - 2));
      set(csv[b], std::string_view(quotedCsv).substr(1, quotedCsv.size() - 3));
      std::string plainCsv;
      AppendCsvField(plainCsv, utf8);
      quotesCsv[b] = plainCsv != utf8;
      plain[b] = utf8 == std::string_view(&byte, 1) && this->json[b].size == 1 && csv[b].size == 1 && !quotesCsv[b];
    }
  }
};

const ByteTables& Tables() {
  static const ByteTables tables;
  return tables;
}

char* PutPiece(char* at, const Piece& piece) {
  std::memcpy(at, piece.text, kMostPerByte);  // the whole piece: one move, its size is what counts
  return at + piece.size;
}

// The text in a form: eight plain bytes at a time where they are, else a
// byte at a time.
char* PutIn(char* at, std::string_view cp437, const std::array<Piece, 256>& form, const std::array<bool, 256>& plain) {
  const char* p = cp437.data();
  const char* end = p + cp437.size();
  while (p < end) {
    if (end - p >= 8) {
      uint64_t eight;
      std::memcpy(&eight, p, 8);
      if (!AnyNotPlain(eight)) {
        std::memcpy(at, p, 8);
        at += 8;
        p += 8;
        continue;
      }
    }
    const auto b = static_cast<unsigned char>(*p++);
    if (plain[b])
      *at++ = static_cast<char>(b);
    else
      at = PutPiece(at, form[b]);
  }
  return at;
}

}  // namespace

char* PutUtf8(char* at, std::string_view cp437) {
  const auto& t = Tables();
  return PutIn(at, cp437, t.utf8, t.plain);
}

char* PutJsonText(char* at, std::string_view cp437) {
  const auto& t = Tables();
  *at++ = '"';
  at = PutIn(at, cp437, t.json, t.plain);
  *at++ = '"';
  return at;
}

char* PutCsvText(char* at, std::string_view cp437) {
  const auto& t = Tables();
  bool quoted = false;
  for (char c : cp437) quoted |= t.quotesCsv[static_cast<unsigned char>(c)];
  *at = '"';
  at = PutIn(at + quoted, cp437, quoted ? t.csv : t.utf8, t.plain);
  if (!quoted) return at;
  *at++ = '"';
  return at;
}

}  // namespace boardusers
