// FxSprint: taking doll snapshots for new afterimages and drawing them.
#include "sources/FX/FxSprint.h"

#include "sources/Actors/Player.h"
#include "sources/Animation/DrawAnimationFrame.h"

namespace {

const HeroDoll* OwnerDoll(const BaseObject* owner) {
    // The class id test is what permits the cast to Player below; other owners give null, and then
    // no snapshots are taken.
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
    // One key serves all new afterimages of this update, since they are left at the same place.
    const lumora::i32 key = WorldDepthKey(g_data, FixedPoint{system.emitter.x, system.emitter.y});
    for (lumora::i32 i = 0; i < system.count; ++i) {
        lumora::Particle& particle = system.particles[i];
        if (particle.size.z != 0)
            continue;
        const lumora::u32 slot = FreeSnapshotSlot();
        if (slot == snapshots.size())
            snapshots.push_back(nullptr);
        delete[] snapshots[slot];
        snapshots[slot] = doll->SnapshotFrames();
        // The number is written at once, so the next new particle in this loop finds the slot
        // taken. It is a plain integer from 1, not a 16.16 value.
        particle.size.z = static_cast<lumora::Fixed>(slot + 1);
        particle.size.y = key;
    }
}

lumora::u32 FxSprint::FreeSnapshotSlot() const {
    // With three snapshots and live particles showing numbers 1 and 3, slot 1 (number 2) is
    // returned and its old frames are replaced by the caller.
    for (lumora::u32 slot = 0; slot < snapshots.size(); ++slot) {
        bool shown = false;
        for (lumora::i32 i = 0; i < system.count && !shown; ++i)
            shown = system.particles[i].size.z == static_cast<lumora::Fixed>(slot + 1);
        if (!shown)
            return slot;
    }
    return snapshots.size();
}

void FxSprint::Draw() {
    Drawer_Sprint::Draw(View(), OwnerDoll(owner), snapshots.data(), snapshots.size());
}
