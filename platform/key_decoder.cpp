#include "platform/key_decoder.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace platform {
namespace {

constexpr unsigned char kEsc = 0x1b;
// A sequence longer than any key's is noise: it is dropped at this length,
// whether the rest has come or not, rather than waited on for ever.
constexpr size_t kLongestSequence = 32;

DecodedKey Taken(size_t length, DosKey key = {}) { return {length, key}; }
constexpr DecodedKey kWait{};

// Keys named by the final byte of a CSI or SS3 sequence.
struct FinalKey {
  char final;
  TermKey key;
};
constexpr FinalKey kFinalKeys[] = {
    {'A', TermKey::Up},   {'B', TermKey::Down}, {'C', TermKey::Right},   {'D', TermKey::Left},
    {'H', TermKey::Home}, {'F', TermKey::End},  {'P', TermKey::F1},      {'Q', TermKey::F2},
    {'R', TermKey::F3},   {'S', TermKey::F4},   {'Z', TermKey::BackTab},
};

// The VT220 forms, CSI number ~, and where each terminal puts Home and End
// (1 and 4 on the Linux console, tmux and screen, 7 and 8 on rxvt).
struct NumberKey {
  int number;
  TermKey key;
};
constexpr NumberKey kNumberKeys[] = {
    {1, TermKey::Home},   {2, TermKey::Insert},   {3, TermKey::Delete}, {4, TermKey::End},
    {5, TermKey::PageUp}, {6, TermKey::PageDown}, {7, TermKey::Home},   {8, TermKey::End},
    {11, TermKey::F1},    {12, TermKey::F2},      {13, TermKey::F3},    {14, TermKey::F4},
    {15, TermKey::F5},    {17, TermKey::F6},      {18, TermKey::F7},    {19, TermKey::F8},
    {20, TermKey::F9},    {21, TermKey::F10},     {23, TermKey::F11},   {24, TermKey::F12},
};

// rxvt's arrows: CSI a..d with Shift, SS3 a..d with Ctrl.
constexpr TermKey kRxvtArrows[] = {TermKey::Up, TermKey::Down, TermKey::Right, TermKey::Left};

// The numeric keypad in application mode sends SS3 and a letter; on the DOS
// keyboard it typed the characters printed on its keys.
struct KeypadKey {
  char final;
  char32_t ch;
};
constexpr KeypadKey kKeypadKeys[] = {
    {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'},
    {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'}, {'n', '.'}, {'k', '+'},
    {'m', '-'}, {'j', '*'}, {'o', '/'}, {'l', ','}, {'X', '='}, {'M', 13},
};

std::optional<TermKey> ByFinal(char final) {
  for (const auto& k : kFinalKeys)
    if (k.final == final) return k.key;
  return std::nullopt;
}

std::optional<TermKey> ByNumber(int number) {
  for (const auto& k : kNumberKeys)
    if (k.number == number) return k.key;
  return std::nullopt;
}

// xterm's modifier parameter: 1 plus Shift 1, Alt 2, Ctrl 4, Meta 8.
Modifier FromParameter(int m) {
  int bits = m - 1;
  if (bits <= 0) return Modifier::None;
  if (bits & (2 | 8)) return Modifier::Alt;
  if (bits & 4) return Modifier::Ctrl;
  return Modifier::Shift;
}

bool IsParameter(unsigned char b) { return b >= 0x30 && b <= 0x3f; }
bool IsIntermediate(unsigned char b) { return b >= 0x20 && b <= 0x2f; }
bool IsFinal(unsigned char b) { return b >= 0x40 && b <= 0x7e; }

// The numbers of a parameter string "1;5"; nullopt for the private and
// sub-parameter forms, which no key of ours uses.
struct Parameters {
  int count = 0;
  int values[2] = {0, 0};
};
std::optional<Parameters> ParseParameters(std::string_view text) {
  Parameters p;
  if (text.empty()) return p;
  p.count = 1;
  for (char c : text) {
    if (c == ';') {
      if (++p.count > 2) return std::nullopt;
    } else if (c >= '0' && c <= '9') {
      int& v = p.values[p.count - 1];
      if (v > 1000) return std::nullopt;
      v = v * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  return p;
}

// rxvt tells the modifier of a CSI number key by the final byte in place
// of the "~" of the other terminals.
std::optional<Modifier> NumberFinal(char final) {
  switch (final) {
    case '~': return Modifier::None;
    case '$': return Modifier::Shift;
    case '^':
    case '@': return Modifier::Ctrl;
    default: return std::nullopt;
  }
}

// A complete CSI or SS3 sequence: its parameters, intermediates and final.
DosKey ControlSequence(bool ss3, std::string_view parameters, std::string_view intermediates, char final) {
  auto p = ParseParameters(parameters);
  if (!p || !intermediates.empty()) return DosKey{};
  if (ss3) {
    for (const auto& k : kKeypadKeys)
      if (k.final == final) return DosKeyForChar(k.ch);
    if (final >= 'a' && final <= 'd') return DosKeyFor(kRxvtArrows[final - 'a'], Modifier::Ctrl);
  } else {
    if (final >= 'a' && final <= 'd') return DosKeyFor(kRxvtArrows[final - 'a'], Modifier::Shift);
    if (auto byFinal = NumberFinal(final)) {
      auto key = ByNumber(p->values[0]);
      if (!key) return DosKey{};
      return DosKeyFor(*key, p->count == 2 ? FromParameter(p->values[1]) : *byFinal);
    }
  }
  // The modifier is the second number (CSI 1 ; 5 D) or, in the older
  // forms, the only one (CSI 5 D, SS3 5 D).
  auto key = ByFinal(final);
  if (!key) return DosKey{};
  int modifier = p->count == 2 ? p->values[1] : (p->count == 1 ? p->values[0] : 1);
  return DosKeyFor(*key, FromParameter(modifier));
}

// CSI or SS3 at the front of bytes; start is where its body begins.
DecodedKey Sequence(std::string_view bytes, size_t start, bool ss3, bool morePending) {
  // The Linux console's F1..F5: CSI [ A..E.
  if (!ss3 && bytes.size() > start && bytes[start] == '[') {
    if (bytes.size() == start + 1) return morePending ? kWait : Taken(bytes.size());
    char f = bytes[start + 1];
    if (!IsFinal(static_cast<unsigned char>(f))) return Taken(start + 1);
    if (f < 'A' || f > 'E') return Taken(start + 2);
    return Taken(start + 2, DosKeyFor(static_cast<TermKey>(static_cast<int>(TermKey::F1) + (f - 'A'))));
  }
  size_t end = std::min(bytes.size(), kLongestSequence);
  size_t i = start;
  while (i < end && IsParameter(static_cast<unsigned char>(bytes[i]))) ++i;
  size_t parametersEnd = i;
  // rxvt ends its shifted keys with "$", which is an intermediate byte to
  // everyone else; no other key's sequence has one there.
  if (!ss3 && i < end && bytes[i] == '$')
    return Taken(i + 1, ControlSequence(false, bytes.substr(start, i - start), {}, '$'));
  if (!ss3)
    while (i < end && IsIntermediate(static_cast<unsigned char>(bytes[i]))) ++i;
  if (i == kLongestSequence) return Taken(i);
  if (i == bytes.size()) {
    if (morePending) return kWait;
    // Cut off: SS3 alone is Alt+Shift+O; anything longer means nothing.
    if (ss3 && i == start) return Taken(start, DosKeyForAlt('O'));
    return Taken(i);
  }
  auto b = static_cast<unsigned char>(bytes[i]);
  if (!IsFinal(b)) {
    // A byte no sequence holds: what came before it was cut off. SS3 with
    // nothing after it was Alt+Shift+O.
    if (ss3 && i == start) return Taken(start, DosKeyForAlt('O'));
    return Taken(i);
  }
  return Taken(i + 1, ControlSequence(ss3, bytes.substr(start, parametersEnd - start),
                                      bytes.substr(parametersEnd, i - parametersEnd), static_cast<char>(b)));
}

// The UTF-8 character at bytes[at]: its length and code point, or a length
// of 0 when it is incomplete; an invalid byte is a character of its own
// with no code point.
struct Utf8Char {
  size_t length;
  std::optional<char32_t> ch;
};
Utf8Char Utf8At(std::string_view bytes, size_t at) {
  auto lead = static_cast<unsigned char>(bytes[at]);
  if (lead < 0x80) return {1, lead};
  size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                  : lead >= 0xe0 && lead <= 0xef ? 3
                  : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                 : 0;
  if (length == 0) return {1, std::nullopt};
  char32_t ch = lead & (0x7f >> length);
  for (size_t k = 1; k < length; ++k) {
    if (at + k >= bytes.size()) return {0, std::nullopt};
    auto b = static_cast<unsigned char>(bytes[at + k]);
    if ((b & 0xc0) != 0x80) return {k, std::nullopt};
    ch = (ch << 6) | (b & 0x3f);
  }
  return {length, ch};
}

}  // namespace

DecodedKey DecodeKey(std::string_view bytes, bool morePending) {
  if (bytes.empty()) return kWait;
  if (static_cast<unsigned char>(bytes[0]) != kEsc) {
    Utf8Char c = Utf8At(bytes, 0);
    if (c.length == 0) return morePending ? kWait : Taken(bytes.size());
    return Taken(c.length, c.ch ? DosKeyForChar(*c.ch) : DosKey{});
  }
  if (bytes.size() == 1) return morePending ? kWait : Taken(1, DosKeyForChar(kEsc));
  switch (bytes[1]) {
    case '\x1b': return Taken(1, DosKeyForChar(kEsc));  // Esc twice, quickly
    case '[': return Sequence(bytes, 2, false, morePending);
    case 'O': return Sequence(bytes, 2, true, morePending);
    default: break;
  }
  // Esc and a character in one burst: the character typed with Alt.
  Utf8Char c = Utf8At(bytes, 1);
  if (c.length == 0) return morePending ? kWait : Taken(bytes.size());
  return Taken(1 + c.length, c.ch ? DosKeyForAlt(*c.ch) : DosKey{});
}

}  // namespace platform
