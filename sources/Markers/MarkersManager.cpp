// MarkersManager: adding, removing and drawing the markers.
#include "sources/Markers/MarkersManager.h"

#include "engine/system/assert.h"
#include "sources/Actors/BaseObject.h"
#include "sources/Animation/DrawAnimationFrame.h"
#include "sources/GameGraphics.h"
#include "sources/GlobalData.h"
#include "sources/GuiPictureId.h"

using lumora::i32;
using lumora::u32;

namespace {

// Markers lie just below every object of their cell, above its ground tiles.
constexpr i32 kMarkerDepth = 5996;
// How far a role sign sits above its owner's height.
constexpr i32 kRoleSignLift = 8;
// Only selection marks use this mask; role signs keep Marker's default 0xFFFF.
constexpr lumora::u16 kSelectionMask = 0xFF00;

}  // namespace

MarkersManager::~MarkersManager() {
    Clear();
}

// Markers keep the bare owner pointer and Draw reads through it, so RemoveFor has to run before
// the owner is destroyed.
void MarkersManager::AddMarker(BaseObject* owner, i32 marker_type) {
    LM_ASSERT(owner);
    constexpr i32 Bad = MarkerTypes::Bad;
    LM_ASSERT(marker_type != Bad);
    // The unsigned cast makes a negative type huge, so one comparison rejects both ends.
    LM_ASSERT(static_cast<u32>(marker_type) < MarkerTypes::Count);
    // One owner may hold several types, but each type once.
    for (u32 i = 0; i < markers.size(); ++i) {
        if (markers[i]->owner == owner && markers[i]->type == marker_type)
            return;
    }
    Marker* marker = new Marker;
    marker->owner = owner;
    marker->type = marker_type;
    GameGraphics* graphics = g_data ? g_data->game_graphics : nullptr;
    if (marker_type == MarkerTypes::Selection) {
        marker->color_mask = kSelectionMask;
        // Kind 3 takes the picture at base + 3; a kind outside 1..6 leaves the picture null.
        if (graphics && owner->marker_kind >= 1 && owner->marker_kind <= 6)
            marker->picture = graphics->pictures[GPI_GROUND_MARKER_BASE + owner->marker_kind];
    } else {
        // The height is read once, here; a later change of the owner's height does not move the
        // sign.
        marker->pivot_y = static_cast<lumora::i16>(GetObjectHeight(owner) + kRoleSignLift);
        // The animation runs must lie in the order of MarkerTypes: Repairer (8) takes the run 6
        // after GPI_QUEST_GIVER.
        if (graphics)
            marker->player.Set(graphics->animation_runs[GPI_QUEST_GIVER + marker_type - MarkerTypes::QuestGiver], 1);
    }
    markers.push_back(marker);
}

void MarkersManager::RemoveMarker(const BaseObject* owner, i32 marker_type) {
    // Tests i before lowering it, so the unsigned index ends cleanly at 0 and an empty list is
    // skipped.
    for (u32 i = markers.size(); i-- > 0;) {
        if (markers[i]->owner == owner && markers[i]->type == marker_type) {
            delete markers[i];
            markers.erase(markers.begin() + i, markers.begin() + i + 1);
            return;
        }
    }
}

void MarkersManager::RemoveFor(const BaseObject* owner) {
    // Going backwards, an erase shifts only entries already checked, so none is missed.
    for (u32 i = markers.size(); i-- > 0;) {
        if (markers[i]->owner == owner) {
            delete markers[i];
            markers.erase(markers.begin() + i, markers.begin() + i + 1);
        }
    }
}

void MarkersManager::Clear() {
    for (Marker* marker : markers)
        delete marker;
    // Drops the deleted pointers, so the destructor's own Clear cannot delete them twice.
    markers.clear();
}

void MarkersManager::Draw() {
    for (u32 i = 0; i < markers.size(); ++i) {
        Marker& marker = *markers[i];
        const BaseObject& owner = *marker.owner;
        const i32 depth = WorldDepthKey(g_data, owner.pixel) + kMarkerDepth;
        const lumora::Picture* frame = marker.picture;
        if (marker.type != MarkerTypes::Selection) {
            // The frame is taken before the player advances, so this step shows at the next draw.
            frame = marker.player.current_frame;
            marker.player.Advance(1);
        }
        // The mark takes its owner's scale, tint and alpha, so it changes and fades together with
        // the owner.
        DrawAnimationFrame(g_data, frame, static_cast<lumora::i16>(owner.pixel.x >> 16),
                           static_cast<lumora::i16>(owner.pixel.y >> 16), owner.scale_x, owner.scale_y,
                           marker.pivot_x, marker.pivot_y, 0, depth, owner.tint, owner.alpha, marker.color_mask,
                           nullptr);
    }
}
