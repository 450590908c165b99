// FxParticle: a visual effect made of one particle system and the drawer of its particles.
#pragma once

#include "engine/particles/particle_manager.h"
#include "sources/FX/FxBase.h"
#include "sources/FX/ParticleView.h"

// One update step in seconds.
constexpr lumora::Fixed kFxUpdateStep = 2184;

// Manager is a lumora::ParticleManager; Drawer has a static Draw(const ParticleView&). The system
// emits from the FX position, which follows the owner.
template <typename Manager, typename Drawer>
class FxParticle : public FxBase {
public:
    using System = Manager;

    // Follows the owner, moves the emitter to the FX position (z 1.0), then one step of the system.
    void Update() override {
        FxBase::Update();
        system.emitter = lumora::FixedVector3{pixel.x, pixel.y, lumora::kFixedOne};
        system.Update(kFxUpdateStep);
    }
    // The drawer with the view; an effect whose drawer needs more (afterimages, bolts) draws itself.
    void Draw() override {
        if constexpr (requires(const ParticleView& view) { Drawer::Draw(view); })
            Drawer::Draw(View());
    }
    // An emitting system plays while active, one that no longer emits while it has particles.
    bool IsPlaying() const override { return system.emit_count != 0 ? system.active != 0 : system.count > 0; }
    // 1 wakes the system (an emptied looped one starts emitting again), 0 empties it at the next update.
    void Restart(lumora::i32 flag) override { system.active = flag; }

    // What the drawer sees; hidden while a hero or monster owner is invisible.
    ParticleView View() {
        ParticleView view;
        view.g_data = g_data;
        view.particles = system.particles;
        view.count = system.count;
        view.emitter = system.emitter;
        view.owner = owner;
        view.visible = !IsHiddenOwner(owner);
        return view;
    }

    Manager system;
};
