// LocalPlayer: the user's own hero: its inventory, money, resistances and control locks, and the cursor
// commands it turns into requests to the game server.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/types.h"
#include "engine/math/fixed.h"
#include "sources/Actors/Player.h"
#include "sources/Inventory.h"

namespace lumora {
class System;
}  // namespace lumora

class Cursor;
class NetClient;
struct CursorTarget;

// Damage types: one resist and one power each.
constexpr lumora::u32 kDamageTypes = 5;

// Created and initialised once by the game session, which keeps it for the session's whole life (also after
// its death takes it out of the actor map). The commands write their packets on the session's client and
// start the hero walking at once, so that the server's answer finds it on its way.
class LocalPlayer : public Player {
public:
    static constexpr lumora::u32 kArenaBlockSize = 32;
    // The message of a location that does not exist.
    static constexpr lumora::i32 kMissingLocationString = 11;

    // Attitude 4; everything else empty.
    LocalPlayer();
    // Clears the buffs while the local hero part still exists: their destruction calls into it.
    ~LocalPlayer() override;

    lumora::i32 GetClassID() const override { return ObjectClassID::OCID_LocalPlayer; }
    lumora::i32 PlayerID() const { return actor_id; }
    // Player::Init; keeps the session's client, the system object and the session's cursor.
    void Init(GlobalData* data) override;
    // A world tap of this step applies the cursor's command first; then Player::Update.
    lumora::i32 Update() override;
    // The old target loses its mark and tint, the new one gets them.
    void SetTarget(BaseActor* actor) override;
    // Sets and returns the attack range for the coming action in that state.
    lumora::i16 UpdateAttackRange(lumora::i32 action_state) override;

    // Once BaseActor::Init has run: nothing of the cursor and camera runs before.
    bool IsInit() const { return initialised != 0; }
    // The rank is the level the item rules compare with.
    lumora::i32 Level() const { return rank; }

    lumora::u8 GetResist(lumora::u32 n_resist) const;
    lumora::u8 GetPower(lumora::u32 n_power) const;
    void SetResists(const lumora::u8 values[kDamageTypes]);
    void SetPowers(const lumora::u8 values[kDamageTypes]);
    // Stores the points and sets the rank of their band.
    void SetReputation(lumora::i32 points);
    void SetCash(lumora::u32 new_gold, lumora::u32 new_second_cash);
    void SetStatBytes(lumora::u8 first, lumora::u8 second);
    void SetArenaBlock(const lumora::u8 block[kArenaBlockSize]);
    void IncControlLockCounter();
    void DecControlLockCounter();
    // Item use availability follows the counter.
    void IncBondCounter();
    void DecBondCounter();

    // Runs the cursor's current command.
    void ApplyCursorCommand();
    // Performs the action of one cursor target (also picked from the target list).
    void DoTargetAction(const CursorTarget& target);

    Inventory inventory;
    lumora::u32 gold = 0;
    lumora::u32 second_cash = 0;
    lumora::u8 powers[kDamageTypes] = {};
    lumora::u8 resists[kDamageTypes] = {};
    NetClient* net_client = nullptr;  // the session's; every request goes through it
    lumora::System* system = nullptr;
    Cursor* cursor = nullptr;              // the session's world cursor
    lumora::u16 control_lock_counter = 0;  // while positive the user cannot command the hero
    lumora::u16 bond_counter = 0;          // while positive a plain walk does nothing
    lumora::i32 reputation = 0;
    lumora::u8 stat_bytes[2] = {};
    lumora::i32 arena_mark = 0;  // queued for the arena
    lumora::u8 arena_block[kArenaBlockSize] = {};
    lumora::Fixed action_timer = 0;  // 0 on every location change

private:
    void Attack(BaseActor* target);
    void Talk(lumora::u32 id);
    void UseIAObject(BaseObject* ia_object);
    void Loot(lumora::u32 id);
    void TradeInvite(Player* player);
    void GroupInvite(Player* player);
    void UseSkillOnTarget(BaseActor* target);
    void UseSkillOnCorpse(BaseObject* corpse);
    void UseSelectedSkillUntargeted();
    void GoToExit(BaseObject* location_exit);
    // Layer passages (commands 5 and 6) and the entrance from below (11).
    void TakeLayerExit(lumora::i32 command);
    void EnterFromBelow();
    // Whether items may be used is decided again (the bond counter changed).
    void RefreshItemUse();
    // Clears the target, attack range 1, walks to the cursor's cell: stops next to what was tapped.
    void Approach();
    // The cell the hero is stepping into while it walks, else the goal again.
    lumora::Point MoveStart(const lumora::Point& goal) const;
    const lumora::Vector3s& CurrentLocation() const;
    const lumora::Point& CursorCell() const;
    bool FlashMode() const;
};

// The game session's local_player, of whatever class, or null.
BaseActor* SessionLocalPlayer(const GlobalData* g_data);
// The game session's local hero when it is a LocalPlayer, else null.
LocalPlayer* LocalHero(GlobalData* g_data);
