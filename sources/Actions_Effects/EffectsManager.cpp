// EffectsManager: counting delays down and applying each effect through the handler of its id.
#include "sources/Actions_Effects/EffectsManager.h"

#include "engine/core/text.h"
#include "engine/math/angle.h"
#include "engine/system/assert.h"
#include "engine/system/system.h"
#include "sources/Actors/BaseActor.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/Buffs/BaseBuff.h"
#include "sources/FX/FxManager.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/PathFinder.h"

using lumora::Fixed;
using lumora::i16;
using lumora::i32;
using lumora::i64;
using lumora::Point;
using lumora::u16;
using lumora::u32;
using lumora::u8;

namespace {

// One update step in 16.16 fixed point, about 1/30 second. The value is rounded down, so a delay
// of one second (65536) still has 16 left after 30 steps and needs a 31st to fall to 0 or below.
constexpr Fixed kStepSeconds = 2184;
constexpr Fixed kDamageHitPause = 32768;  // half a second
constexpr i32 kNoFx = -1;
constexpr i32 kNoHit = -1;
constexpr i32 kHealHit = 11;
// Cells along each side of a location: valid coordinates are 0 to 27.
constexpr i32 kLocationCells = 28;

// The hit shown for damage of each DamageTypes value (types 3 and 4 are crossed).
constexpr i32 kDamageHit[] = {0, 1, 2, 4, 3};
// clang-format off
// By effect id: the hit text of the effects that only show one.
constexpr i32 kTextHit[EffectTypes::Count] = {
    kNoHit, kNoHit, kNoHit, 5, 6, 7, 9, 9, kNoHit, kNoHit, kNoHit, kNoHit, kNoHit, kNoHit, kNoHit, kNoHit,
    kNoHit, kNoHit, kNoHit, kNoHit, kNoHit, kNoHit, kNoHit, kNoHit, kNoHit, 8, kNoHit, kNoHit, kNoHit,
    kNoHit, kNoHit};
// By effect id: the FX of the effects that only play one on their actor.
constexpr i32 kActorFx[EffectTypes::Count] = {
    kNoFx, kNoFx, kNoFx, kNoFx, kNoFx, kNoFx, kNoFx, kNoFx, kNoFx, kNoFx, kNoFx, kNoFx, kNoFx, kNoFx, 26,
    21,    kNoFx, kNoFx, kNoFx, kNoFx, kNoFx, 11,    kNoFx, kNoFx, kNoFx, kNoFx, kNoFx, 18,    kNoFx, 12,
    kNoFx};
// By buff type: the FX the first buff of the type starts.
constexpr i32 kBuffFx[BuffTypes::Last + 1] = {
    kNoFx, kNoFx, kNoFx, FxType::Swamp, kNoFx, FxType::BuffBees, kNoFx, kNoFx, kNoFx, FxType::BuffGlow,
    kNoFx, kNoFx, FxType::Burning, kNoFx, kNoFx, kNoFx, kNoFx, kNoFx, FxType::Sleep, FxType::Stun,
    kNoFx, kNoFx, kNoFx, kNoFx, kNoFx, kNoFx, kNoFx, kNoFx, kNoFx};
// clang-format on

// The effect's data bytes by their offset in the 8-byte effect (3..7).
u8 ByteAt(const EffectData& data, u32 offset) {
    // Handlers use offsets into the whole effect, whose first three bytes are the actor id and
    // effect id. Offset 3 is thus data[0] and offset 7 is data[4]; an offset below 3 would wrap
    // around and read outside the array.
    return data.data[offset - 3];
}
u16 U16At(const EffectData& data, u32 offset) {
    // The low byte comes first: bytes 0x2C, 0x01 give 0x012C, or 300. The highest usable offset is
    // 6, since the byte after it is read too.
    return static_cast<u16>(ByteAt(data, offset) | ByteAt(data, offset + 1) << 8);
}
i16 I16At(const EffectData& data, u32 offset) {
    // Reinterprets the same 16 bits as signed, so 0xFFFF becomes -1 and amounts can be negative.
    return static_cast<i16>(U16At(data, offset));
}

GamePlay* Session(const EffectsManager& manager) {
    return manager.g_data ? manager.g_data->game_play : nullptr;
}

// Null means either that there is no session or that the actor was not found. A handler that gets
// an actor here may therefore use Session(manager) without checking it again.
BaseActor* ActorOf(const EffectsManager& manager, const DelayedEffect& effect) {
    GamePlay* play = Session(manager);
    return play ? play->FindActor(effect.effect_data.actor_id) : nullptr;
}

void Log(const EffectsManager& manager, const lumora::String& line) {
    if (manager.g_data && manager.g_data->system)
        manager.g_data->system->Log(line);
}

// The refusal of an effect naming a cell off the location.
bool CellOnMap(const EffectsManager& manager, const DelayedEffect& effect, u8 x, u8 y) {
    // The coordinates are unsigned bytes, so testing the upper bound is enough. Callers must stop
    // on false, before the cell reaches the path finder or an FX.
    if (x < kLocationCells && y < kLocationCells)
        return true;
    lumora::String line = "ERROR: Effect ";
    line += lumora::UIntToStr(effect.effect_data.effect_id);
    line += " for actor ";
    line += lumora::UIntToStr(effect.effect_data.actor_id);
    line += " names the cell ";
    line += lumora::UIntToStr(x);
    line += ", ";
    line += lumora::UIntToStr(y);
    line += " off the location";
    Log(manager, line);
    return false;
}

// The local hero when the effect is for it; else the assertion.
LocalPlayer* LocalHeroFor(const EffectsManager& manager, const DelayedEffect& effect) {
    // Unlike ActorOf, which lets an effect for an absent actor drop quietly, an effect naming
    // anyone but the local hero counts as an error here. Callers still have to test the result for
    // null.
    LocalPlayer* local_player = LocalHero(manager.g_data);
    LM_ASSERT(local_player, nullptr);
    LM_ASSERT(local_player->PlayerID() == effect.effect_data.actor_id, nullptr);
    return local_player;
}

void PlayActorFx(GamePlay* play, i32 type, BaseActor* actor) {
    play->fx_manager.PlayFx(type, actor, FixedPoint{}, nullptr, 0);
}

using VitalSetter = void (BaseActor::*)(i16 value);

// The two i16 values at offsets 4 and 6 go to the actor through the two setters, in this order. A current
// value above its maximum asserts when they are a pair of current and maximum.
void ApplyPair(const EffectsManager& manager, const DelayedEffect& effect, VitalSetter first,
               VitalSetter second, bool current_and_maximum) {
    BaseActor* actor = ActorOf(manager, effect);
    if (!actor)
        return;
    // The names fit the Set effects. For the Add effects these are two independent amounts, which
    // is why the comparison below depends on the flag.
    const i16 current = I16At(effect.effect_data, 4);
    const i16 maximum = I16At(effect.effect_data, 6);
    if (current_and_maximum)
        LM_ASSERT(maximum >= current);
    (actor->*first)(current);
    (actor->*second)(maximum);
}

// Whole seconds as Fixed; more than a Fixed holds becomes the most it does.
Fixed SecondsToFixed(u16 seconds) {
    // The product is formed in 64 bits because it can exceed 32: 32767 seconds still fits in a
    // Fixed, while 32768 gives 2^31 and is capped at 0x7FFFFFFF.
    const i64 value = static_cast<i64>(seconds) * lumora::kFixedOne;
    return value > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<Fixed>(value);
}

}  // namespace

