// GameServerData: one game server as the master server lists it.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"

namespace lumora {
struct Picture;
}

struct GameServerData {
    lumora::u32 srv_id = 0;
    lumora::WString name;
    lumora::Picture* flag = nullptr;  // the country flag; null when unknown; not owned
    lumora::u32 load = 0;             // population: the bar shows (load + 1) / 5 of its width
    lumora::u8 heroes_second = 0;
    lumora::u8 heroes_first = 0;  // shown first: "first/second"
    lumora::u32 online = 0;       // 0: the server reports no status and cannot be chosen
};
