#pragma once
// The fields a sysop sets with one key: the keys of each question and menu
// and the value each writes. Only these values are ever written.
#include <cstdint>
#include <span>

namespace shared {

struct Choice {
  unsigned char key;  // upper case
  int16_t value;
};

// Locked out, marked for deletion, net poster: Y 1, N 0.
std::span<const Choice> YesNoChoices();
// N Novice 0, E Expert 1, S Super-Expert 2.
std::span<const Choice> HelpLevelChoices();
// F full-screen 2, L line editor 1, N no default 0.
std::span<const Choice> EditorChoices();
// A available 0, U unavailable 1.
std::span<const Choice> ChatChoices();

// The choice of an upper-cased key; nullptr when it is none of them.
const Choice* ChoiceOf(std::span<const Choice> choices, unsigned char key);

}  // namespace shared
