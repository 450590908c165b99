// LocalPlayer: the user's own hero: what the effects and buffs change on it.
#pragma once

#include "engine/core/types.h"
#include "sources/Actors/Player.h"

// The game session's local_player. Holds the control and bond locks, the resists and powers and the two
// statistics of the character screen; the commands, the cash and the arena block come with the local hero.
class LocalPlayer : public Player {
public:
    static constexpr lumora::u32 kValueCount = 5;  // resists and powers, in DamageTypes order

    LocalPlayer() = default;
    ~LocalPlayer() override;

    lumora::i32 GetClassID() const override { return ObjectClassID::OCID_LocalPlayer; }
    lumora::i32 PlayerID() const { return actor_id; }

    // Copy the five values and refresh the character screen.
    void SetResists(const lumora::u8 values[kValueCount]);
    void SetPowers(const lumora::u8 values[kValueCount]);
    // Statistic 0 or 1 of the character screen; refreshes it. Any other index is refused.
    void SetStatByte(lumora::u32 index, lumora::u8 value);

    // Sets the attack range for the coming action and returns it: State_Move 0, the attack states 1,
    // State_AT unchanged; the ranged weapon's and the selected skill's ranges come with the equipment
    // and the skills manager, until then State_Cast keeps the range. Any other state asserts and returns 0.
    virtual lumora::i16 UpdateAttackRange(lumora::i32 for_state);

    void IncControlLockCounter();
    void DecControlLockCounter();
    // After a change, the hotkeys and the bag item operations decide again whether items may be used.
    void IncBondCounter();
    void DecBondCounter();

    lumora::u16 control_lock_counter = 0;  // while positive the user cannot command the hero
    lumora::u16 bond_counter = 0;          // while positive the walk command does nothing
    lumora::u8 resists[kValueCount] = {};
    lumora::u8 powers[kValueCount] = {};
    lumora::u8 stat_bytes[2] = {};

private:
    void OnBondChanged();
};

// The game session's local_player, of whatever class, or null.
BaseActor* SessionLocalPlayer(const GlobalData* g_data);
// The game session's local hero when it is a LocalPlayer, else null.
LocalPlayer* LocalHero(GlobalData* g_data);
