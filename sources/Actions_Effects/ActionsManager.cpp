// ActionsManager: the table of server-action handlers and the strike operations they are built on.
#include "sources/Actions_Effects/ActionsManager.h"

#include "engine/core/text.h"
#include "engine/math/angle.h"
#include "engine/system/assert.h"
#include "engine/system/system.h"
#include "sources/Actors/Player.h"
#include "sources/Actors/SolidMonster.h"
#include "sources/Animation/HeroAnimationDB.h"
#include "sources/Animation/MonsterAnimation.h"
#include "sources/FX/DartAnimation.h"
#include "sources/FX/DartSprite.h"
#include "sources/GameGraphics.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Tables/ItemData.h"

using lumora::Fixed;
using lumora::i32;
using lumora::Vector;

namespace {

// Deletes the missile an operation was given unless it was launched.
class PendingMissile {
public:
    explicit PendingMissile(DartBase*& missile) : missile_(missile) {}
    ~PendingMissile() {
        if (!launched_) {
            delete missile_;
            missile_ = nullptr;
        }
    }
    PendingMissile(const PendingMissile&) = delete;
    PendingMissile& operator=(const PendingMissile&) = delete;
    void Launched() { launched_ = true; }

private:
    DartBase*& missile_;
    bool launched_ = false;
};

// The arrows of the weapon kind that shoots spells: by the first damage type 1..4 it deals.
constexpr GuiPictureId kSpellArrows[4] = {GPI_ARROW_LIFE, GPI_ARROW_DEATH, GPI_ARROW_NATURE, GPI_ARROW_CHAOS};
constexpr lumora::u8 kSpellBowKind = 8;
constexpr lumora::u32 kPhysicalDamage = 0;

bool IsDying(const BaseActor* actor) {
    return actor->state == State_Die;
}

void TurnToward(BaseActor* actor, const FixedPoint& target) {
    actor->SetDirection(lumora::Direction4({target.x, target.y}, {actor->pixel.x, actor->pixel.y}));
}

MonsterAnimation* AnimationOf(BaseActor* actor) {
    return ObjectClassID::IsSolid(actor->GetClassID()) ? static_cast<SolidMonster*>(actor)->animation : nullptr;
}

lumora::Picture** ArrowRun(GlobalData* g_data, i32 slot) {
    return g_data->game_graphics ? g_data->game_graphics->animation_runs[slot] : nullptr;
}

// A new flying animation carrying g_data.
DartBase* NewDartAnimation(GlobalData* g_data, lumora::Picture** flight, lumora::Picture** impact) {
    auto* dart = new DartAnimation;
    dart->SetGlobalData(g_data);
    dart->SetFlightAnimation(flight, impact);
    return dart;
}

void LogActorLine(GlobalData* g_data, const char* text, i32 actor_id, const char* tail) {
    lumora::String& line = g_data->system->line;
    line = text;
    line += lumora::IntToStr(actor_id);
    line += tail;
    g_data->system->Log(line);
}

// The attacker of an attack action in view, or null when nothing more is to be shown: an action without
// effects asserts, and one whose attacker is out of view applies its effects at once.
BaseActor* AttackerOf(ActionsManager& manager, const ServerAction& action) {
    LM_ASSERT(action.effects_count > 0, nullptr);
    BaseActor* attacker = manager.Play().FindActor(action.caller_actor_id);
    if (!attacker)
        manager.ApplyAtOnce(action.effects);
    return attacker;
}

}  // namespace

ActionsManager::ActionsManager() {
    handlers[ServerActions::UseSkill] = &ActionsManager::OnUseSkill;
    handlers[ServerActions::SkillCancelled] = &ActionsManager::OnSkillCancelled;
    handlers[ServerActions::HeroAttackPrimary] = &ActionsManager::OnHeroAttackPrimary;
    handlers[ServerActions::HeroAttackSecondary] = &ActionsManager::OnHeroAttackSecondary;
    handlers[ServerActions::MonsterAttackMelee] = &ActionsManager::OnMonsterAttackMelee;
    handlers[ServerActions::MonsterAttackRanged] = &ActionsManager::OnMonsterAttackRanged;
    handlers[ServerActions::Die] = &ActionsManager::OnDie;
}

void ActionsManager::Dispatch(const ServerAction& action) {
    LM_ASSERT(action.action_id < ServerActions::Count);
    LM_ASSERT(g_data && g_data->game_play);
    handlers[action.action_id](*this, action);
}

GamePlay& ActionsManager::Play() const {
    return *g_data->game_play;
}

