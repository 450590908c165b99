// IAObject: a door, chest or lever of the location, showing its state by an animation that changes only
// at the end of a cycle.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/Actors/BaseObject.h"
#include "sources/Animation/AnimationPlayer.h"
#include "sources/Animation/IAObjectAnimation.h"

struct GlobalData;

// Owned by the game session's object map. Created by the object packets: Init, the id and name, the cell,
// the kind's animation when it has graphics, then the initial state through SetState.
class IAObject : public BaseObject {
public:
    IAObject() = default;
    ~IAObject() override = default;

    lumora::i32 GetClassID() const override { return ObjectClassID::OCID_IAObject; }
    // The state shown; 3 when the object cannot be used now.
    lumora::i32 ObjectState() const override { return state; }
    // Keeps g_data and sets alive.
    virtual void Init(GlobalData* data);
    // Takes the oldest queued state once the picture has played through its cycle (at most one per call),
    // then advances the picture by one tick. Returns alive.
    virtual lumora::i32 Update();
    // The picture's current frame at the object's position under its depth key; nothing without a frame.
    virtual void Draw();

    // Stores the kind's animation (may be null); with a current state the picture plays that state's
    // animation from its start, looping.
    void SetAnimation(IAObjectAnimation* new_animation);
    // Queues a state for Update. Bad (-1) asserts; any other value outside 0..3 is logged; neither is
    // queued.
    void SetState(lumora::i32 new_state);

    GlobalData* g_data = nullptr;
    lumora::WString name;
    lumora::i32 name_string_id = 0;
    lumora::i32 state = IAObjectStates::Bad;    // the state shown, -1 before the first is taken
    lumora::Vector<lumora::i32> queued_states;  // oldest first
    AnimationPlayer picture;
    IAObjectAnimation* animation = nullptr;  // not owned; null for an object without graphics
    lumora::u16 object_id = 0;
    lumora::i32 alive = 0;

private:
    // Plays the current state's animation from its start, looping, when both are there.
    void PlayState();
};
