// FxSprint: afterimages of a hero, each a snapshot of its doll left where the hero was.
#pragma once

#include "engine/core/vector.h"
#include "sources/FX/FxParticle.h"
#include "sources/FX/ParticleDrawers.h"
#include "sources/FX/SprintPolicies.h"

namespace lumora {
struct Picture;
}  // namespace lumora

// A particle's size z holds the number (from 1) of its snapshot in `snapshots`, 0 before it has one;
// size y holds the depth key of the place it was left at. A snapshot no live particle shows any more is
// taken over by the next new afterimage, so a looped sprint keeps at most one per particle of its
// system. Snapshots are freed with the FX.
class FxSprint : public FxParticle<SprintSystem, Drawer_Sprint> {
public:
    FxSprint() = default;
    ~FxSprint() override;

    // The particle effect's update, then every new afterimage takes a snapshot of the owner's doll (a
    // hero's) and the key of the current place.
    void Update() override;
    // The afterimages of the owner's doll; nothing without a hero owner.
    void Draw() override;

    lumora::Vector<lumora::Picture**> snapshots;  // each an owned array of one frame per doll layer

private:
    // The first snapshot no live particle shows, or snapshots.size() when every one is shown.
    lumora::u32 FreeSnapshotSlot() const;
};
