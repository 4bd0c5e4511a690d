#pragma once
// The users of the demo board: record 1 is the sysop, the next records show
// every odd value a board's user file may hold, the rest are everyday
// callers drawn from the seed.
#include <vector>

#include "shared/user_record.h"
#include "tools/mkboard/demo_random.h"

namespace mkboard {

std::vector<shared::UserRecord> MakeUsers(int count, DemoRandom& rng);

}  // namespace mkboard