EffectsManager::EffectsManager() {
    // Fills every slot first, so that no id can lead to an uninitialised pointer; the later
    // assignments overwrite it. Ids 10, 17 and 18 pass the check in Dispatch but get no handler of
    // their own, so they end in OnUnknownEffect.
    for (Handler& handler : handlers)
        handler = &EffectsManager::OnUnknownEffect;
    handlers[EffectTypes::Damage] = &EffectsManager::OnDamage;
    handlers[EffectTypes::Heal] = &EffectsManager::OnHeal;
    // The two tables decide which ids share the generic handlers: 3 to 7 and 25 show a hit text,
    // while 14, 15, 21, 27 and 29 play an FX. A new table entry must not use an id assigned
    // explicitly below, or that assignment replaces it.
    for (u32 id = 0; id < EffectTypes::Count; ++id) {
        if (kTextHit[id] != kNoHit)
            handlers[id] = &EffectsManager::OnHitText;
        if (kActorFx[id] != kNoFx)
            handlers[id] = &EffectsManager::OnActorFx;
    }
    handlers[EffectTypes::CreateBuff] = &EffectsManager::OnCreateBuff;
    handlers[EffectTypes::RemoveBuff] = &EffectsManager::OnRemoveBuff;
    handlers[EffectTypes::SetResists] = &EffectsManager::OnSetResists;
    handlers[EffectTypes::SetPowers] = &EffectsManager::OnSetPowers;
    handlers[EffectTypes::Unused13] = &EffectsManager::OnIgnoredEffect;
    handlers[EffectTypes::AddHealthAndEnergy] = &EffectsManager::OnAddHealthAndEnergy;
    handlers[EffectTypes::SetHealth] = &EffectsManager::OnSetHealth;
    handlers[EffectTypes::SetEnergy] = &EffectsManager::OnSetEnergy;
    handlers[EffectTypes::Teleport] = &EffectsManager::OnTeleport;
    handlers[EffectTypes::SetStatBytes] = &EffectsManager::OnSetStatBytes;
    handlers[EffectTypes::AddEnergyAndMaximum] = &EffectsManager::OnAddEnergyAndMaximum;
    handlers[EffectTypes::Unused26] = &EffectsManager::OnIgnoredEffect;
    handlers[EffectTypes::AddHealthAndMaximum] = &EffectsManager::OnAddHealthAndMaximum;
    handlers[EffectTypes::BeamFx] = &EffectsManager::OnBeamFx;
}

