// Quest: one quest of the hero's log: the server's progress and the texts of the current stage.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"

// Kept by the quest log at one address while it is in the log. The three counter lists have one entry
// per counter name of the current stage.
struct Quest {
    static constexpr lumora::u32 kDialogSize = 96;

    lumora::String name;  // as the server sends it; the stem of the quest file
    lumora::WString title;
    lumora::Vector<lumora::u16> counter_values;  // how much of each counter is done
    lumora::Vector<lumora::u16> counter_totals;  // how much each counter needs
    lumora::Vector<lumora::WString> counter_names;
    lumora::Vector3s marker;  // the world position the current stage marks
    lumora::u32 has_marker = 0;
    lumora::u8 stage = 0;  // 0 in a new record
    lumora::WString stage_text;
    lumora::u8 saved_dialog[kDialogSize] = {};  // a stored quest dialog record
    lumora::u32 has_saved_dialog = 0;
    lumora::u32 special = 0;  // the name holds "_dg_" or "_dr_": the quest windows tint its title
};
