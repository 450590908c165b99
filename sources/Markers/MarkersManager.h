// MarkersManager: the selection mark under the local hero's target and the role signs above non-player
// characters.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/Animation/AnimationPlayer.h"

namespace lumora {
struct Picture;
}  // namespace lumora

class BaseObject;
struct GlobalData;

struct MarkerTypes {
    enum Value : lumora::i32 {
        Bad = 0,
        Selection = 1,  // a picture, "m1".."m6" by the owner's marker kind
        QuestGiver = 2,
        QuestGiverDay = 3,
        QuestGiverD = 4,
        QuestAcceptor = 5,
        QuestAcceptorDay = 6,
        QuestAcceptorD = 7,
        Repairer = 8,
        ArenaMaster = 9,
        Count = 10,
    };
};

// One mark over or under an object.
struct Marker {
    BaseObject* owner = nullptr;  // not owned
    lumora::i32 type = MarkerTypes::Bad;
    lumora::u16 color_mask = 0xFFFF;
    lumora::i16 pivot_x = 0;
    lumora::i16 pivot_y = 0;              // role signs: the owner's height + 8, which lifts them
    lumora::Picture* picture = nullptr;  // the selection mark's
    AnimationPlayer player;              // a role sign's, looping
};

// The game session's markers_manager; owns its markers, kept in insertion order.
class MarkersManager {
public:
    MarkersManager() = default;
    ~MarkersManager();
    MarkersManager(const MarkersManager&) = delete;
    MarkersManager& operator=(const MarkersManager&) = delete;

    // Appends a marker of that type unless the owner has one; a null owner or type Bad asserts.
    void AddMarker(BaseObject* owner, lumora::i32 marker_type);
    // Deletes the owner's most recent marker of that type, if any.
    void RemoveMarker(const BaseObject* owner, lumora::i32 marker_type);
    // Deletes every marker of the owner.
    void RemoveFor(const BaseObject* owner);
    void Clear();
    // Queues every marker just below the objects of its owner's cell; role signs advance one tick per
    // drawn frame.
    void Draw();

    GlobalData* g_data = nullptr;
    lumora::Vector<Marker*> markers;
};