BaseActor* ActionsManager::FindVictim(const Vector<EffectData>& effects) const {
    return effects.empty() ? nullptr : Play().FindActor(effects[0].actor_id);
}

Fixed ActionsManager::ApplyAtOnce(const Vector<EffectData>& effects) {
    Play().effects_manager.QueueEffects(effects, 0);
    return 0;
}

// --- Action handlers ------------------------------------------------------------------------------------

void ActionsManager::OnUseSkill(ActionsManager& manager, const ServerAction& action) {
    manager.Play().skills_manager.Dispatch(action);
}

void ActionsManager::OnSkillCancelled(ActionsManager& manager, const ServerAction& action) {
    GamePlay& play = manager.Play();
    LM_ASSERT(play.local_player);
    LM_ASSERT(static_cast<i32>(action.caller_actor_id) == play.local_player->actor_id);
    play.skills_manager.ResetSelection();
}

void ActionsManager::OnHeroAttackPrimary(ActionsManager& manager, const ServerAction& action) {
    BaseActor* attacker = AttackerOf(manager, action);
    if (!attacker)
        return;
    LM_ASSERT(ObjectClassID::IsCollected(attacker->GetClassID()));
    const Player* hero = AsPlayer(attacker);
    const ItemData* weapon = hero->equipment[HeroDollSlots::MainHand];
    if (hero->disarm_counter == 0 && weapon && weapon->IsRangedWeapon())
        manager.HeroShot(attacker, action.effects, MissileKinds::Default);
    else
        manager.HeroStrike(attacker, action.effects, State_Attack_Primary);
}

void ActionsManager::OnHeroAttackSecondary(ActionsManager& manager, const ServerAction& action) {
    BaseActor* attacker = AttackerOf(manager, action);
    if (!attacker)
        return;
    LM_ASSERT(ObjectClassID::IsCollected(attacker->GetClassID()));
    manager.HeroStrike(attacker, action.effects, State_Attack_Secondary);
}

void ActionsManager::OnMonsterAttackMelee(ActionsManager& manager, const ServerAction& action) {
    BaseActor* attacker = AttackerOf(manager, action);
    if (!attacker)
        return;
    LM_ASSERT(ObjectClassID::IsSolid(attacker->GetClassID()));
    manager.MonsterStrike(attacker, action.effects);
}

void ActionsManager::OnMonsterAttackRanged(ActionsManager& manager, const ServerAction& action) {
    BaseActor* attacker = AttackerOf(manager, action);
    if (!attacker)
        return;
    LM_ASSERT(ObjectClassID::IsSolid(attacker->GetClassID()));
    manager.MonsterShot(attacker, action.effects, MissileKinds::Default);
}

void ActionsManager::OnDie(ActionsManager& manager, const ServerAction& action) {
    LM_ASSERT(action.caller_actor_id != 0);
    BaseActor* player = manager.Play().FindActor(action.caller_actor_id);
    // The actor may have left the world before its death was played: nothing is left to show.
    if (!player) {
        LogActorLine(manager.g_data, "Death of actor ", action.caller_actor_id, " that is no longer in view");
        return;
    }
    player->SetState(State_Die, false);
}

// --- Strike operations ----------------------------------------------------------------------------------

Fixed ActionsManager::MonsterCastAt(BaseActor* actor, const Vector<EffectData>& effects, const FixedPoint& aim) {
    if (!actor || IsDying(actor))
        return ApplyAtOnce(effects);
    TurnToward(actor, aim);
    MonsterAnimation* animation = AnimationOf(actor);
    LM_ASSERT(animation, 0);
    LM_ASSERT(animation->HasAnimationForState(BaseActorState::State_Attack_Extra), 0);
    const AttackDescription* descr = StartMonsterAnimation(actor, animation, State_Attack_Extra);
    return descr ? Release(actor, descr->strike_time, {descr->x, descr->y}, effects, nullptr) : 0;
}

Fixed ActionsManager::MonsterExtraAttack(BaseActor* actor, const Vector<EffectData>& effects, i32 face,
                                         DartBase*& missile) {
    PendingMissile pending(missile);
    if (!actor || IsDying(actor))
        return ApplyAtOnce(effects);
    BaseActor* victim = FindVictim(effects);
    if ((face || missile) && victim)
        TurnToward(actor, victim->pixel);
    MonsterAnimation* animation = AnimationOf(actor);
    LM_ASSERT(animation, 0);
    LM_ASSERT(animation->HasAnimationForState(BaseActorState::State_Attack_Extra), 0);
    const AttackDescription* descr = StartMonsterAnimation(actor, animation, State_Attack_Extra);
    if (!descr)
        return 0;
    if (missile)
        LM_ASSERT(victim, 0);
    pending.Launched();
    return Release(actor, descr->strike_time, {descr->x, descr->y}, effects, missile);
}

