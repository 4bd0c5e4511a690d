#pragma once
// A value of a field set with one key, as a command names it: set, to
// store it, and list's --where, to compare with it, take the same names.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shared/field_description.h"

namespace boardusers {

// The value a keyed field's key, the word the record screen shows for it
// or the value itself names, in small or capital letters; nothing for
// any other text.
std::optional<int16_t> ChoiceNamed(const shared::FieldDescription& f, std::string_view given);
// What ChoiceNamed takes, for a refusal: "the editor's keys N, E, S, the
// words Novice, Expert, Super-Expert or the values 0, 1, 2".
std::string ChoicesTaken(const shared::FieldDescription& f);

}  // namespace boardusers
