// HeroDoll: the 18 layer animations of one hero, picked from the shared hero animation data by the worn
// item graphics and the hero's direction, state and hand context.
#pragma once

#include "engine/core/types.h"
#include "sources/Animation/AnimationPlayer.h"
#include "sources/Animation/HeroAnimationDB.h"

namespace lumora {
class ColorRemap;
class Render2D;
struct Picture;
}  // namespace lumora

// Owned by its Player, which binds it, gives it its faction, sets its layers and key parts, and calls
// Rebuild and Advance every update. Layers are numbered as in HeroAnimationDB.h.
class HeroDoll {
public:
    static constexpr lumora::u32 kNoTint = 0x808080;

    HeroDoll() = default;
    ~HeroDoll() = default;
    HeroDoll(const HeroDoll&) = delete;
    HeroDoll& operator=(const HeroDoll&) = delete;

    // Both must be non-null; sets the bound flag.
    void Bind(HeroAnimationDB* database, lumora::Render2D* renderer);
    // The skin colours of faction 1..4 while the database holds its four sets: 1. Otherwise no skin set
    // and 0.
    lumora::i32 SetFaction(lumora::i32 faction);
    // Puts the item graphic on the layer (0..17) with its tint 0xRRGGBB; a changed id marks the doll
    // dirty. A negative id (or a layer outside 0..17) changes nothing, not even the tint.
    void SetLayer(lumora::i16 item_graphic_id, lumora::i32 layer, lumora::u32 tint);
    // A layer in use loses its graphic and tint and marks the doll dirty.
    void ClearLayer(lumora::i32 layer);
    // The key parts of the layer animations; a changed value marks the doll dirty.
    void SetContext(lumora::i32 new_context) { SetKeyPart(context, new_context); }
    void SetState(lumora::i32 new_state) { SetKeyPart(state, new_state); }
    void SetDirection(lumora::i32 new_direction) { SetKeyPart(direction, new_direction); }
    // Sets or clears the loop flag of all 18 players.
    void SetLoop(lumora::i32 loop);
    // When dirty: each layer in use plays the animation of its key from its start (keeping its loop flag),
    // or nothing when the key has none; layers not in use are left alone.
    void Rebuild();
    // Plays ticks on every layer in use.
    void Advance(lumora::i16 ticks);
    // elapsed and duration of the first layer in use that shows a frame; 0 without one.
    lumora::i16 GetElapsed() const;
    lumora::i16 GetDuration() const;
    // A new array of 18 frames: each layer in use its current frame, the others null. The caller owns it
    // (delete[]).
    lumora::Picture** SnapshotFrames() const;
    // The item graphic id of a layer, -1 when it is not in use or outside 0..17.
    lumora::i16 LayerVariant(lumora::i32 layer) const;
    // Whether the layer (0..17) has an item graphic.
    bool InUse(lumora::i32 layer) const { return LayerVariant(layer) >= 0; }

    HeroAnimationDB* animation_db = nullptr;  // shared, not owned
    lumora::Render2D* render = nullptr;
    lumora::i32 bound = 0;
    AnimationPlayer layers[kHeroLayerCount];
    lumora::i16 item_graphic_ids[kHeroLayerCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                     -1, -1, -1, -1, -1, -1, -1, -1, -1};
    lumora::u32 layer_tints[kHeroLayerCount] = {kNoTint, kNoTint, kNoTint, kNoTint, kNoTint, kNoTint,
                                                kNoTint, kNoTint, kNoTint, kNoTint, kNoTint, kNoTint,
                                                kNoTint, kNoTint, kNoTint, kNoTint, kNoTint, kNoTint};
    lumora::i32 direction = -1;  // 0 left, 1 right, 2 up, 3 down
    lumora::i32 state = -1;      // BaseActorState
    lumora::i32 context = -1;    // hand context 0..7
    lumora::i32 dirty = 0;
    const lumora::ColorRemap* skin_set = nullptr;  // the faction's skin colours, or null

private:
    // Stores a key part; a change marks the doll dirty.
    void SetKeyPart(lumora::i32& part, lumora::i32 value);
    // The first layer in use that shows a frame, or null.
    const AnimationPlayer* FirstShown() const;
};
