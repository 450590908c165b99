// BaseActor: an object of the location that walks, fights and carries vitals: heroes and monsters.
#pragma once

#include "engine/core/map.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "engine/math/fixed.h"
#include "sources/Actions_Effects/ServerAction.h"
#include "sources/Actors/BaseObject.h"
#include "sources/PathFinder.h"

namespace lumora {
struct Picture;
}  // namespace lumora

class BaseBuff;
class PlayerInfo;
struct GlobalData;

// What an actor does; the animations follow it.
enum BaseActorState : lumora::i32 {
    State_Bad = -1,  // constructed, no state yet
    State_Idle = 0,
    State_Move = 1,
    State_Attack_Primary = 2,
    First_Attack_State = State_Attack_Primary,
    State_Attack_Secondary = 3,
    State_Attack_Extra = 4,
    Last_Attack_States = State_Attack_Extra,
    State_AB = 5,    // a monster's damage animation
    State_AT = 6,    // set by a server action
    State_Cast = 7,  // skill animations
    State_Die = 8,   // kept unless forced
    State_CD = 9,
    State_D = 10,
};

// The corpse record of a killed actor, filled by the kill handler.
struct CorpseData {
    lumora::u16 corpse_id = 0;
    lumora::u16 rotten = 0;
    lumora::u32 owner_id = 0;
};

// Owned by the game session's actor map. Init, then placed with SetCellPosition; Update once per step
// until it returns 0. Setters push every change to the in-game screen's panels that show the actor.
class BaseActor : public BaseObject {
public:
    BaseActor() = default;
    // Clears the buffs. A derived class whose parts the buffs change clears them in its own destructor.
    ~BaseActor() override;

    lumora::i32 GetClassID() const override { return ObjectClassID::OCID_BaseActor; }
    // Places the actor and halts it there: empty path, next cell and destination the cell, idle.
    void SetCellPosition(const lumora::Point& new_cell) override;
    // The same at a pixel position, on the cell it lies in.
    void SetPixelPosition(const FixedPoint& position) override;
    // Stores the direction when it differs.
    void SetDirection(lumora::i32 new_direction) override;

    // Keeps g_data; initialised and alive.
    virtual void Init(GlobalData* data);
    // One update step: walks unless dying, held by the hit pause or braked, then plays out the ready
    // queued actions. Returns the alive flag: 0 asks the game session to remove the actor.
    virtual lumora::i32 Update();
    virtual void Draw() {}
    // To none: the attack range becomes 0 and the actor halts after its current step. The same target
    // again does nothing.
    virtual void SetTarget(BaseActor* actor);
    // A dying actor changes state only when forced (and comes back to life unless the new state is
    // State_Die); State_AB never replaces an attack state.
    virtual void SetState(lumora::i32 new_state, bool force);
    virtual void SetNextCellPosition(const lumora::Point& new_cell);
    virtual void SetNextPixelPosition(const FixedPoint& position);
    // Sets the attack range for the coming action in that state and returns it. The local hero picks it
    // by state (a skill cast: the selected skill's range); other actors keep theirs.
    virtual lumora::i16 UpdateAttackRange(lumora::i32) { return attack_range; }

    // Aims the actor at a cell through the path finder, from its next cell. Nothing when the destination
    // already is the goal; the destination changes only when a path was found or the next cell is the
    // goal.
    void MoveTo(const lumora::Point& goal, bool any_zone);
    // Finishes the current step, halts and drops the target.
    void Stop();
    // 0 drops the target and gives null; a held id with its actor gives it; otherwise the id is stored
    // and looked up in the game session (null when absent, looked up again on the next call).
    BaseActor* SetTargetId(lumora::u32 id);
    void ClearTarget();
    // Pixels per update step; half of it drives the walk animation.
    void SetSpeed(lumora::Fixed new_speed);
    void SetAttackRange(lumora::i16 cells);
    bool IsBetweenCells() const { return !(cell == next_cell); }

    // Health and energy clamped to 0..maximum.
    lumora::i32 GetHealth() const;
    lumora::i32 GetEnergy() const;
    void SetHealth(lumora::i16 value);
    void SetMaxHealth(lumora::i16 value);
    void SetEnergy(lumora::i16 value);
    void SetMaxEnergy(lumora::i16 value);
    void AddHealth(lumora::i16 delta);
    void AddMaxHealth(lumora::i16 delta);
    void AddEnergy(lumora::i16 delta);
    void AddMaxEnergy(lumora::i16 delta);

    void SetName(const lumora::WString& new_name) { name = new_name; }
    void SetClass(lumora::i32 new_class);
    // The portrait from the icons table; a non-zero id without an icon asserts and refreshes nothing.
    void SetClassIcon(lumora::u16 icon_id);
    void SetMode(lumora::i32 new_mode);
    // 0 visible (alpha 255), 1 invisible (0), 2 translucent (64); any other value asserts.
    void SetVisibility(lumora::i32 new_visibility);
    // Replaces the role sign: roles 1..8 have one, 0 none; a role above 8 asks for marker 0, which the
    // markers manager refuses.
    void SetNpcRole(lumora::i32 role);
    void SetAttitude(lumora::i32 new_attitude);

