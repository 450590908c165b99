// Seeds of the two session targets: packets written by the test server's packet schema.
#pragma once

#include <vector>

#include "tests/fuzz/fuzz_support.h"

namespace fuzz {

// One packet of every master server record, and the flows of a server list and of an SMS list.
std::vector<Seed> MasterStreamSeeds();
// One packet of every game server record the session handles, and the flow up to the hero choice.
std::vector<Seed> GameStreamSeeds();

}  // namespace fuzz
