// ActionsManager: plays out a complete server action through the handler of its action id, with the
// strike operations that stage attacks and skill uses.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "engine/math/fixed.h"
#include "sources/Actions_Effects/ServerAction.h"
#include "sources/Actors/BaseObject.h"

class BaseActor;
class DartBase;
class MonsterAnimation;
struct AttackDescription;
struct HeroDescription;
struct ItemData;
class GamePlay;
struct GlobalData;

// Missile kinds of the shots: the weapon's or monster's own, or an elemental arrow.
struct MissileKinds {
    enum Value : lumora::i32 {
        Default = 0,
        FireArrow = 1,
        IceArrow = 2,
    };
};

// The game session's actions_manager; the owner stores g_data.
//
// A strike operation turns its actor toward the victim (the actor of the first effect) or an aim point,
// sets the attack or cast state and returns the strike time of that animation: the effects are queued
// with it as delay, or travel with a missile that waits as long before it flies. An absent or dying actor
// shows nothing: the effects are queued at once and 0 is returned. A failed assertion returns 0 and
// queues nothing. An operation given a missile owns it: once launched it belongs to the session's darts
// and the caller's pointer still names it; otherwise it is deleted and the pointer set to null.
class ActionsManager {
public:
    using Handler = void (*)(ActionsManager& manager, const ServerAction& action);

    // Pixels per update of every missile.
    static constexpr lumora::Fixed kMissileSpeed = 8 * lumora::kFixedOne;

    // g_data null; every slot gets its registered handler.
    ActionsManager();

    // Asserts the action id is below ServerActions::Count, then calls its handler.
    void Dispatch(const ServerAction& action);

    static void OnUseSkill(ActionsManager& manager, const ServerAction& action);
    static void OnSkillCancelled(ActionsManager& manager, const ServerAction& action);
    static void OnHeroAttackPrimary(ActionsManager& manager, const ServerAction& action);
    static void OnHeroAttackSecondary(ActionsManager& manager, const ServerAction& action);
    static void OnMonsterAttackMelee(ActionsManager& manager, const ServerAction& action);
    static void OnMonsterAttackRanged(ActionsManager& manager, const ServerAction& action);
    static void OnDie(ActionsManager& manager, const ServerAction& action);

    // Monsters: the extra attack state turned toward a point.
    lumora::Fixed MonsterCastAt(BaseActor* actor, const lumora::Vector<EffectData>& effects,
                                const FixedPoint& aim);
    // The extra attack state; turns toward a known victim only with face set or a missile given.
    lumora::Fixed MonsterExtraAttack(BaseActor* actor, const lumora::Vector<EffectData>& effects,
                                     lumora::i32 face, DartBase*& missile);
    lumora::Fixed MonsterExtraAttack(BaseActor* actor, const lumora::Vector<EffectData>& effects,
                                     lumora::i32 face);
    // The ranged state with the monster's own missile or an elemental arrow; without a victim nothing is
    // shown. A monster without a missile animation lands its own shot's effects at the strike.
    lumora::Fixed MonsterShot(BaseActor* actor, const lumora::Vector<EffectData>& effects, lumora::i32 missile_kind);
    // The melee state.
    lumora::Fixed MonsterStrike(BaseActor* actor, const lumora::Vector<EffectData>& effects);

    // Heroes: the cast state turned toward a point.
    lumora::Fixed HeroCastAt(BaseActor* actor, const lumora::Vector<EffectData>& effects, const FixedPoint& aim);
    // The cast state toward a known victim.
    lumora::Fixed HeroCast(BaseActor* actor, const lumora::Vector<EffectData>& effects, DartBase*& missile);
    lumora::Fixed HeroCast(BaseActor* actor, const lumora::Vector<EffectData>& effects);
    // The conjuring state, without turning.
    lumora::Fixed HeroSelfCast(BaseActor* actor, const lumora::Vector<EffectData>& effects);
    // The main-hand state with an arrow chosen by the kind and the ranged weapon; without a victim nothing
    // is shown. A hero holding no ranged weapon any more strikes in melee instead.
    lumora::Fixed HeroShot(BaseActor* actor, const lumora::Vector<EffectData>& effects, lumora::i32 missile_kind);
    // The given hand's state (State_Attack_Primary or State_Attack_Secondary) toward a known victim.
    lumora::Fixed HeroStrike(BaseActor* actor, const lumora::Vector<EffectData>& effects, lumora::i32 state);

    // Queues the effects with no delay; 0.
    lumora::Fixed ApplyAtOnce(const lumora::Vector<EffectData>& effects);
    // The actor named by the first effect, or null.
    BaseActor* FindVictim(const lumora::Vector<EffectData>& effects) const;
    GamePlay& Play() const;

    GlobalData* g_data = nullptr;
    Handler handlers[ServerActions::Count];

private:
    // Sets the attack state (the animation has it) and gives the description of the state now current in
    // the current direction, or null after the assertion.
    const AttackDescription* StartMonsterAnimation(BaseActor* actor, MonsterAnimation* animation,
                                                   lumora::i32 state);
    // Sets the hero's state, updates its doll's key and gives that key's description, or null after the
    // assertion.
    const HeroDescription* StartHeroAnimation(BaseActor* actor, lumora::i32 state);
    // The description's launch offset for the actor's current direction.
    static lumora::Point LaunchOffset(const HeroDescription& descr, const BaseActor* actor);
    // Queues the effects with the strike time as delay, or launches the missile (taken over) with them
    // into darts; the strike time.
    lumora::Fixed Release(BaseActor* actor, lumora::Fixed strike_time, const lumora::Point& launch_offset,
                          const lumora::Vector<EffectData>& effects, DartBase* missile);
    // The hero's arrow for a shot of that kind with the ranged weapon, or null after a failed assertion.
    DartBase* ChooseHeroArrow(const ItemData& weapon, lumora::i32 missile_kind);
};
