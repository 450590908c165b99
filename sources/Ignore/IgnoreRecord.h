// IgnoreRecord: one hero of the player's ignore list.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"

struct IgnoreRecord {
    lumora::u16 hero_id = 0;
    lumora::WString name;  // as the server sent it, without control characters
};
