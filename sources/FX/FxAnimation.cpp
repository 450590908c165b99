// FxAnimation: playing and drawing one animation at the owner.
#include "sources/FX/FxAnimation.h"

#include "sources/Actors/BaseActor.h"
#include "sources/Animation/DrawAnimationFrame.h"
#include "sources/GlobalData.h"

using lumora::i32;

void FxAnimation::Update() {
    FxBase::Update();
    player.Advance(1);
}

bool FxAnimation::IsPlaying() const {
    // With nothing bound, elapsed and duration are equal and the effect counts as ended.
    return (player.flags & AnimationPlayer::Loop) != 0 || player.elapsed != player.duration;
}

void FxAnimation::Restart(i32 flag) {
    if (flag) {
        player.Restart();
        return;
    }
    // Both lines are needed: a set loop flag alone would keep IsPlaying true, whatever elapsed
    // says.
    player.flags &= ~AnimationPlayer::Loop;
    player.elapsed = player.duration;
}

void FxAnimation::SetLooped(i32 flag) {
    if (flag)
        player.flags |= AnimationPlayer::Loop;
    else
        player.flags &= ~AnimationPlayer::Loop;
    // The base keeps its own looped value, which survives a later SetAnimation although that
    // clears the player's flag.
    FxBase::SetLooped(flag);
}

void FxAnimation::SetAnimation(lumora::Picture** animation) {
    if (animation)
        player.Set(animation, 0);
}

void FxAnimation::Draw() {
    if (!IsPlaying())
        return;
    if (IsHiddenOwner(owner))
        return;
    i32 key = owner ? owner->depth : WorldDepthKey(g_data, pixel);
    // The growing sequence separates drawings that share an owner's depth. With depth 5000 and
    // sequence 3 the key is 5003, or 4997 when drawn behind.
    key += draw_behind == 1 ? -g_data->draw_sequence : g_data->draw_sequence;
    g_data->draw_sequence += kDrawSequenceStep;
    DrawAnimationFrame(g_data, player.current_frame, static_cast<lumora::i16>(pixel.x >> 16),
                       static_cast<lumora::i16>(pixel.y >> 16), lumora::kFixedOne, lumora::kFixedOne, 0, 0, 0,
                       key, tint, alpha, 0xFFFF, nullptr);
}
