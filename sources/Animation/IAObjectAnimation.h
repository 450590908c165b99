// IAObjectAnimation: the four state animations of one interactive object kind, read from
// "ia_objects/object<id>".
#pragma once

#include "engine/core/types.h"
#include "engine/data/palette.h"

namespace lumora {
class DtResource;
struct Picture;
}  // namespace lumora

struct GlobalData;

// The states of an interactive object, each with its animation name.
struct IAObjectStates {
    enum : lumora::i32 {
        Bad = -1,
        Idle = 0,           // "idle"
        Activate = 1,       // "activate"
        IdleActivated = 2,  // "idle_activated"
        Disabled = 3,       // "disabled"
        Count = 4,
    };
    // Whether state names one of the four animation slots.
    static bool IsValid(lumora::i32 state) { return state >= Idle && state < Count; }
};

// One instance per (data-tree id, animation id), owned by the game graphics cache and shared by every
// object of the kind.
class IAObjectAnimation {
public:
    explicit IAObjectAnimation(GlobalData* data);
    ~IAObjectAnimation();
    IAObjectAnimation(const IAObjectAnimation&) = delete;
    IAObjectAnimation& operator=(const IAObjectAnimation&) = delete;

    // Reads the node "animation" (followed by id_anim when its low 16 bits are not 0) of
    // "ia_objects/object<id_dt>" and binds the states; 1, or 0 after an assertion.
    lumora::i32 Load(lumora::u32 id_dt, lumora::u32 id_anim);
    // Looks the four state animations up by name; a missing name leaves its slot null.
    void BindStates();
    // The run of a state 0..3, or null (also for any other value).
    lumora::Picture** GetAnimation(lumora::i32 state) const {
        return IAObjectStates::IsValid(state) ? states[state] : nullptr;
    }

    GlobalData* g_data = nullptr;
    lumora::DtResource* resource = nullptr;
    lumora::Palette animation_palette;  // the runs of the animation node; pictures of the resource
    lumora::Picture** states[IAObjectStates::Count] = {};
};
