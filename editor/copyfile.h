#pragma once
// The editor's file copy: the source's date and time kept, every failure a
// result code, never an exception.
#include <cstdint>
#include <string_view>

#include "platform/file_hooks.h"

namespace editor {

// 0 when copied; 2 when either name is empty (nothing is opened);
// otherwise the code of the failed step (see platform/file_copy.h). Names
// are used as far as an 80-byte DOS name buffer holds them: up to a NUL and
// at most 79 characters. The hooks run before the copy.
int16_t CopyFile(std::string_view source, std::string_view target, const platform::FileHooks& hooks = {});

}  // namespace editor
