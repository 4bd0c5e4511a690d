#include "shared/field_description.h"

namespace shared {

int64_t NumberOf(const FieldDescription& f, const UserRecord& rec) {
  if (f.kind == FieldKind::Number16) return rec.Get(Int16Field{f.offset});
  return rec.Get(Int32Field{f.offset});
}

std::string_view BytesOf(const FieldDescription& f, const UserRecord& rec) {
  return {reinterpret_cast<const char*>(rec.data()) + f.offset, static_cast<size_t>(f.size)};
}

std::string_view WordOf(const FieldDescription& f, int16_t value) {
  for (const Choice& c : f.choices)
    if (c.value == value) return c.word;
  return f.otherWord;
}

const Choice* ChoiceOf(std::span<const Choice> choices, unsigned char key) {
  for (const Choice& c : choices)
    if (c.key == key) return &c;
  return nullptr;
}

}  // namespace shared
