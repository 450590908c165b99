// HeroDoll: dressing the doll's layers and playing their animations.
#include "sources/Animation/HeroDoll.h"

using lumora::i16;
using lumora::i32;
using lumora::Picture;
using lumora::u32;
using lumora::u8;

namespace {

bool IsLayer(i32 layer) {
    return layer >= 0 && layer < kHeroLayerCount;
}

// A key part as the animation table stores it: -1 and other unknown values are never found.
u8 KeyPart(i32 value) {
    // The range check comes before the cast because a cast alone would wrap: 260 would become 4
    // and could match a real key.
    return value >= 0 && value < kHeroUnknownCode ? static_cast<u8>(value) : kHeroUnknownCode;
}

}  // namespace

void HeroDoll::Bind(HeroAnimationDB* database, lumora::Render2D* renderer) {
    if (!database || !renderer)
        return;
    animation_db = database;
    render = renderer;
    bound = 1;
}

i32 HeroDoll::SetFaction(i32 faction) {
    // An unbound doll takes the same path as an unknown faction: the old skin set is dropped and
    // the result is 0.
    skin_set = animation_db ? animation_db->SkinSet(faction) : nullptr;
    return skin_set ? 1 : 0;
}

void HeroDoll::SetLayer(i16 item_graphic_id, i32 layer, u32 tint) {
    if (item_graphic_id < 0 || !IsLayer(layer))
        return;
    // The tint is no part of the animation key, so a change of colour alone leaves dirty unset and
    // the running animations are not restarted.
    if (item_graphic_ids[layer] != item_graphic_id) {
        item_graphic_ids[layer] = item_graphic_id;
        dirty = 1;
    }
    layer_tints[layer] = tint;
}

void HeroDoll::ClearLayer(i32 layer) {
    if (!InUse(layer))
        return;
    // The layer's player keeps its old run. The negative id is what makes Rebuild, Advance,
    // FirstShown and SnapshotFrames pass over it.
    item_graphic_ids[layer] = -1;
    layer_tints[layer] = kNoTint;
    dirty = 1;
}

void HeroDoll::SetKeyPart(i32& part, i32 value) {
    if (part != value) {
        part = value;
        dirty = 1;
    }
}

void HeroDoll::SetLoop(i32 loop) {
    for (AnimationPlayer& player : layers) {
        if (loop)
            player.flags |= AnimationPlayer::Loop;
        else
            player.flags &= ~AnimationPlayer::Loop;
    }
}

void HeroDoll::Rebuild() {
    // Without a database dirty stays set, so the pending change is applied by the first call after
    // Bind.
    if (!dirty || !animation_db)
        return;
    // One changed layer or key part restarts every layer in use, which keeps body, clothes and
    // weapons in step.
    for (u8 layer = 0; layer < kHeroLayerCount; ++layer) {
        if (item_graphic_ids[layer] < 0)
            continue;
        AnimationPlayer& player = layers[layer];
        // Read before the player is replaced below, which would lose the flag.
        const u32 loop = player.flags & AnimationPlayer::Loop;
        Picture** frames = animation_db->FindFrames(layer, KeyPart(direction), KeyPart(state), KeyPart(context));
        // Slot 0 is the run's named entry, so a null slot 1 means a run without frames, treated
        // like a missing one.
        if (frames && frames[1]) {
            player.Set(frames, loop);
        } else {
            player = AnimationPlayer();
            player.flags = loop;
        }
    }
    dirty = 0;
}

void HeroDoll::Advance(i16 ticks) {
    for (i32 layer = 0; layer < kHeroLayerCount; ++layer) {
        if (item_graphic_ids[layer] >= 0)
            layers[layer].Advance(ticks);
    }
}

// The lowest-numbered shown layer speaks for the whole doll in GetElapsed and GetDuration.
const AnimationPlayer* HeroDoll::FirstShown() const {
    for (i32 layer = 0; layer < kHeroLayerCount; ++layer) {
        if (item_graphic_ids[layer] >= 0 && layers[layer].current_frame)
            return &layers[layer];
    }
    return nullptr;
}

i16 HeroDoll::GetElapsed() const {
    const AnimationPlayer* shown = FirstShown();
    return shown ? shown->elapsed : static_cast<i16>(0);
}

i16 HeroDoll::GetDuration() const {
    const AnimationPlayer* shown = FirstShown();
    return shown ? shown->duration : static_cast<i16>(0);
}

Picture** HeroDoll::SnapshotFrames() const {
    Picture** frames = new Picture*[kHeroLayerCount];
    // The slot index is the layer number. Only pointers are copied, so the pictures stay shared
    // with the database.
    for (i32 layer = 0; layer < kHeroLayerCount; ++layer)
        frames[layer] = item_graphic_ids[layer] >= 0 ? layers[layer].current_frame : nullptr;
    return frames;
}

i16 HeroDoll::LayerVariant(i32 layer) const {
    return IsLayer(layer) ? item_graphic_ids[layer] : static_cast<i16>(-1);
}
