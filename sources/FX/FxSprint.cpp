// FxSprint: taking doll snapshots for new afterimages and drawing them.
#include "sources/FX/FxSprint.h"

#include "sources/Actors/Player.h"
#include "sources/Animation/DrawAnimationFrame.h"

namespace {

const HeroDoll* OwnerDoll(const BaseObject* owner) {
    if (!owner || !ObjectClassID::IsCollected(owner->GetClassID()))
        return nullptr;
    return &static_cast<const Player*>(owner)->c_actor;
}

}  // namespace

FxSprint::~FxSprint() {
    for (lumora::u32 i = 0; i < snapshots.size(); ++i)
        delete[] snapshots[i];
}

void FxSprint::Update() {
    FxParticle::Update();
    const HeroDoll* doll = OwnerDoll(owner);
    if (!doll)
        return;
    const lumora::i32 key = WorldDepthKey(g_data, FixedPoint{system.emitter.x, system.emitter.y});
    for (lumora::i32 i = 0; i < system.count; ++i) {
        lumora::Particle& particle = system.particles[i];
        if (particle.size.z != 0)
            continue;
        snapshots.push_back(doll->SnapshotFrames());
        particle.size.z = static_cast<lumora::Fixed>(snapshots.size());
        particle.size.y = key;
    }
}

void FxSprint::Draw() {
    Drawer_Sprint::Draw(View(), OwnerDoll(owner), snapshots.data(), snapshots.size());
}
