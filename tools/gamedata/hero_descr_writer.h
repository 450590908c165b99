// Writer of the hero animation description file "man/description.dat": strike times and launch offsets by
// animation state and hand context.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/gamedata/bytes.h"
#include "tools/gamedata/marked_block.h"
#include "tools/gamedata/write_mode.h"

namespace gamedata {

// Every block starts with this marker and then the file offset at which the block ends.
inline constexpr uint32_t kHeroDescrMarker = kBlockMarker;

// One entry: the hand contexts it holds for ("r,l", "*"), when the blow lands, and for the states "at" and
// "cd" where a missile starts, by direction left, right, up, down.
struct HeroDescrEntry {
    std::string contexts;
    uint32_t strike_ticks = 0;
    std::array<std::pair<int32_t, int32_t>, 4> launch_offsets{};
};

// One block: the entries of one animation state code ("i", "m", "ah", ...).
struct HeroDescrBlock {
    std::string state;
    std::vector<HeroDescrEntry> entries;
    std::optional<uint32_t> marker;     // written instead of kHeroDescrMarker
    std::optional<uint32_t> block_end;  // written instead of the block's true end
};

// Per block: u32 marker, u32 absolute block end, the state code and a zero byte, then per entry the
// contexts and a zero byte, u32 strike ticks and, for "at" and "cd" only, four pairs of i32 x, y.
// Checked: marker and block end as computed, texts without zero bytes, contexts not empty, offsets
// other than zero only for "at" and "cd".
Bytes WriteHeroDescription(const std::vector<HeroDescrBlock>& blocks, WriteMode mode = WriteMode::kChecked);

}  // namespace gamedata
