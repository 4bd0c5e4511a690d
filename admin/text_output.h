#pragma once
// The board's texts as the outside world reads them: code page 437 bytes as
// UTF-8, and the quoting of JSON and CSV. Everything appends to one buffer,
// so that a command over the whole board writes its output in one go.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace boardusers {

// Each byte as its code page 437 character; 255 as the no-break space it
// is in the code page, so that the text reads back to the same bytes.
void AppendUtf8(std::string& out, std::string_view cp437);
std::string Utf8FromCp437(std::string_view cp437);
// A typed UTF-8 text as code page 437 bytes; nothing when it is not UTF-8
// or holds a character the code page has not.
std::optional<std::string> Cp437FromUtf8(std::string_view utf8);

void AppendHex(std::string& out, std::string_view bytes);
void AppendNumber(std::string& out, int64_t value);
// A JSON string, quotes included.
void AppendJsonString(std::string& out, std::string_view utf8);
// A CSV field, quoted when it holds a comma, a quote or a line end.
void AppendCsvField(std::string& out, std::string_view utf8);

// Output made in a buffer and written a large piece at a time: one write
// call a megabyte, and no more memory than that however large the board.
class ChunkedOutput {
 public:
  explicit ChunkedOutput(std::ostream& out) : out_(out) { buffer.reserve(kChunk + kChunk / 4); }
  // Writes what the buffer holds once it is a chunk or more.
  void Pass();
  void Flush();
  std::string buffer;

 private:
  static constexpr size_t kChunk = size_t{1} << 20;
  std::ostream& out_;
};

}  // namespace boardusers
