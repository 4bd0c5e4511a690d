#pragma once
// The board's texts as the outside world reads them: code page 437 bytes as
// UTF-8, and the quoting of JSON and CSV, for a single text; a pass over
// every user writes them through the writers of text_writer.h.
#include <cstdint>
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
// The character of a UTF-8 text that begins at byte i, whole, for a
// message that names it; a byte that begins none alone.
std::string_view CharacterAt(std::string_view utf8, size_t i);

void AppendHex(std::string& out, std::string_view bytes);
void AppendNumber(std::string& out, int64_t value);
// A JSON string, quotes included.
void AppendJsonString(std::string& out, std::string_view utf8);
// A CSV field, quoted when it holds a comma, a quote or a line end.
void AppendCsvField(std::string& out, std::string_view utf8);

}  // namespace boardusers
