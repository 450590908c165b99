// BaseCorpse: what every corpse left in a location shares: its ids and name, the fade-out when the server
// removes it and the brightness pulse of the local hero's own corpse.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/math/fixed.h"
#include "sources/Actors/BaseObject.h"

struct GlobalData;

// Owned by the game session's corpse map, keyed by corpse id. Drawn and updated only while active; the
// session removes a corpse when Update returns 0.
class BaseCorpse : public BaseObject {
public:
    // Fade seconds one update takes: a thirtieth of a second.
    static constexpr lumora::Fixed kFadeStep = 2184;
    // The own corpse's tint runs 0..kPulseMax and back in steps of kPulseStep.
    static constexpr lumora::i32 kPulseMax = 45;
    static constexpr lumora::i32 kPulseStep = 3;

    BaseCorpse() = default;
    ~BaseCorpse() override = default;

    lumora::i32 GetClassID() const override { return ObjectClassID::OCID_BaseCorpse; }
    lumora::u32 CorpseId() const override { return corpse_id; }
    lumora::u32 CorpseOwnerId() const override { return owner_id; }
    virtual void Draw() = 0;
    // An inactive corpse changes nothing. A fading one loses a step of its timer, taking alpha and height
    // with it; the local hero's own corpse pulses. 0 once the fade has ended.
    virtual lumora::i32 Update();

    // Starts the one-second fade; an already fading corpse is left alone.
    void BeginFade();
    lumora::WString GetName() const { return name; }

    GlobalData* g_data = nullptr;
    lumora::u32 corpse_id = 0;  // the server's id (16-bit value), key of the corpse map
    lumora::WString name;
    lumora::i32 name_string_id = 0;                 // in-game string of the name; 0 for a hero
    lumora::Fixed fade_timer = -lumora::kFixedOne;  // seconds of fading left; -1.0 while not fading
    lumora::i32 active = 0;
    lumora::u16 owner_id = 0;  // the actor that died
    lumora::i32 pulse_step = kPulseStep;

protected:
    // Puts the corpse on the cell and keeps its identity.
    void Place(GlobalData* data, const lumora::Point& at, lumora::u32 id, lumora::u16 owner);
    // The depth key of this drawing from the stored cell.
    lumora::i32 TakeDepth();
    // The shadow of the first shadow kind, 5 below the depth key.
    void DrawShadow(lumora::i32 depth_key);
    // The in-game string of the id, empty without one.
    lumora::WString IngameString(lumora::i32 string_id) const;
};
