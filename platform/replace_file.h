#pragma once
// A whole file written anew without ever leaving half of it on disk.
#include <string_view>

#include "platform/file_hooks.h"

namespace platform {

// Replace a whole file safely: the bytes go to a new temporary file beside
// it that takes the old file's owner, group and permission bits, are
// flushed, and the temporary file is renamed over the old one. Where the new
// file cannot carry that owner (this account may write the file but not
// give a file to another), the bytes are written over the old file in
// place, so that the board's other accounts keep their access. A file named
// through symbolic links that the rule of link_rule.h follows is replaced
// where they lead, and they stay; any other link is a RefusedLink, with
// nothing written. Once renamed, the name must hold the file written, else
// a FileRefusal (75) says it was replaced meanwhile. Leftover temporary
// files of an interrupted replace are removed first. Throws RunTimeError.
// The hooks run before anything is written.
void ReplaceFile(std::string_view dosPath, std::string_view bytes, const FileHooks& hooks = {});

}  // namespace platform
