// Writer of the hero animation description file.
#include "tools/gamedata/hero_descr_writer.h"

namespace gamedata {

// Writes the blocks in the order given, each through PutMarkedBlock, which gets the optional
// marker and end overrides and a callback that fills in the state code and the entries. No entry
// count is stored, so only the block end tells where a block's entries stop. An empty list gives
// empty output.
Bytes WriteHeroDescription(const std::vector<HeroDescrBlock>& blocks, WriteMode mode) {
    Bytes out;
    for (const HeroDescrBlock& block : blocks) {
        Check(mode, block.state.find('\0') == std::string::npos, "state code holds a zero byte");
        const bool has_offsets = block.state == "at" || block.state == "cd";
        PutMarkedBlock(out, mode, block.marker, block.block_end, [&](Bytes& body) {
            PutZeroText(body, block.state);
            for (const HeroDescrEntry& entry : block.entries) {
                Check(mode, !entry.contexts.empty(), "empty context list");
                Check(mode, entry.contexts.find('\0') == std::string::npos, "context list holds a zero byte");
                PutZeroText(body, entry.contexts);
                PutU32(body, entry.strike_ticks);
                if (has_offsets) {
                    for (const auto& [x, y] : entry.launch_offsets) {
                        // The cast keeps the bit pattern of a negative offset: -1 goes out as
                        // 0xFFFFFFFF.
                        PutU32(body, static_cast<uint32_t>(x));
                        PutU32(body, static_cast<uint32_t>(y));
                    }
                } else {
                    // Nothing is written for these states, so without this check a nonzero offset
                    // would be dropped unnoticed.
                    for (const auto& [x, y] : entry.launch_offsets)
                        Check(mode, x == 0 && y == 0, "launch offsets outside the states at and cd");
                }
            }
        });
    }
    return out;
}

}  // namespace gamedata
