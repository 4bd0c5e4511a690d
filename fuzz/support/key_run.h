#pragma once
// A key stream on the default board, every key judged: the board's files
// change only as the command at hand may change them, the screen stays in
// bounds and a private list shows what the board holds.
#include <cstdint>
#include <string_view>

#include "support/sandbox.h"
#include "support/session.h"

namespace fuzzsupport {

// Runs keys on `board` (written afresh); a run-time error is a finding,
// since on a sound board none may reach the top.
SessionEnd CheckedKeyRun(const Files& board, uint8_t flags, std::string_view keys);

}  // namespace fuzzsupport
