#pragma once
// The board's texts as the outside world reads them: code page 437 bytes as
// UTF-8, in a JSON string and in a CSV field; numbers and bytes as digits.
// Each appends to a string, which keeps its own bounds.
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

// Two small hex digits a byte.
void AppendHex(std::string& out, std::string_view bytes);
void AppendNumber(std::string& out, int64_t value);

// A JSON string, quotes included, of a UTF-8 text: quotes, backslashes and
// control characters escaped.
void AppendJsonString(std::string& out, std::string_view utf8);
// The same of a board's text: its UTF-8 as AppendJsonString writes it.
void AppendJsonText(std::string& out, std::string_view cp437);
// A board's text as a CSV field: its UTF-8, quoted (its quotes doubled)
// when that holds a comma, a quote or a line end.
void AppendCsvText(std::string& out, std::string_view cp437);

}  // namespace boardusers
