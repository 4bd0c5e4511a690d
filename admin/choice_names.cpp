/*
 * Matches a typed name against a field's choices, and words the list of names for a refusal; both
 * walk field.choices, so a new choice reaches both.
 */
#include "admin/choice_names.h"

#include "shared/text_rules.h"

namespace boardusers {

std::optional<int16_t> ChoiceNamed(const shared::FieldDescription& field, std::string_view given) {
  const std::string capitals = shared::Capitals(given);
  // The key is compared as it stands, against text already in capitals. The first choice that
  // matches wins.
  for (const shared::Choice& c : field.choices)
    if (capitals == std::string(1, static_cast<char>(c.key)) ||
        capitals == shared::Capitals(shared::TrimBlanks(c.word)) || capitals == std::to_string(c.value))
      return c.value;
  return std::nullopt;
}

std::string ChoicesTaken(const shared::FieldDescription& field) {
  std::string keys, words, values;
  for (const shared::Choice& c : field.choices) {
    std::string_view comma = keys.empty() ? "" : ", ";
    keys += std::string(comma) + static_cast<char>(c.key);
    words += std::string(comma) + shared::TrimBlanks(c.word);
    values += std::string(comma) + std::to_string(c.value);
  }
  return "the editor's keys " + keys + ", the words " + words + " or the values " + values;
}

}  // namespace boardusers
