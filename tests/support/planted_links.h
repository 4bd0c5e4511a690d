#pragma once
// Links planted on a shared board as its accounts would plant them: the
// board's own account, another member of the board's group (who may write
// in its directories), and root. Each link is made by the account itself,
// so that it belongs to that account as a planted one would.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>

#include "support/other_account.h"

namespace testsupport {

inline constexpr uid_t kBoardUid = 4001;
inline constexpr gid_t kBoardGid = 4321;
inline constexpr uid_t kMemberUid = 4002;
inline constexpr gid_t kMemberGid = 4002;

inline const Account kBoardAccount{kBoardUid, kBoardGid, {}};
inline const Account kGroupMember{kMemberUid, kMemberGid, {kBoardGid}};
inline const Account kRoot{0, 0, {}};

// Gives path to the board's account and group; a directory becomes
// writable by the group (and keeps new entries in it), a file readable and
// writable by the group.
::testing::AssertionResult GiveToBoard(const std::filesystem::path& path);

// A symbolic link at `at` to `to`, made by the account beside it and
// renamed over whatever stands at `at`, as a link is swapped in for a file
// while a program runs.
::testing::AssertionResult PlantLinkAs(const Account& who, const std::filesystem::path& to,
                                       const std::filesystem::path& at);

}  // namespace testsupport
