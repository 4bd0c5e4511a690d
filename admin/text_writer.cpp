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

// The forms a text is written in; each has its table of what a byte
// becomes, and the bytes it leaves as they are.
enum class Form { Utf8, Json, CsvQuoted };

// Any byte of x is below 32 or from 127 up (UTF-8 changes them), or, in
// the form, one it quotes: eight bytes judged at once, as most of a
// board's texts are plain ASCII letters, digits and blanks.
constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
constexpr uint64_t AnyZero(uint64_t x) { return (x - kOnes) & ~x & kHighs; }
template <Form F>
constexpr bool AnyNotPlain(uint64_t x) {
  uint64_t found = ((x - 32 * kOnes) & ~x & kHighs) | (x & kHighs) | AnyZero(x ^ (127 * kOnes));
  if constexpr (F != Form::Utf8) found |= AnyZero(x ^ ('"' * kOnes));
  if constexpr (F == Form::Json) found |= AnyZero(x ^ ('\\' * kOnes));
  return found != 0;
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
  std::array<Piece, 256> pieces[3];            // by Form
  std::array<bool, 256> plain[3] = {};         // the byte stands for itself, by Form
  std::array<bool, 256> quotesCsv{};           // a CSV field with it must be quoted
  ByteTables() {
    auto set = [&](Form form, int b, std::string_view text) {
      Piece& piece = pieces[static_cast<int>(form)][b];
      piece.size = static_cast<uint8_t>(text.size());
      std::memcpy(piece.text, text.data(), text.size());
      plain[static_cast<int>(form)][b] = text == std::string(1, static_cast<char>(b));
    };
    for (int b = 0; b < 256; ++b) {
      // 255 as the no-break space it is in the code page, so that the text
      // reads back to the same bytes.
      char32_t ch = b == 255 ? U'\u00A0' : platform::Cp437ToUnicode(static_cast<uint8_t>(b));
      char buf[4];
      const std::string utf8(buf, platform::EncodeUtf8(ch, buf));
      std::string json;
      AppendJsonString(json, utf8);
      std::string quotedCsv;
      AppendCsvField(quotedCsv, utf8 + ",");  // forced into quotes
      set(Form::Utf8, b, utf8);
      set(Form::Json, b, std::string_view(json).substr(1, json.size() - 2));
      set(Form::CsvQuoted, b, std::string_view(quotedCsv).substr(1, quotedCsv.size() - 3));
      std::string plainCsv;
      AppendCsvField(plainCsv, utf8);
      quotesCsv[b] = plainCsv != utf8;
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

// The text from p to end in a form, up to a NUL when toNul: eight plain
// bytes at a time while they are, the last eight (over some already
// written) when all before them were plain, else a byte at a time.
template <Form F, bool toNul>
char* PutIn(char* at, const char* p, const char* end) {
  const ByteTables& t = Tables();
  const auto& pieces = t.pieces[static_cast<int>(F)];
  const auto& plain = t.plain[static_cast<int>(F)];
  const char* begin = p;
  uint64_t eight;
  for (; end - p >= 8; p += 8, at += 8) {
    std::memcpy(&eight, p, 8);
    if (AnyNotPlain<F>(eight)) break;
    std::memcpy(at, &eight, 8);
  }
  if (p < end && end - p < 8 && end - begin >= 8) {
    std::memcpy(&eight, end - 8, 8);
    if (!AnyNotPlain<F>(eight)) {
      std::memcpy(at - (8 - (end - p)), &eight, 8);
      return at + (end - p);
    }
  }
  for (; p < end; ++p) {
    const auto b = static_cast<unsigned char>(*p);
    if (toNul && b == 0) break;
    if (plain[b])
      *at++ = static_cast<char>(b);
    else
      at = PutPiece(at, pieces[b]);
  }
  return at;
}

template <bool toNul>
char* PutJson(char* at, std::string_view text) {
  *at++ = '"';
  at = PutIn<Form::Json, toNul>(at, text.data(), text.data() + text.size());
  *at++ = '"';
  return at;
}

}  // namespace

char* PutUtf8(char* at, std::string_view cp437) {
  return PutIn<Form::Utf8, false>(at, cp437.data(), cp437.data() + cp437.size());
}

char* PutJsonText(char* at, std::string_view cp437) { return PutJson<false>(at, cp437); }

char* PutJsonFieldText(char* at, std::string_view field) { return PutJson<true>(at, field); }

char* PutCsvText(char* at, std::string_view cp437) {
  const auto& t = Tables();
  bool quoted = false;
  for (char c : cp437) quoted |= t.quotesCsv[static_cast<unsigned char>(c)];
  if (!quoted) return PutUtf8(at, cp437);
  *at++ = '"';
  at = PutIn<Form::CsvQuoted, false>(at, cp437.data(), cp437.data() + cp437.size());
  *at++ = '"';
  return at;
}

}  // namespace boardusers
