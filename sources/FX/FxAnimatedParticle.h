// FxAnimatedParticle: a particle effect whose particles each play the frames of one animation.
#pragma once

#include "sources/Animation/AnimationPlayer.h"
#include "sources/FX/FxParticle.h"

// Each particle keeps its frame time in ticks as a whole number in size z; the drawer shows the frame of
// that time. Without looping frames a particle dies when it has played them once.
template <typename Manager, typename Drawer>
class FxAnimatedParticle : public FxParticle<Manager, Drawer> {
public:
    using Base = FxParticle<Manager, Drawer>;

    // Every particle's frame time grows by one tick and wraps (looping frames) or ends its life; then
    // the particle effect's update.
    void Update() override {
        Manager& system = this->system;
        const bool loops = (player.flags & AnimationPlayer::Loop) != 0;
        for (lumora::i32 i = 0; i < system.count; ++i) {
            lumora::Particle& particle = system.particles[i];
            if (++particle.size.z > player.duration) {
                if (loops)
                    particle.size.z = 0;
                else
                    particle.life = 0;
            }
        }
        Base::Update();
    }
    void Draw() override {
        ParticleView view = this->View();
        view.player = &player;
        Drawer::Draw(view);
    }
    // Binds the frames, not looping; the creator sets the loop flag itself.
    virtual void SetFrames(lumora::Picture** frames) { player.Set(frames, 0); }

    AnimationPlayer player;
};
