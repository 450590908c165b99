// BaseBuff: a timed state the game server puts on an actor: an icon, a timer and a visual effect.
#pragma once

#include "engine/core/types.h"
#include "engine/math/fixed.h"
#include "sources/FX/FxData.h"

namespace lumora {
struct Picture;
}  // namespace lumora

class BaseActor;
struct GlobalData;

struct BuffTypes {
    enum Value : lumora::i32 {
        Swamp = 3,
        Bees = 5,
        Scout = 7,
        Glow = 9,
        Stealth = 10,
        Disarm = 11,
        Burning = 12,
        Fear = 17,
        Sleep = 18,
        Stun = 19,
        Frozen = 25,
        ArenaBond = 28,
        First = 1,
        Last = 28,
    };
    static bool IsValid(lumora::i32 type) { return type >= First && type <= Last; }
};

// Owned by its actor's buff map. Apply once; the destructor undoes exactly what Apply changed, then ends
// the visual effect it owns. The classes of the buff types change their owner; a plain BaseBuff only shows
// its icon and counts down.
class BaseBuff {
public:
    BaseBuff() = default;
    virtual ~BaseBuff();
    BaseBuff(const BaseBuff&) = delete;
    BaseBuff& operator=(const BaseBuff&) = delete;

    // Stores the values and the type's icon; the classes then change the owner.
    virtual void Apply(GlobalData* data, lumora::i32 type, BaseActor* new_owner, FxHandle fx_handle,
                       lumora::Fixed duration);
    // One update step off the time while it is positive; whether time is left.
    virtual bool Tick();

    lumora::i32 Type() const { return buff_type; }
    FxHandle FX() const { return fx; }
    // Hands the visual effect over to another buff of the type; the buff owns the effect it is given.
    void SetFX(FxHandle fx_handle) { fx = fx_handle; }

    GlobalData* g_data = nullptr;
    lumora::i32 buff_type = 0;  // BuffTypes 1..28
    lumora::Picture* icon = nullptr;
    BaseActor* owner = nullptr;  // not owned
    FxHandle fx = 0;             // owned; 0 none
    lumora::Fixed time = 0;      // seconds left
};

// A new buff of the class of that type, not yet applied; null for a type outside 1..28.
BaseBuff* CreateBuff(lumora::i32 type);
