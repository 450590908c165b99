// HitsManager: the floating hits of every actor, one after another per actor.
#pragma once

#include "engine/core/map.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/Markers/Hit.h"

class BaseActor;
struct GlobalData;

// The game session's hits_manager. Hits are keyed by the owner's id, so an owner that leaves keeps its
// queued hits until they expire. Of one owner's list only a started prefix is shown; the next hit starts
// once the one before it has run more than 8 ticks.
class HitsManager {
public:
    HitsManager() = default;
    HitsManager(const HitsManager&) = delete;
    HitsManager& operator=(const HitsManager&) = delete;

    // A new hit of kind 0..11 above the owner; none for an invisible owner. A null owner asserts; any other
    // kind is refused with an assertion.
    void AddHit(const BaseActor* owner, lumora::i32 kind, lumora::i32 value);
    // One tick of every started hit; starts the waiting ones whose turn came; drops the expired.
    void Update();
    // The started hits of every list, in id order.
    void Draw();
    void Clear() { hits.clear(); }

    GlobalData* g_data = nullptr;
    lumora::Map<lumora::u16, lumora::Vector<Hit>> hits;
};
