// HitsManager: queuing, starting, rising and drawing the floating hits.
#include "sources/Markers/HitsManager.h"

#include "engine/system/assert.h"
#include "sources/Actors/BaseActor.h"

using lumora::i32;
using lumora::u32;

namespace {

// A hit waits until the one before it has run more ticks than this.
constexpr i32 kHitSpacing = 8;
// How far above the owner's height a hit appears.
constexpr i32 kHitLift = 12;

}  // namespace

void HitsManager::AddHit(const BaseActor* owner, i32 kind, i32 value) {
    LM_ASSERT(owner);
    LM_ASSERT(kind >= 0 && kind < HT_Count);
    if (owner->visibility == 1)
        return;
    FixedPoint at = owner->pixel;
    at.y -= (GetObjectHeight(owner) + kHitLift) << 16;
    Hit hit;
    hit.Init(at, kind, g_data, value);
    lumora::Vector<Hit>& list = hits[static_cast<lumora::u16>(owner->actor_id)];
    if (list.empty() || (list[list.size() - 1].started && list[list.size() - 1].Age() > kHitSpacing))
        hit.started = 1;
    list.push_back(hit);
}

void HitsManager::Update() {
    // Erasing from the map moves entries between its nodes: emptied lists go after the walk.
    lumora::Vector<lumora::u16> emptied;
    for (auto it = hits.begin(); it != hits.end(); ++it) {
        lumora::Vector<Hit>& list = it->value;
        bool removed = false;
        for (u32 i = 0; i < list.size(); ++i) {
            Hit& hit = list[i];
            if (!hit.started) {
                LM_ASSERT(i > 0);
                if (list[i - 1].Age() > kHitSpacing)
                    hit.started = 1;
                break;
            }
            if (!hit.Update())
                removed = true;
        }
        if (removed) {
            u32 kept = 0;
            for (u32 i = 0; i < list.size(); ++i) {
                if (!list[i].started || list[i].lifetime >= 0)
                    list[kept++] = list[i];
            }
            list.resize(kept);
            if (!list.empty())
                list[0].started = 1;
        }
        if (list.empty())
            emptied.push_back(it->key);
    }
    for (lumora::u16 id : emptied)
        hits.erase(hits.find(id));
}

void HitsManager::Draw() {
    for (auto it = hits.begin(); it != hits.end(); ++it) {
        lumora::Vector<Hit>& list = it->value;
        for (u32 i = 0; i < list.size(); ++i) {
            if (!list[i].started) {
                LM_ASSERT(i > 0);
                break;
            }
            list[i].Draw();
        }
    }
}