    // Appends a copy; an action id the client does not know is refused with an error line.
    void QueueAction(const ServerAction& action);
    // Dispatches the whole queue in order, ready or not, and empties it.
    void ApplyQueuedActions();

    // The server announced a buff: stored and shown, unless its removal came first (then it is deleted at
    // once, handing its visual effect to a buff of its type). Takes the buff over: an id already stored or
    // confirmed asserts and the buff is deleted.
    void AddBuff(BaseBuff* buff, lumora::u16 buff_id);
    // The server removed a buff: deleted when stored and of that type, remembered when it has not arrived,
    // forgotten when the client removed it already.
    void RemoveBuff(lumora::u16 buff_id, lumora::i32 buff_type);
    // A buff's time ran out here: deleted, and its id waits for the server's removal.
    void ConfirmBuffRemoval(lumora::u16 buff_id);
    // The donor's visual effect goes to the first other buff of its type, in id order, that has none.
    void TransferBuffFx(BaseBuff* donor_buff);
    BaseBuff* FindBuffById(lumora::u16 buff_id) const;
    // The first buff of the type in id order, or null.
    BaseBuff* FindBuffByType(lumora::i32 buff_type) const;
    // Deletes every buff and forgets every pending removal.
    void ClearBuffs();
    // One tick of every buff (only the scout buffs while scout_counter is positive); those whose time ran
    // out are removed as ConfirmBuffRemoval does, in id order.
    void UpdateBuffs();

    void IncBrakeCounter();
    void DecBrakeCounter();
    void IncScoutCounter();
    void DecScoutCounter();
    void IncFrozenCounter();
    void DecFrozenCounter();
    // The hit pause becomes at least seconds.
    void RaiseHitPause(lumora::Fixed seconds);
    void ClearHitPause() { hit_pause = 0; }

    const lumora::Point& NextCellPosition() const { return next_cell; }
    bool IsLocalHero() const { return GetClassID() == ObjectClassID::OCID_LocalPlayer; }

    lumora::i32 actor_id = -1;
    lumora::WString name;
    lumora::i32 name_string_id = 0;  // the name in the in-game strings (monsters)
    lumora::i32 class_id = 0;        // CharacterClasses
    lumora::Picture* class_icon = nullptr;
    lumora::i32 health = 0;
    lumora::i32 max_health = 0;
    lumora::i32 energy = 0;
    lumora::i32 max_energy = 0;
    lumora::i32 gender = -1;
    lumora::i16 attack_range = 0;   // cells: the actor stops once no more steps than this are left
    lumora::Point next_cell{0, 0};  // the cell being entered; the cell itself while standing
    FixedPoint next_pixel;          // the centre of next_cell
    lumora::Point destination{0, 0};
    lumora::i32 prev_direction = Facing_None;
    lumora::Fixed speed = 0;       // pixels per update step
    lumora::Fixed half_speed = 0;  // drives the walk animation
    lumora::Fixed animation_time = 0;
    FixedPoint step;  // pixel change per update while walking
    GlobalData* g_data = nullptr;
    lumora::i32 state = State_Bad;
    lumora::i32 prev_state = State_Bad;
    Path path;
    lumora::i32 initialised = 0;
    lumora::Vector<ServerAction> action_queue;
    lumora::Fixed hit_pause = 0;  // seconds; while positive the actor does not walk
    BaseActor* target = nullptr;
    lumora::u32 target_id = 0;
    CorpseData corpse_data;
    lumora::i32 alive = 0;
    lumora::i32 visibility = 0;  // 0 visible, 1 invisible, 2 translucent
    lumora::i32 is_npc = 0;      // added by the server as a monster
    lumora::u16 monster_type_id = 0;
    lumora::i32 npc_role = 0;
    lumora::i32 mode = 0;
    lumora::i32 attitude = 1;
    lumora::u8 frozen_counter = 0;
    lumora::u8 scout_counter = 0;
    lumora::u8 brake_counter = 0;
    lumora::Map<lumora::u16, BaseBuff*> buffs;           // by buff id; owned
    lumora::Vector<lumora::u16> buff_remove_candidates;  // removed by the server before they arrived
    lumora::Vector<lumora::u16> buff_remove_confirm;     // run out here, awaiting the server's removal

protected:
    // Takes the next path step, or halts once the goal is in reach; only while standing on a cell.
    void SelectNextStep();
    // Moves by the step; arriving snaps to the next cell's centre. Only while between cells.
    void AdvanceStep();
    // Empty path, next cell and destination the cell, idle.
    void HaltAtCell();
    void SetStepDirection(lumora::u8 direction);
    void FaceStep();
    // Plays the queue's head while it is ready; a skill cancel is always ready, everything else once the
    // actor stands on its cell, is held in place or is dying.
    void DispatchReadyActions();

    // The panel of the in-game screen that shows this actor (own_info first), or null.
    PlayerInfo* Panel() const;

private:
    // Refreshes of the panels and party bar after a vital changed.
    void PushHealth();
    void PushEnergy();
    // The panel's buff icons follow the buffs.
    void PushBuffs();
    void DispatchAction(const ServerAction& action);
};
