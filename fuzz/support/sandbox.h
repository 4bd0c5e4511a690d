#pragma once
// One directory per fuzzing process, made on the first call and removed at
// exit: the process works in it (CORBIEL.CFG is looked for there) and it is
// drive F: of the DOS paths (DOS_DRIVE_F). Targets write their files into
// it afresh for every input.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/plain_compare.h"

namespace fuzzsupport {

struct ChangedPaths;

// Host path of the sandbox, without a trailing "/".
const std::string& SandboxDir();

// Files by their path under the sandbox ("Board/MWORK/USERS.DAT").
using Files = std::map<std::string, std::string, PathLess>;

void WriteFile(const std::string& rel, std::string_view bytes);
std::optional<std::string> ReadFile(const std::string& rel);
// Every regular file under the sandbox.
Files Snapshot();
// `files` brought up to date with the sandbox at the paths that changed.
void Refresh(Files& files, const ChangedPaths& changed);
// The sandbox holds exactly these files afterwards (directories of them
// made, everything else removed). Only what changed since the last reset,
// or differs from what it wrote, is written again.
void ResetTo(const Files& files);

// Makes DOS drive `letter` stand for the host directory dir.
void MapDrive(char letter, const std::string& dir);

// Writes the seeds of a target to $CORBIEL_FUZZ_SEEDS/<n> and exits, when
// that variable is set; scripts/fuzz seeds each corpus this way.
void WriteSeedsIfAsked(const std::vector<std::string>& seeds);

}  // namespace fuzzsupport
