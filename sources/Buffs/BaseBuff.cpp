// BaseBuff: storing, counting down and ending a buff's visual effect; the class of each buff type.
#include "sources/Buffs/BaseBuff.h"

#include "sources/Buffs/ArenaBondBuff.h"
#include "sources/Buffs/DisarmedBuff.h"
#include "sources/Buffs/FearBuff.h"
#include "sources/Buffs/FrozenBuff.h"
#include "sources/Buffs/ScoutBuff.h"
#include "sources/Buffs/SleepBuff.h"
#include "sources/Buffs/StealthBuff.h"
#include "sources/Buffs/StunBuff.h"
#include "sources/Buffs/SwampBuff.h"
#include "sources/FX/FxManager.h"
#include "sources/GameGraphics.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/GuiPictureId.h"

namespace {

// Carries the part shared by the buff classes: CreateBuff picks the class, Apply fills the fields
// that derived Apply methods read right after calling it, Tick runs the time down, and the
// destructor ends the visual effect. Derived destructors run before this one, so they still see
// owner and g_data.
constexpr lumora::Fixed kStepSeconds = 2184;

}  // namespace

BaseBuff::~BaseBuff() {
    // A buff whose handle was set to 0 through SetFX leaves the effect running for its new holder.
    if (fx != 0 && g_data && g_data->game_play) {
        FxManager& manager = g_data->game_play->fx_manager;
        manager.Remove(manager.Find(fx));
    }
}

void BaseBuff::Apply(GlobalData* data, lumora::i32 type, BaseActor* new_owner, FxHandle fx_handle,
                     lumora::Fixed duration) {
    g_data = data;
    buff_type = type;
    owner = new_owner;
    fx = fx_handle;
    time = duration;
    if (g_data && g_data->game_graphics && BuffTypes::IsValid(type))
        icon = g_data->game_graphics->pictures[GPI_BUFF_ICON_BASE + type];
}

bool BaseBuff::Tick() {
    // With two and a half steps left, the third call takes time below zero and returns false;
    // later calls leave it there.
    if (time > 0)
        time -= kStepSeconds;
    return time > 0;
}

BaseBuff* CreateBuff(lumora::i32 type) {
    switch (type) {
        case BuffTypes::Swamp:
            return new SwampBuff;
        case BuffTypes::Scout:
            return new ScoutBuff;
        case BuffTypes::Stealth:
            return new StealthBuff;
        case BuffTypes::Disarm:
            return new DisarmBuff;
        case BuffTypes::Fear:
            return new FearBuff;
        case BuffTypes::Sleep:
            return new SleepBuff;
        case BuffTypes::Stun:
            return new StunBuff;
        case BuffTypes::Frozen:
            return new FrozenBuff;
        case BuffTypes::ArenaBond:
            return new ArenaBondBuff;
        default:
            // Bees, Glow and Burning end here as plain BaseBuff objects, while 0 or 29 gives null.
            return BuffTypes::IsValid(type) ? new BaseBuff : nullptr;
    }
}