// Nothing is checked or applied here: the id is tested only in Dispatch, and even a delay of 0
// waits until the queue is next processed.
void EffectsManager::QueueEffect(const EffectData& effect, Fixed delay) {
    DelayedEffect element;
    element.effect_data = effect;
    element.delay = delay;
    delayed_effects.push_back(element);
}

void EffectsManager::QueueEffects(const lumora::Vector<EffectData>& effects, Fixed delay) {
    for (const EffectData& effect : effects)
        QueueEffect(effect, delay);
}

void EffectsManager::Update() {
    // A handler may queue more: those wait for the next step, and each element is copied before it runs.
    due_.clear();
    // The size is taken once, so elements appended by handlers during this pass are neither
    // applied nor counted down in it.
    const u32 count = delayed_effects.size();
    for (u32 i = 0; i < count; ++i) {
        if (delayed_effects[i].delay <= 0) {
            // The copy matters because a handler that queues an effect can make the vector
            // reallocate, which would leave a reference into it dangling.
            const DelayedEffect effect = delayed_effects[i];
            Dispatch(effect);
            // Only the index is noted, since erasing now would shift the elements this loop has
            // yet to visit.
            due_.push_back(i);
        } else {
            delayed_effects[i].delay -= kStepSeconds;
        }
    }
    // The indices were gathered in ascending order and are erased from the highest down, so the
    // remaining ones stay valid. With 0 and 2 due, erasing 0 first would move element 2 to index
    // 1.
    for (u32 i = due_.size(); i-- > 0;) {
        DelayedEffect* applied = delayed_effects.begin() + due_[i];
        delayed_effects.erase(applied, applied + 1);
    }
}

