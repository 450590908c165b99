// FxAnimation: a visual effect that plays one animation at its owner.
#pragma once

#include "sources/Animation/AnimationPlayer.h"
#include "sources/FX/FxBase.h"

namespace lumora {
struct Picture;
}  // namespace lumora

// Binding an animation clears the player's loop flag: a looped effect plays to the end, reports that it is
// not playing and is restarted by the manager. Without an animation its duration is 0.
class FxAnimation : public FxBase {
public:
    // Follows the owner, then plays one tick.
    void Update() override;
    // The current frame under the owner's depth (drawn behind it with draw_behind); nothing while not
    // playing or while a hero or monster owner is invisible.
    void Draw() override;
    bool IsPlaying() const override;
    // 1: from the first frame; 0: ends the animation.
    void Restart(lumora::i32 flag) override;
    void SetLooped(lumora::i32 flag) override;

    // Binds the animation (its run as the shared graphics give it), not looping; null binds nothing.
    void SetAnimation(lumora::Picture** animation);

    AnimationPlayer player;
};
