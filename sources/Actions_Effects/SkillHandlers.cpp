// SkillHandlers: the staging of skill uses, by family and for the skills with handlers of their own.
#include "sources/Actions_Effects/SkillHandlers.h"

#include "engine/system/assert.h"
#include "sources/Actions_Effects/ActionsManager.h"
#include "sources/Actors/BaseActor.h"
#include "sources/FX/DartAnimation.h"
#include "sources/GameGraphics.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"

using lumora::Fixed;
using lumora::i32;
using lumora::u8;
using lumora::Vector;

namespace {

// One staged skill: its handler and, for the families, its visual effect or arrow kind.
struct SkillRow {
    // Doubles as the index into the handler table, so it must stay below SkillTypes::Count (55);
    // 54 is the highest in use.
    u8 skill;
    SkillsManager::Handler handler;
    i32 value;  // FxType for the families with a visual effect, MissileKinds for the elemental arrows
};

using namespace SkillHandlers;

// RegisterSkillHandlers reads this table to fill the handler slots and RowValue searches it again
// when a family handler runs. A skill without a row keeps the handler its slot already had. The
// value 0 stands in rows whose handler does not call RowValue. A new family skill needs just a row
// here; a skill staged its own way also needs a handler.
constexpr SkillRow kSkillRows[] = {
    {9, &OnCasterFx, 32},           {11, &OnStrikeVictimFx, 12},
    {12, &OnSkill12, 0},            {13, &OnSkill13, 0},
    {15, &OnSelfCast, 0},           {16, &OnSkill16, 0},
    {17, &OnSkill17, 0},            {18, &OnSkill18, 0},
    {19, &OnSelfCastFxAtStrike, 25}, {20, &OnSkill20, 0},
    {21, &OnCasterFx, 33},          {22, &OnSelfCast, 0},
    {25, &OnSkill25, 0},            {26, &OnSelfCastFxAtStrike, 40},
    {27, &OnStrikeVictimFx, 38},    {29, &OnElementalArrow, MissileKinds::FireArrow},
    {30, &OnElementalArrow, MissileKinds::IceArrow}, {31, &OnSelfCastFxAtOnce, 29},
    {32, &OnSelfCast, 0},           {33, &OnEffectsAtOnce, 0},
    {34, &OnSkill34, 0},            {35, &OnSelfCastFxAtOnce, 29},
    {36, &OnCasterFx, 32},          {37, &OnSkill37, 0},
    {38, &OnSelfCast, 0},           {44, &OnStrikeVictimFx, 34},
    {45, &OnSelfCast, 0},           {46, &OnSelfCast, 0},
    {47, &OnStrikeVictimFx, 39},    {48, &OnSkill48, 0},
    {49, &OnCasterFx, 33},          {50, &OnStrikeVictimFx, 35},
    {51, &OnSelfCastFxAtStrike, 19}, {53, &OnSelfCast, 0},
    {54, &OnStrikeVictimFx, 42},
};

// Visual effects of the skills with handlers of their own.
constexpr i32 kSkill16CasterFx = 19;
constexpr i32 kSkill16VictimFx = 18;
constexpr i32 kSkill17CasterFx = 15;
constexpr i32 kSkill18CasterFx = 36;
constexpr i32 kSkill18CorpseFx = 37;
constexpr i32 kSkill20SwarmFx = 16;
constexpr i32 kSkill25CasterFx = 30;
constexpr i32 kSkill25VictimFx = 31;
constexpr i32 kSkill34CasterFx = 9;
// Unlike the FxType constants around them, these two are offsets from GPI_EFFECT_0 into the
// animation runs: 31 here picks run GPI_EFFECT_0 + 31 and has nothing to do with the 31 of
// kSkill25VictimFx, which goes to PlayFx.
constexpr i32 kSkill37Flight = 31;  // effect animations
constexpr i32 kSkill37Impact = 32;
constexpr i32 kSkill48CasterFx = 10;
// The effects the server leaves to the client's staging: skill 12's visual effect on arrival and
// skill 13's beam.
constexpr u8 kEffectSkill12Fx = 29;

// One skill use being staged: the session, the caller and the victim (either may be absent).
struct Stage {
    // Looks up both actors once, so a handler tests plain pointers. The action is held by
    // reference, so a Stage must not outlive the handler call that made it.
    Stage(SkillsManager& manager, const ServerAction& use)
        : play(*manager.g_data->game_play),
          actions(play.actions_manager),
          action(use),
          caller(play.FindActor(use.caller_actor_id)),
          victim(actions.FindVictim(use.effects)) {}