void EffectsManager::ApplyFor(u32 actor_id) {
    // Walking backwards lets an element be erased without skipping another, and effects that
    // handlers append during the walk are not visited.
    for (u32 i = delayed_effects.size(); i-- > 0;) {
        // The bound is tested again on each pass because a handler run by Dispatch may have
        // shortened the queue.
        if (i >= delayed_effects.size() || delayed_effects[i].effect_data.actor_id != actor_id)
            continue;
        const DelayedEffect effect = delayed_effects[i];
        // Removed before it is dispatched, so a handler that looks at or processes the queue no
        // longer finds this effect there.
        delayed_effects.erase(delayed_effects.begin() + i, delayed_effects.begin() + i + 1);
        Dispatch(effect);
    }
}

void EffectsManager::ApplyAll() {
    // The size is read again on each pass, so effects queued by the handlers are applied in this
    // same call, unlike in Update. The clear afterwards then discards only elements that have
    // already run.
    for (u32 i = 0; i < delayed_effects.size(); ++i) {
        const DelayedEffect effect = delayed_effects[i];
        Dispatch(effect);
    }
    delayed_effects.clear();
}

void EffectsManager::Dispatch(const DelayedEffect& effect) {
    // This check guards the array index below. IsValid subtracts 1 from an unsigned id, so 0 wraps
    // to a huge number and fails just as 31 does.
    LM_ASSERT(EffectTypes::IsValid(effect.effect_data.effect_id));
    handlers[effect.effect_data.effect_id](*this, effect);
}

void EffectsManager::OnUnknownEffect(EffectsManager& manager, const DelayedEffect& effect) {
    lumora::String line = "ERROR: No handler registered for effect: ";
    line += lumora::UIntToStr(effect.effect_data.effect_id);
    Log(manager, line);
    // An id without a handler ends the connection as well as being logged; without a session only
    // the log line remains.
    if (GamePlay* play = Session(manager))
        play->net_client.CloseSocket();
}

void EffectsManager::OnIgnoredEffect(EffectsManager&, const DelayedEffect&) {}

void EffectsManager::OnDamage(EffectsManager& manager, const DelayedEffect& effect) {
    BaseActor* actor = ActorOf(manager, effect);
    if (!actor)
        return;
    const EffectData& data = effect.effect_data;
    const u8 damage_type = ByteAt(data, 3);
    const i16 amount = I16At(data, 4);
    // SetHealth takes the new value, not a change, so the subtraction happens here, in int, and is
    // then narrowed to 16 bits. For example, health 120 with amount 45 sets 75.
    actor->SetHealth(static_cast<i16>(actor->health - amount));
    // A type past the table gives kNoHit instead of reading outside it; the health change and the
    // pause still take place.
    const i32 hit =
        damage_type < sizeof(kDamageHit) / sizeof(kDamageHit[0]) ? kDamageHit[damage_type] : kNoHit;
    GamePlay* play = Session(manager);
    play->hits_manager.AddHit(actor, hit, amount);
    // Solid classes enter State_AB whatever they were doing. Others are only stopped if they were
    // moving, so an attack or cast in progress keeps its state.
    if (ObjectClassID::IsSolid(actor->GetClassID()))
        actor->SetState(State_AB, false);
    else if (actor->state == State_Move)
        actor->SetState(State_Idle, false);
    actor->RaiseHitPause(kDamageHitPause);
    if (damage_type == 0)
        PlayActorFx(play, FxType::Blood, actor);
}

void EffectsManager::OnHeal(EffectsManager& manager, const DelayedEffect& effect) {
    BaseActor* actor = ActorOf(manager, effect);
    if (!actor)
        return;
    const i16 amount = I16At(effect.effect_data, 4);
    actor->AddHealth(amount);
    // The number shown is the amount sent by the server, not the difference AddHealth made.
    Session(manager)->hits_manager.AddHit(actor, kHealHit, amount);
}

void EffectsManager::OnHitText(EffectsManager& manager, const DelayedEffect& effect) {
    if (BaseActor* actor = ActorOf(manager, effect))
        Session(manager)->hits_manager.AddHit(actor, kTextHit[effect.effect_data.effect_id], 0);
}

