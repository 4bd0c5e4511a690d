#pragma once
// The record the screens stand on: the record screen and the private menu
// show it, the editors change it, the lists show its access. Its own
// struct so that the code that only reads and writes the record takes
// this and the user file, not the whole editor state.
#include <cstdint>

#include "shared/user_record.h"

namespace editor {

struct ShownRecord {
  int16_t CurrentRecord = 1;
  shared::UserRecord record;  // the one record buffer
  // The record as the file held it when it was read into the buffer: a
  // write first looks whether the file still holds these bytes.
  shared::UserRecord recordAsRead;
};

}  // namespace editor
