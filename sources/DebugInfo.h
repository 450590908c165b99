// Values the debug overlay shows, each written by the part of the game that measures it, and the overlay.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/math/fixed.h"

struct DebugInfo {
    lumora::Fixed frame_rate = 0;
    lumora::u16 last_key = 0;  // code of the last key pressed
    lumora::i16 location_x = 0;
    lumora::i16 location_y = 0;
    lumora::i16 location_z = 0;
    lumora::i16 cursor_cell_x = 0;
    lumora::i16 cursor_cell_y = 0;
    lumora::Fixed cursor_x = 0;  // pixels
    lumora::Fixed cursor_y = 0;  // pixels
    lumora::u16 ping = 0;        // ms, low 16 bits
    lumora::u16 max_ping = 0;    // ms, low 16 bits
    lumora::u16 ping_count = 0;  // low 16 bits
    lumora::u16 actor_count = 0;
    lumora::u16 players_drawn = 0;  // hero dolls drawn since the overlay last showed the count
    lumora::u16 chase_range = 0;  // the local hero's
    lumora::u16 buff_count = 0;   // the local hero's
    lumora::u16 effect_count = 0;
    lumora::u16 buffs_to_remove = 0;     // the local hero's buffs waiting to be removed
    lumora::u16 removals_confirmed = 0;  // the local hero's buff removals the server confirmed
    lumora::String line;                 // the overlay builds each line here
};

struct GlobalData;

// Draws the overlay's lines that the console's switches turn on over the world, in white with the small
// bold font (its drawing state is put back afterwards). Resets the count of hero dolls drawn once shown.
void DrawDebugInfo(GlobalData* g_data);
