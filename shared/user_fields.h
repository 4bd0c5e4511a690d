#pragma once
// Every field of the user record, each described once (field_description.h)
// in one table in the record's order, byte for byte: boardusers' list,
// show, export, set and check and the editor's record screen read it, so a
// field is named, judged, decoded and stored the same way by each.
#include <span>
#include <string>
#include <string_view>

#include "shared/field_description.h"

namespace shared {

std::span<const FieldDescription> UserFields();
// The field of that name; nullptr when there is none.
const FieldDescription* FieldNamed(std::string_view name);
// The field names, comma-separated, for a message that lists them.
std::string FieldNames();
// The field that starts at a layout constant's offset.
const FieldDescription& DescriptionAt(int offset);
template <class LayoutField>
const FieldDescription& DescriptionOf(LayoutField field) {
  return DescriptionAt(field.offset);
}

}  // namespace shared