    // An absent caller counts as no hero, so the helpers below then take their monster branch.
    bool CallerIsHero() const { return caller && ObjectClassID::IsCollected(caller->GetClassID()); }
    // Whether the caller is in view; otherwise the effects are applied at once.
    bool CallerOrAtOnce() {
        // On false the effects have already been applied, so the handler must return; staging them
        // after that would apply them a second time.
        if (!caller)
            AtOnce();
        return caller != nullptr;
    }
    // Whether caller and victim are in view; otherwise the effects are applied at once.
    bool BothOrAtOnce() {
        // Same contract as CallerOrAtOnce: false means the effects are already spent and the
        // handler has to stop.
        if (!caller || !victim)
            AtOnce();
        return caller && victim;
    }
    void AtOnce() { actions.ApplyAtOnce(action.effects); }
    // The delay is usually the strike time returned by a cast or strike, which makes the visual
    // effect start together with the blow; 0 starts it at once.
    void Fx(i32 type, BaseObject* owner, Fixed delay) {
        play.fx_manager.PlayFx(type, owner, FixedPoint{}, nullptr, delay);
    }
    // Returns the strike time, for use as the delay of a visual effect. The effects are a
    // parameter, not taken from the action, because some handlers pass a changed or an empty list.
    Fixed SelfCast(const Vector<EffectData>& effects) {
        return CallerIsHero() ? actions.HeroSelfCast(caller, effects) : actions.MonsterExtraAttack(caller, effects, 0);
    }
    // The cast on the victim: monsters face it when face is set.
    Fixed Cast(const Vector<EffectData>& effects, i32 face, DartBase*& missile) {
        // The missile goes in by reference, so the called method can change the caller's pointer.
        // Read that pointer again after the call, as OnSkill20 does, and do not rely on an earlier
        // copy.
        return CallerIsHero() ? actions.HeroCast(caller, effects, missile)
                              : actions.MonsterExtraAttack(caller, effects, face, missile);
    }
    // For casts without a missile: the reference parameter needs a variable to bind to, so a local
    // null pointer serves.
    Fixed Cast(const Vector<EffectData>& effects, i32 face) {
        DartBase* none = nullptr;
        return Cast(effects, face, none);
    }
    // The missile kind picks the look of the arrow: MissileKinds::Default or the value from an
    // elemental arrow's row.
    Fixed Shot(const Vector<EffectData>& effects, i32 missile_kind) {
        return CallerIsHero() ? actions.HeroShot(caller, effects, missile_kind)
                              : actions.MonsterShot(caller, effects, missile_kind);
    }

    // The declaration order matters: members are initialised in this order, and the constructor
    // uses play to set actions and caller, and actions to set victim. Moving play or actions
    // further down would make the others read an unset reference.
    GamePlay& play;
    ActionsManager& actions;
    const ServerAction& action;
    BaseActor* caller;
    BaseActor* victim;
};

// The family value of the skill's row; skills reach a family handler only through their row.
i32 RowValue(u8 skill) {
    // Skill 27, for example, gives 38, the visual effect that OnStrikeVictimFx shows on the
    // victim.
    for (const SkillRow& row : kSkillRows) {
        if (row.skill == skill)
            return row.value;
    }
    return -1;
}

// Builds an effect the server did not send. Handlers append it to a copy of the server's list, so
// it takes effect at the same moment as the real ones. Fields not set here keep the defaults of
// EffectData.
EffectData StagingEffect(lumora::u16 actor_id, u8 effect_id) {
    EffectData effect;
    effect.actor_id = actor_id;
    effect.effect_id = effect_id;
    return effect;
}

}  // namespace

