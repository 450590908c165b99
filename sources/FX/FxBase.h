// FxBase: a visual effect in the world: follows an owner, waits for its start delay, may carry a chain.
#pragma once

#include "engine/core/types.h"
#include "engine/math/fixed.h"
#include "sources/Actors/BaseObject.h"
#include "sources/FX/FxData.h"

struct GlobalData;

// Lowers an alpha above 10 by 10 and any other to 0.
void FxFadeStep(lumora::u8& alpha);
// Whether an owner hides the effects that follow it: a hero or monster while invisible.
bool IsHiddenOwner(const BaseObject* owner);

// Owned by the FxManager (chain heads) or by the FX before it in a chain (next). Never takes part in the
// game rules. Its owner and target must outlive it: the game session removes the FX of an object that
// leaves the world.
class FxBase : public BaseObject {
public:
    using AlphaCallback = void (*)(lumora::u8& alpha);

    FxBase() = default;
    // Destroys the rest of the chain.
    ~FxBase() override;

    virtual void Init(GlobalData* data, BaseObject* new_owner, BaseObject* new_target,
                      const lumora::Fixed& start_delay);
    // Follows the owner when there is one, then lets the alpha callback change the alpha.
    virtual void Update();
    // Outlines the 24 x 24 square under the position; every effect class draws itself instead.
    virtual void Draw();
    virtual bool IsPlaying() const = 0;
    // 1 starts the effect again; 0 ends it where the class can.
    virtual void Restart(lumora::i32 flag) = 0;
    virtual bool IsLooped() const { return looped != 0; }
    virtual void SetLooped(lumora::i32 flag) { looped = flag; }

    // The position becomes the owner's plus the offset, plus the facing offset of the owner's direction.
    void FollowOwner();
    // Offset from the owner, then the facing offsets: x when facing left, y up, x right, y down.
    void SetOffsets(const FixedPoint& new_offset, lumora::Fixed left, lumora::Fixed up, lumora::Fixed right,
                    lumora::Fixed down) {
        offset = new_offset;
        facing_offsets[0] = left;
        facing_offsets[1] = up;
        facing_offsets[2] = right;
        facing_offsets[3] = down;
    }
    // Takes ownership of the rest of the chain.
    void SetNext(FxBase* fx) { next = fx; }
    void SetTarget(BaseObject* new_target) { target = new_target; }
    void SetDrawBehind(lumora::i32 flag) { draw_behind = flag; }

    GlobalData* g_data = nullptr;
    lumora::i32 looped = 0;
    BaseObject* owner = nullptr;
    BaseObject* target = nullptr;
    FxBase* next = nullptr;  // owned
    FixedPoint offset;
    lumora::Fixed facing_offsets[4] = {};  // left x, up y, right x, down y
    lumora::i32 draw_behind = 0;           // 1: drawn under the owner
    AlphaCallback alpha_callback = nullptr;
    lumora::Fixed delay = 0;  // seconds before the first update and draw
    FxHandle handle = 0;      // given by the manager to a chain head
};
