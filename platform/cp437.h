#pragma once
// Code page 437, the character set of the DOS screen, against Unicode: how a
// screen byte is shown on a terminal, and which byte a typed character is.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// The character a DOS screen showed for byte b. The bytes that showed as
// nothing (0 and 255) give a plain blank.
char32_t Cp437ToUnicode(uint8_t b);

// The nearest ASCII character to byte b, for a terminal that cannot show
// Unicode: line drawing becomes - | + =, accented letters their base letter.
char Cp437ToAscii(uint8_t b);

// The code page 437 byte of a typed character from 128 up, or -1 when the
// code page has none. Characters below 128 are themselves and not asked here.
int UnicodeToCp437(char32_t ch);

// Writes ch as UTF-8 into out (room for 4 bytes) and returns the length.
size_t EncodeUtf8(char32_t ch, char* out);

// The bytes of the UTF-8 sequence a byte begins: 1 to 4, or 0 for a byte
// that only goes on with one.
int Utf8SequenceLength(unsigned char lead);
// The code point of the UTF-8 sequence at s[i], advancing i past the bytes
// it read; nothing for a malformed sequence.
std::optional<char32_t> DecodeUtf8(std::string_view s, size_t& i);

}  // namespace platform