Fixed ActionsManager::MonsterExtraAttack(BaseActor* actor, const Vector<EffectData>& effects, i32 face) {
    DartBase* none = nullptr;
    return MonsterExtraAttack(actor, effects, face, none);
}

Fixed ActionsManager::MonsterShot(BaseActor* actor, const Vector<EffectData>& effects, i32 missile_kind) {
    BaseActor* victim = actor ? FindVictim(effects) : nullptr;
    if (!actor || IsDying(actor) || !victim)
        return ApplyAtOnce(effects);
    TurnToward(actor, victim->pixel);
    MonsterAnimation* animation = AnimationOf(actor);
    LM_ASSERT(animation, 0);
    LM_ASSERT(animation->HasAnimationForState(BaseActorState::State_Attack_Secondary), 0);
    const AttackDescription* descr = StartMonsterAnimation(actor, animation, State_Attack_Secondary);
    if (!descr)
        return 0;
    DartBase* missile = nullptr;
    if (missile_kind == MissileKinds::FireArrow || missile_kind == MissileKinds::IceArrow) {
        missile = NewDartAnimation(
            g_data, ArrowRun(g_data, missile_kind == MissileKinds::FireArrow ? GPI_ARROW_FIRE : GPI_ARROW_ICE),
            nullptr);
    } else if (animation->shot) {
        missile = NewDartAnimation(g_data, animation->shot, animation->shot_end);
    } else {
        // The kind has no missile to show: the shot lands at the strike.
        LogActorLine(g_data, "Monster ", actor->actor_id, " shoots without a missile animation");
    }
    return Release(actor, descr->strike_time, {descr->x, descr->y}, effects, missile);
}

Fixed ActionsManager::MonsterStrike(BaseActor* actor, const Vector<EffectData>& effects) {
    if (!actor || IsDying(actor))
        return ApplyAtOnce(effects);
    if (BaseActor* victim = FindVictim(effects))
        TurnToward(actor, victim->pixel);
    MonsterAnimation* animation = AnimationOf(actor);
    LM_ASSERT(animation, 0);
    LM_ASSERT(animation->HasAnimationForState(BaseActorState::State_Attack_Primary), 0);
    const AttackDescription* descr = StartMonsterAnimation(actor, animation, State_Attack_Primary);
    return descr ? Release(actor, descr->strike_time, {descr->x, descr->y}, effects, nullptr) : 0;
}

Fixed ActionsManager::HeroCastAt(BaseActor* actor, const Vector<EffectData>& effects, const FixedPoint& aim) {
    if (!actor || IsDying(actor))
        return ApplyAtOnce(effects);
    TurnToward(actor, aim);
    const HeroDescription* descr = StartHeroAnimation(actor, State_Cast);
    return descr ? Release(actor, descr->strike_time, LaunchOffset(*descr, actor), effects, nullptr) : 0;
}

Fixed ActionsManager::HeroCast(BaseActor* actor, const Vector<EffectData>& effects, DartBase*& missile) {
    PendingMissile pending(missile);
    if (!actor || IsDying(actor))
        return ApplyAtOnce(effects);
    BaseActor* victim = FindVictim(effects);
    if (victim)
        TurnToward(actor, victim->pixel);
    const HeroDescription* descr = StartHeroAnimation(actor, State_Cast);
    if (!descr)
        return 0;
    if (missile)
        LM_ASSERT(victim, 0);
    pending.Launched();
    return Release(actor, descr->strike_time, LaunchOffset(*descr, actor), effects, missile);
}

Fixed ActionsManager::HeroCast(BaseActor* actor, const Vector<EffectData>& effects) {
    DartBase* none = nullptr;
    return HeroCast(actor, effects, none);
}

Fixed ActionsManager::HeroSelfCast(BaseActor* actor, const Vector<EffectData>& effects) {
    if (!actor || IsDying(actor))
        return ApplyAtOnce(effects);
    const HeroDescription* descr = StartHeroAnimation(actor, State_AT);
    return descr ? Release(actor, descr->strike_time, LaunchOffset(*descr, actor), effects, nullptr) : 0;
}

