/*
 * Holds the key tables of the one-key fields and finds the entry for a key, so the value to store
 * comes from the table.
 */
#include "shared/field_choices.h"

namespace shared {

namespace {
constexpr Choice kYesNo[] = {{'Y', 1}, {'N', 0}};
constexpr Choice kHelpLevel[] = {{'N', 0}, {'E', 1}, {'S', 2}};
constexpr Choice kEditor[] = {{'F', 2}, {'L', 1}, {'N', 0}};
constexpr Choice kChat[] = {{'A', 0}, {'U', 1}};
}  // namespace

std::span<const Choice> YesNoChoices() { return kYesNo; }
std::span<const Choice> HelpLevelChoices() { return kHelpLevel; }
std::span<const Choice> EditorChoices() { return kEditor; }
std::span<const Choice> ChatChoices() { return kChat; }

// The answer points into the caller's table and lives as long as that does; 'y' does not match
// 'Y'.
const Choice* ChoiceOf(std::span<const Choice> choices, unsigned char key) {
  for (const Choice& c : choices)
    if (c.key == key) return &c;
  return nullptr;
}

}  // namespace shared