void EffectsManager::OnCreateBuff(EffectsManager& manager, const DelayedEffect& effect) {
    BaseActor* actor = ActorOf(manager, effect);
    if (!actor)
        return;
    const EffectData& data = effect.effect_data;
    const u8 buff_type = ByteAt(data, 3);
    const u16 buff_id = U16At(data, 4);
    // The id identifies one buff on the actor, so a repeated message changes nothing: it neither
    // adds a second buff nor restarts the duration.
    if (actor->FindBuffById(buff_id))
        return;
    // Must be asked before AddBuff, or the new buff could be found as its own predecessor. A
    // second buff of the same type gets handle 0 and starts no further FX.
    const bool first_of_type = actor->FindBuffByType(buff_type) == nullptr;
    // Also protects the lookup in kBuffFx below, which is indexed by this type.
    LM_ASSERT(BuffTypes::IsValid(buff_type));
    BaseBuff* buff = CreateBuff(buff_type);
    FxHandle fx = 0;
    if (first_of_type && kBuffFx[buff_type] != kNoFx) {
        FxBase* started =
            Session(manager)->fx_manager.PlayFx(kBuffFx[buff_type], actor, FixedPoint{}, nullptr, 0);
        fx = started ? started->handle : 0;
    }
    LM_ASSERT(buff);
    // The duration arrives as whole seconds at offset 6. The buff receives its actor, FX handle
    // and time before it joins the actor's list.
    buff->Apply(manager.g_data, buff_type, actor, fx, SecondsToFixed(U16At(data, 6)));
    actor->AddBuff(buff, buff_id);
}

void EffectsManager::OnRemoveBuff(EffectsManager& manager, const DelayedEffect& effect) {
    if (BaseActor* actor = ActorOf(manager, effect))
        actor->RemoveBuff(U16At(effect.effect_data, 4), ByteAt(effect.effect_data, 3));
}

void EffectsManager::OnSetResists(EffectsManager& manager, const DelayedEffect& effect) {
    // Passes the five data bytes undecoded, starting at offset 3; their layout is left to the
    // hero.
    if (LocalPlayer* hero = LocalHeroFor(manager, effect))
        hero->SetResists(effect.effect_data.data);
}

void EffectsManager::OnSetPowers(EffectsManager& manager, const DelayedEffect& effect) {
    if (LocalPlayer* hero = LocalHeroFor(manager, effect))
        hero->SetPowers(effect.effect_data.data);
}

void EffectsManager::OnSetStatBytes(EffectsManager& manager, const DelayedEffect& effect) {
    LocalPlayer* hero = LocalHeroFor(manager, effect);
    if (!hero)
        return;
    hero->SetStatBytes(ByteAt(effect.effect_data, 3), ByteAt(effect.effect_data, 4));
}

void EffectsManager::OnActorFx(EffectsManager& manager, const DelayedEffect& effect) {
    // The table lookup needs no test for kNoFx, because the constructor registers this handler
    // only for ids that have an entry.
    if (BaseActor* actor = ActorOf(manager, effect))
        PlayActorFx(Session(manager), kActorFx[effect.effect_data.effect_id], actor);
}

void EffectsManager::OnAddHealthAndEnergy(EffectsManager& manager, const DelayedEffect& effect) {
    ApplyPair(manager, effect, &BaseActor::AddHealth, &BaseActor::AddEnergy, false);
}

void EffectsManager::OnSetHealth(EffectsManager& manager, const DelayedEffect& effect) {
    // Current value first, then maximum: 80 and 100 pass the check, while 100 and 80 assert.
    ApplyPair(manager, effect, &BaseActor::SetHealth, &BaseActor::SetMaxHealth, true);
}

void EffectsManager::OnSetEnergy(EffectsManager& manager, const DelayedEffect& effect) {
    ApplyPair(manager, effect, &BaseActor::SetEnergy, &BaseActor::SetMaxEnergy, true);
}