Fixed ActionsManager::HeroShot(BaseActor* actor, const Vector<EffectData>& effects, i32 missile_kind) {
    BaseActor* victim = actor ? FindVictim(effects) : nullptr;
    if (!actor || IsDying(actor) || !victim)
        return ApplyAtOnce(effects);
    const Player* hero = AsPlayer(actor);
    const ItemData* weapon = hero ? hero->equipment[HeroDollSlots::MainHand] : nullptr;
    // The weapon may have changed since the server decided the shot: the blow is shown all the same.
    if (hero && !(weapon && weapon->IsRangedWeapon())) {
        LogActorLine(g_data, "Hero ", actor->actor_id, " shoots without a ranged weapon: shown as a strike");
        return HeroStrike(actor, effects, State_Attack_Primary);
    }
    TurnToward(actor, victim->pixel);
    const HeroDescription* descr = StartHeroAnimation(actor, State_Attack_Primary);
    if (!descr)
        return 0;
    DartBase* missile = ChooseHeroArrow(*weapon, missile_kind);
    if (!missile)
        return 0;
    return Release(actor, descr->strike_time, LaunchOffset(*descr, actor), effects, missile);
}

Fixed ActionsManager::HeroStrike(BaseActor* actor, const Vector<EffectData>& effects, i32 state) {
    if (!actor || IsDying(actor))
        return ApplyAtOnce(effects);
    if (BaseActor* victim = FindVictim(effects))
        TurnToward(actor, victim->pixel);
    const HeroDescription* descr = StartHeroAnimation(actor, state);
    return descr ? Release(actor, descr->strike_time, LaunchOffset(*descr, actor), effects, nullptr) : 0;
}

const AttackDescription* ActionsManager::StartMonsterAnimation(BaseActor* actor, MonsterAnimation* animation,
                                                               i32 state) {
    actor->SetState(state, false);
    const AttackDescription* descr = animation->GetAttackDescription(actor->state, actor->direction);
    LM_ASSERT(descr, nullptr);
    return descr;
}

const HeroDescription* ActionsManager::StartHeroAnimation(BaseActor* actor, i32 state) {
    Player* hero = AsPlayer(actor);
    LM_ASSERT(hero, nullptr);
    hero->SetState(state, false);
    hero->ApplyStateToDoll();
    const HeroAnimationDB* db = g_data->hero_animation_db;
    const HeroDescription* descr =
        db ? db->FindDescription(static_cast<lumora::u8>(hero->c_actor.state),
                                 static_cast<lumora::u8>(hero->c_actor.context))
           : nullptr;
    LM_ASSERT(descr, nullptr);
    return descr;
}

lumora::Point ActionsManager::LaunchOffset(const HeroDescription& descr, const BaseActor* actor) {
    const i32 direction = actor->direction;
    return direction >= 0 && direction < 4 ? descr.launch_offsets[direction] : lumora::Point{};
}

Fixed ActionsManager::Release(BaseActor* actor, Fixed strike_time, const lumora::Point& launch_offset,
                              const Vector<EffectData>& effects, DartBase* missile) {
    GamePlay& play = Play();
    if (!missile) {
        play.effects_manager.QueueEffects(effects, strike_time);
        return strike_time;
    }
    const BaseActor* victim = FindVictim(effects);
    missile->Launch(static_cast<lumora::u32>(actor->actor_id), victim ? static_cast<lumora::u32>(victim->actor_id) : 0,
                    strike_time, launch_offset, effects, kMissileSpeed);
    play.darts.push_back(missile);
    return strike_time;
}

DartBase* ActionsManager::ChooseHeroArrow(const ItemData& weapon, i32 missile_kind) {
    lumora::Picture** anim_st = nullptr;
    if (missile_kind == MissileKinds::FireArrow || missile_kind == MissileKinds::IceArrow) {
        anim_st = ArrowRun(g_data, missile_kind == MissileKinds::FireArrow ? GPI_ARROW_FIRE : GPI_ARROW_ICE);
        LM_ASSERT(anim_st, nullptr);
        return NewDartAnimation(g_data, anim_st, nullptr);
    }
    if (weapon.IsWeaponKind(kSpellBowKind)) {
        if (weapon.Attack(kPhysicalDamage) != 0) {
            lumora::ReportAssertFailure("weapon->damage[DamageTypes::Physical] == 0", __FILE__, __LINE__);
            return nullptr;
        }
        for (lumora::u32 type = 1; type <= 4 && !anim_st; ++type) {
            if (weapon.Attack(type) != 0)
                anim_st = ArrowRun(g_data, kSpellArrows[type - 1]);
        }
        LM_ASSERT(anim_st, nullptr);
        return NewDartAnimation(g_data, anim_st, nullptr);
    }
    auto* arrow = new DartSprite;
    arrow->SetGlobalData(g_data);
    arrow->SetPicture(g_data->game_graphics ? g_data->game_graphics->pictures[GPI_ARROW_BOW] : nullptr);
    return arrow;
}
