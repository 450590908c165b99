// Player: a hero actor drawn as a hero doll dressed with the items it wears; its hand contexts, attack
// animations and the doll's following of the actor state.
#pragma once

#include "engine/core/color_shift.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/Actors/BaseActor.h"
#include "sources/Animation/HeroDoll.h"

struct ItemData;

// Equipment slots of a hero; the first seven are shown on the doll.
struct HeroDollSlots {
    enum Value : lumora::i32 {
        Cloak = 0,
        Helmet = 1,
        MainHand = 2,
        Body = 3,
        OffHand = 4,  // a shield or a one-handed weapon
        Hands = 5,
        Legs = 6,
        TotalVisibleSlots = 7,
        Count = 12,
    };
};

// Hand contexts of the doll's animations.
struct AniContext {
    enum Value : lumora::i32 {
        Context_Bad = -1,
        Empty = 0,     // "e"
        Right = 1,     // "r"
        Left = 2,      // "l"
        Shield = 3,    // "s"
        Both = 4,      // "b", two-handed
        Bow = 5,       // "bw"
        Crossbow = 6,  // "cbw"
    };
};

// Which hands may strike, from the held items.
struct AttackModes {
    enum Value : lumora::i32 {
        AM_PRIMARY = 1,
        AM_SECONDARY = 2,
        AM_BOTH = 3,
    };
};

// The doll layer a held item goes to; ITID_Bad for none.
struct ItemTypeID {
    enum Value : lumora::i32 {
        ITID_Shield = 1,
        ITID_Bad = 255,
    };
};

struct CharacterClasses {
    enum Value : lumora::i32 {
        Count = 13,  // classes 0..12
    };
    static bool IsValid(lumora::i32 class_id) { return class_id >= 0 && class_id < Count; }
};

// A hero's rank: 0 none, 1..11 the ranks of the reputation bands.
struct ActorRanks {
    enum Value : lumora::i32 {
        Rank_None = 0,
        Count = 12,
    };
    static bool IsValid(lumora::i32 rank) { return rank >= 0 && rank < Count; }
};

// The two alliances of the rank icons and texts: 0 for factions 2 and 4, 1 for the others.
struct ActorAlliances {
    enum Value : lumora::i32 {
        Count = 2,
    };
    static bool IsValid(lumora::i32 alliance) { return alliance >= 0 && alliance < Count; }
};

struct CharacterFactions {
    enum Value : lumora::i32 {
        Undefined = 0,
        Count = 5,  // factions 1..4
    };
    static bool IsValid(lumora::i32 faction) { return faction >= 1 && faction < Count; }
};

// Other players' heroes (RemotePlayer), the local hero (LocalPlayer), non-player characters that look like
// heroes, and the heroes the hero menus show. Whoever changes equipment, gender, faction or hair calls
// RefreshDoll afterwards.
class Player : public BaseActor {
public:
    static constexpr lumora::u8 kNoHair = 255;

    Player() = default;
    // Clears the buffs while the hero part still exists: their destruction calls into it.
    ~Player() override;

    lumora::i32 GetClassID() const override { return ObjectClassID::OCID_Player; }
    // As BaseActor::Init; binds the doll when the hero animation data and the renderer exist and looks the
    // hair colour up.
    void Init(GlobalData* data) override;
    // The actor's step, the return to idle of a played-through strike or cast, the doll's key, rebuild and
    // ticks. 0 once the death animation has played through.
    lumora::i32 Update() override;
    // The doll at the pixel position under this drawing's depth key, frozen-tinted.
    void Draw() override;
    // A changed state gives the doll its key again at the next update.
    void SetState(lumora::i32 new_state, bool force) override;

    // Outside the world (menus): depth key 0, the object's own tint.
    void DrawDoll();
    // haircut * 2 + gender; kNoHair for none. Shown after the next RefreshDoll.
    void SetHairStyle(lumora::u8 style);
    // The tint of the hair colour record (each channel minus 128); an unknown id asserts and keeps the tint.
    void SetHairColor(lumora::u16 id);
    // Also picks the doll's skin colours.
    void SetFaction(lumora::i32 new_faction);
    lumora::i32 Faction() const { return faction; }
    // Refreshes the rank icon of the actor's panel and, for the local hero, the character screen.
    void SetRank(lumora::i32 new_rank);
    lumora::i32 Rank() const { return rank; }
    // While the counter is positive no weapon or shield is shown; the caller refreshes the doll.
    void IncDisarmCounter();
    void DecDisarmCounter();

    // Dresses the doll from the equipment, the faction, gender and hair.
    virtual void RefreshDoll();
    // The state of the next strike: the only hand that holds something, or either hand at random when both
    // (or neither) do; a ranged weapon strikes with the main hand.
    lumora::i32 GetAttackState() const;
    // While the doll state is dirty: the doll's context, animation state and looping for the actor state.
    void ApplyStateToDoll();
    // Both hand contexts and attack code lists from the layers in use.
    void UpdateHandContexts();

    HeroDoll c_actor;
    const ItemData* equipment[HeroDollSlots::Count] = {};  // the worn item of each slot; null for none
    lumora::i32 context_right = AniContext::Context_Bad;
    lumora::Vector<lumora::i32> right_attack_codes;  // animation states the main hand may strike with
    lumora::i32 context_left = AniContext::Context_Bad;
    lumora::Vector<lumora::i32> left_attack_codes;
    lumora::i32 faction = CharacterFactions::Undefined;
    lumora::u8 hair_style = kNoHair;  // also the hair layer's item graphic id
    lumora::u16 hair_color_id = 0;
    lumora::ColorShift hair_tint;
    lumora::i32 doll_state_dirty = 0;  // the doll must take the actor state again
    lumora::u8 disarm_counter = 0;
    lumora::i32 rank = 0;  // ActorRanks; 0 none

protected:
    // The doll of slots 1, 3, 5, 6 and 0 on their layers; bare parts for empty body slots.
    void ApplyArmorToDoll(lumora::i32 layer, lumora::i32 slot);
    // The weapon or shield of slot 2 or 4; the hand layers stay clear while disarmed.
    void ApplyWeaponToDoll(lumora::i32 slot);
    // Draws the doll with the tint; shared by Draw and DrawDoll.
    void DrawWithTint(lumora::i32 depth_key, const lumora::ColorShift& doll_tint);

private:
    // gender + 2 * (faction - 1); a faction outside 1..4 asserts and gives -1.
    lumora::i32 BodyIndex() const;
    // 0 for factions 1 and 2, 1 for 3, 2 for 4; outside 1..4 asserts and gives -1.
    lumora::i32 EarsIndex() const;
    // A fixed graphic with the neutral tint; a negative id leaves the layer alone.
    void SetFixedLayer(lumora::i32 layer, lumora::i32 graphic);
    void PutItemOnLayer(lumora::i32 layer, const ItemData* item);
    // The next strike's animation code of the list, or -1 for an empty list.
    lumora::i32 PickAttackCode(const lumora::Vector<lumora::i32>& codes) const;
    bool FirstLayerPlayedThrough() const { return c_actor.GetElapsed() == c_actor.GetDuration(); }
};

// The actor as a hero when its class id names one (Player, RemotePlayer, LocalPlayer), else null.
Player* AsPlayer(BaseActor* actor);