void RegisterSkillHandlers(SkillsManager::Handler* handlers) {
    // Overwrites the slots of the listed skills without looking at what they hold, so default
    // handlers must be in place before this runs.
    for (const SkillRow& row : kSkillRows)
        handlers[row.skill] = row.handler;
}

namespace SkillHandlers {

// Needs neither caller nor victim in view, as nothing is animated.
void OnEffectsAtOnce(SkillsManager& manager, const ServerAction& action) {
    LM_ASSERT(action.effects_count > 0);
    Stage(manager, action).AtOnce();
}

void OnCasterFx(SkillsManager& manager, const ServerAction& action) {
    Stage stage(manager, action);
    // The effects do not depend on the caller, so they are applied before it is tested; a caller
    // out of view costs just the visual effect.
    stage.AtOnce();
    if (stage.caller)
        stage.Fx(RowValue(action.skill_id), stage.caller, 0);
}

void OnSelfCast(SkillsManager& manager, const ServerAction& action) {
    Stage(manager, action).SelfCast(action.effects);
}

void OnSelfCastFxAtStrike(SkillsManager& manager, const ServerAction& action) {
    Stage stage(manager, action);
    // The self cast takes over the effects and tells when it strikes; the visual effect is delayed
    // by that time so that both appear together.
    const Fixed strike_time = stage.SelfCast(action.effects);
    if (stage.caller)
        stage.Fx(RowValue(action.skill_id), stage.caller, strike_time);
}

void OnSelfCastFxAtOnce(SkillsManager& manager, const ServerAction& action) {
    Stage stage(manager, action);
    // The strike time is dropped on purpose: the effects still wait for the strike, while the
    // visual effect starts with the animation.
    stage.SelfCast(action.effects);
    if (stage.caller)
        stage.Fx(RowValue(action.skill_id), stage.caller, 0);
}

void OnStrikeVictimFx(SkillsManager& manager, const ServerAction& action) {
    LM_ASSERT(action.effects_count > 0);
    Stage stage(manager, action);
    const i32 fx = RowValue(action.skill_id);
    // A strike needs both actors. With the caller out of view the victim still shows the visual
    // effect, with no delay since there is no swing to wait for; with the victim out of view
    // nothing is shown.
    if (!stage.caller || !stage.victim) {
        stage.AtOnce();
        if (stage.victim)
            stage.Fx(fx, stage.victim, 0);
        return;
    }
    // A hero strikes with the primary attack animation; a monster's strike takes no state. Both
    // give the time at which the blow lands.
    const Fixed strike_time = stage.CallerIsHero()
                                  ? stage.actions.HeroStrike(stage.caller, action.effects, State_Attack_Primary)
                                  : stage.actions.MonsterStrike(stage.caller, action.effects);
    stage.Fx(fx, stage.victim, strike_time);
}

void OnElementalArrow(SkillsManager& manager, const ServerAction& action) {
    LM_ASSERT(action.effects_count > 0);
    Stage stage(manager, action);
    if (!stage.BothOrAtOnce())
        return;
    // The time returned is not needed, as no further visual effect has to be timed.
    stage.Shot(action.effects, RowValue(action.skill_id));
}

void OnSkill12(SkillsManager& manager, const ServerAction& action) {
    LM_ASSERT(action.effects_count > 0);
    Stage stage(manager, action);
    if (!stage.BothOrAtOnce())
        return;
    // The action is const and belongs to the caller, so the extra effect goes into a copy of the
    // list.
    Vector<EffectData> effects = action.effects;
    // Appended at the end because the first effect's actor names the victim; putting it in front
    // could change who is taken as the target. The arrow carries it along with the server's
    // effects, so it shows on arrival.
    effects.push_back(StagingEffect(static_cast<lumora::u16>(stage.victim->actor_id), kEffectSkill12Fx));
    stage.Shot(effects, MissileKinds::Default);
}

void OnSkill13(SkillsManager& manager, const ServerAction& action) {
    LM_ASSERT(action.effects_count > 0);
    Stage stage(manager, action);
    if (!stage.BothOrAtOnce())
        return;
    // The beam from the caster to the victim starts with the other effects at the strike.
    EffectData beam = StagingEffect(static_cast<lumora::u16>(stage.caller->actor_id), EffectTypes::BeamFx);
    const lumora::u16 victim_id = static_cast<lumora::u16>(stage.victim->actor_id);
    // The beam's payload: bytes 1 and 2 hold the victim's cell, bytes 3 and 4 its actor id with
    // the low byte first. Id 0x1234 gives 0x34 in data[3] and 0x12 in data[4]. Byte 0 keeps its
    // default.
    beam.data[1] = static_cast<u8>(stage.victim->CellPosition().x);
    beam.data[2] = static_cast<u8>(stage.victim->CellPosition().y);
    beam.data[3] = static_cast<u8>(victim_id & 0xFF);
    beam.data[4] = static_cast<u8>(victim_id >> 8);
    Vector<EffectData> effects = action.effects;
    effects.push_back(beam);
    // The beam is last in the list, so the first effect still names the victim. Face 1 turns a
    // monster caster toward it.
    stage.Cast(effects, 1);
}

void OnSkill16(SkillsManager& manager, const ServerAction& action) {
    Stage stage(manager, action);
    // Null when the skill was used on the caster itself or no victim is in view; both cases are
    // staged as a self cast with one visual effect.
    BaseActor* other = stage.victim != stage.caller ? stage.victim : nullptr;
    // Without a caller there is no animation to give a strike time, so effects and the victim's
    // visual effect both start at once. The test uses stage.victim, which here is the same as
    // other.
    if (!stage.caller) {
        stage.AtOnce();
        if (stage.victim)
            stage.Fx(kSkill16VictimFx, stage.victim, 0);
        return;
    }
    Fixed strike_time = 0;
    if (stage.CallerIsHero())
        strike_time = other ? stage.actions.HeroCast(stage.caller, action.effects)
                            : stage.actions.HeroSelfCast(stage.caller, action.effects);
    else
        strike_time = stage.actions.MonsterExtraAttack(stage.caller, action.effects, other ? 1 : 0);
    // Caster and victim share one strike time, so their visual effects start together.
    stage.Fx(kSkill16CasterFx, stage.caller, strike_time);
    if (other)
        stage.Fx(kSkill16VictimFx, other, strike_time);
}

void OnSkill17(SkillsManager& manager, const ServerAction& action) {
    LM_ASSERT(action.effects_count > 0);
    Stage stage(manager, action);
    if (!stage.CallerOrAtOnce())
        return;
    // The victim may be absent here: just the caller was checked, and the cast is given the effect
    // list rather than a victim.
    stage.Cast(action.effects, 1);
    // Delay 0: this visual effect accompanies the cast from its start and does not wait for the
    // strike.
    stage.Fx(kSkill17CasterFx, stage.caller, 0);
}

void OnSkill18(SkillsManager& manager, const ServerAction& action) {
    LM_ASSERT(action.effects_count > 0);
    Stage stage(manager, action);
    BaseCorpse* corpse = nullptr;
    // The first effect's actor id is used here as a key into the corpses, not the actors. The size
    // of the list is tested itself, because effects_count is a separate number and does not prove
    // that an element 0 exists.
    if (!action.effects.empty()) {
        auto it = stage.play.corpses.find(action.effects[0].actor_id);
        corpse = it == stage.play.corpses.end() ? nullptr : it->value;
    }
    if (!stage.caller || !corpse) {
        stage.AtOnce();
        return;
    }
    // A corpse is no BaseActor, so the cast is aimed at its pixel position instead of at a victim.
    const Fixed strike_time = stage.CallerIsHero()
                                  ? stage.actions.HeroCastAt(stage.caller, action.effects, corpse->pixel)
                                  : stage.actions.MonsterCastAt(stage.caller, action.effects, corpse->pixel);
    stage.Fx(kSkill18CasterFx, stage.caller, strike_time);
    // The corpse itself owns this visual effect; it starts at the same strike as the caster's.
    stage.Fx(kSkill18CorpseFx, corpse, strike_time);
}

void OnSkill20(SkillsManager& manager, const ServerAction& action) {
    LM_ASSERT(action.effects_count > 0);
    Stage stage(manager, action);
    if (!stage.BothOrAtOnce())
        return;
    // The swarm flies with an invisible missile and ends with it.
    DartBase* swarm = new DartBase;
    // The missile is created after the early return above, so nothing is left behind when an actor
    // is out of view.
    swarm->SetGlobalData(manager.g_data);
    const Fixed strike_time = stage.Cast(action.effects, 1, swarm);
    // The cast received the pointer by reference and may have cleared it, so it is tested before a
    // visual effect is tied to it. With the missile as owner, the effect follows the flight and
    // not the caster.
    if (swarm)
        stage.Fx(kSkill20SwarmFx, swarm, strike_time);
}

void OnSkill25(SkillsManager& manager, const ServerAction& action) {
    Stage stage(manager, action);
    if (!stage.caller) {
        stage.AtOnce();
        if (stage.victim)
            stage.Fx(kSkill25VictimFx, stage.victim, 0);
        return;
    }
    Fixed strike_time = 0;
    // Unlike skill 16, a hero who is its own victim still goes through HeroCast; the self cast is
    // for a use without a victim in view. A monster turns just for a victim other than itself.
    if (stage.CallerIsHero())
        strike_time = stage.victim ? stage.actions.HeroCast(stage.caller, action.effects)
                                   : stage.actions.HeroSelfCast(stage.caller, action.effects);
    else
        strike_time = stage.actions.MonsterExtraAttack(stage.caller, action.effects,
                                                       stage.victim && stage.victim != stage.caller ? 1 : 0);
    stage.Fx(kSkill25CasterFx, stage.caller, strike_time);
    // When the caster is also the victim, it shows both visual effects at the same strike.
    if (stage.victim)
        stage.Fx(kSkill25VictimFx, stage.victim, strike_time);
}

void OnSkill34(SkillsManager& manager, const ServerAction& action) {
    LM_ASSERT(action.effects_count > 0);
    Stage stage(manager, action);
    if (!stage.CallerOrAtOnce())
        return;
    // The visual effect waits for the strike, where skill 17 starts its own at once; otherwise the
    // two are staged alike.
    const Fixed strike_time = stage.Cast(action.effects, 1);
    stage.Fx(kSkill34CasterFx, stage.caller, strike_time);
}

void OnSkill37(SkillsManager& manager, const ServerAction& action) {
    LM_ASSERT(action.effects_count > 0);
    Stage stage(manager, action);
    if (!stage.BothOrAtOnce())
        return;
    // Without loaded graphics the bolt gets null animations but is still cast, so the effects
    // travel the same way.
    lumora::Picture** const* runs = manager.g_data->game_graphics ? manager.g_data->game_graphics->animation_runs
                                                                   : nullptr;
    auto* bolt = new DartAnimation;
    bolt->SetGlobalData(manager.g_data);
    bolt->SetFlightAnimation(runs ? runs[GPI_EFFECT_0 + kSkill37Flight] : nullptr,
                             runs ? runs[GPI_EFFECT_0 + kSkill37Impact] : nullptr);
    // Cast takes a reference to a DartBase pointer, to which a DartAnimation pointer cannot bind;
    // hence this second variable.
    DartBase* missile = bolt;
    stage.Cast(action.effects, 1, missile);
}

void OnSkill48(SkillsManager& manager, const ServerAction& action) {
    Stage stage(manager, action);
    if (!stage.CallerOrAtOnce())
        return;
    // The animation only gives the strike time: the effects do not wait for it.
    const Vector<EffectData> none;
    // Passing the real effects here as well would apply them twice, at the strike and by AtOnce
    // below.
    const Fixed strike_time = stage.SelfCast(none);
    stage.AtOnce();
    stage.Fx(kSkill48CasterFx, stage.caller, strike_time);
}

}  // namespace SkillHandlers
