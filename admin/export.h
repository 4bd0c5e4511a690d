#pragma once
// The export's form of one user, which show --format json shares.
#include <cstdint>
#include <string>

#include "shared/user_record.h"

namespace boardusers {

// {"record":N, then every field by its name...}: texts decoded to UTF-8,
// numbers as numbers, reserved bytes as hex, each date beside its reading,
// and a text's every byte as hex where the text alone does not give them
// back. The closing brace is left to the caller, which may add members.
// The export is the board's backup and keeps the password; show masks it.
enum class Password { InClear, Masked };
void AppendJsonUserMembers(std::string& out, int64_t record, const shared::UserRecord& rec,
                           Password password = Password::InClear);

}  // namespace boardusers