void EffectsManager::OnAddEnergyAndMaximum(EffectsManager& manager, const DelayedEffect& effect) {
    ApplyPair(manager, effect, &BaseActor::AddEnergy, &BaseActor::AddMaxEnergy, false);
}

void EffectsManager::OnAddHealthAndMaximum(EffectsManager& manager, const DelayedEffect& effect) {
    ApplyPair(manager, effect, &BaseActor::AddHealth, &BaseActor::AddMaxHealth, false);
}

// The actor jumps next to the target: it walks the path to the target cell but its last step, at once.
// A target cell off the location or out of reach leaves the actor where it is, with a log line.
void EffectsManager::OnTeleport(EffectsManager& manager, const DelayedEffect& effect) {
    BaseActor* attacker = ActorOf(manager, effect);
    if (!attacker)
        return;
    const EffectData& data = effect.effect_data;
    GamePlay* play = Session(manager);
    // An actor found by the id at offset 6 takes precedence; the cell bytes at offsets 4 and 5 are
    // read only when there is none.
    BaseActor* target = play->FindActor(U16At(data, 6));
    Point tlp_pos;
    if (target) {
        tlp_pos = target->NextCellPosition();
    } else {
        if (!CellOnMap(manager, effect, ByteAt(data, 4), ByteAt(data, 5)))
            return;
        tlp_pos = Point{ByteAt(data, 4), ByteAt(data, 5)};
    }
    Path path;
    const Point start = attacker->NextCellPosition();
    if (!manager.g_data->path_finder ||
        !manager.g_data->path_finder->FindPath(start, tlp_pos, path, play->location)) {
        lumora::String line = "ERROR: No path for the jump of actor ";
        line += lumora::UIntToStr(data.actor_id);
        line += " to ";
        line += lumora::IntToStr(tlp_pos.x);
        line += ", ";
        line += lumora::IntToStr(tlp_pos.y);
        Log(manager, line);
        return;
    }
    Point landing = start;
    // The steps are stored last first, so the walk runs from the highest index down and leaves out
    // index 0, the step onto the target cell. With four steps it takes 3, 2 and 1; with one step
    // or none the actor lands where it started.
    for (i32 i = path.count - 1; i >= 1; --i)
        StepCell(landing, path.steps[i]);
    play->fx_manager.PlayFx(FxType::Charge, attacker,
                            FixedPoint{landing.x * lumora::kFixedOne, landing.y * lumora::kFixedOne}, nullptr,
                            0);
    attacker->SetCellPosition(landing);
    // Facing is worked out after the move, so that it is measured from the landing cell. A jump to
    // a bare cell keeps the old direction.
    if (target) {
        const FixedPoint& from = attacker->PixelPosition();
        const FixedPoint& to = target->PixelPosition();
        attacker->SetDirection(
            lumora::Direction4(lumora::Vector2i{to.x, to.y}, lumora::Vector2i{from.x, from.y}));
    }
}

void EffectsManager::OnBeamFx(EffectsManager& manager, const DelayedEffect& effect) {
    BaseActor* actor = ActorOf(manager, effect);
    if (!actor)
        return;
    const EffectData& data = effect.effect_data;
    GamePlay* play = Session(manager);
    // The beam ends at the second actor if that one is found. Otherwise it ends at the centre of
    // the cell given in bytes 4 and 5, which is checked first.
    if (BaseActor* second = play->FindActor(U16At(data, 6))) {
        play->fx_manager.PlayFx(FxType::Beam, actor, FixedPoint{}, second, 0);
        return;
    }
    if (!CellOnMap(manager, effect, ByteAt(data, 4), ByteAt(data, 5)))
        return;
    const FixedPoint centre{CellCentre(ByteAt(data, 4)), CellCentre(ByteAt(data, 5))};
    play->fx_manager.PlayFx(FxType::Beam, actor, centre, nullptr, 0);
}
