// ParticleFxCreators: building the particle effects and ambient creatures with their parameters.
#include "sources/FX/ParticleFxCreators.h"

#include "engine/data/palette.h"
#include "engine/system/assert.h"
#include "sources/Actors/Player.h"
#include "sources/Actors/SolidMonster.h"
#include "sources/Animation/MonsterAnimation.h"
#include "sources/FX/FxAnimation.h"
#include "sources/FX/FxLightning.h"
#include "sources/FX/FxManager.h"
#include "sources/FX/FxSprint.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"

using lumora::Fixed;
using lumora::i32;

namespace {

// The creators turn an FxData request into an effect that is fully set up and handed to the
// manager. RegisterParticleFx fills the manager's table with them by FxType. Each one makes its
// checks first and returns null if one fails, then builds the effect, mostly through
// NewParticleFx, adds offsets and frames, and returns what Append gives back. Lightning and swamp
// consist of several effects, joined by SetNext, and only the first of the chain is appended.
constexpr Fixed kPeriod10s = Whole(10);
constexpr Fixed kPeriod1s = Whole(1);
// Fixed keeps 16 fraction bits: 0.3 x 65536 = 19660.8 is cut to 19660, and 0.1 x 65536 = 6553.6 to
// 6553.
constexpr Fixed kPeriod03s = 19660;
constexpr Fixed kPeriod01s = 6553;
constexpr i32 kBurnEffect = 6;
constexpr i32 kSwampPoolEffect = 7;
constexpr i32 kSwampBubbleEffect = 8;
constexpr i32 kLightningBolts = 3;
constexpr Fixed kHeroHandY = Whole(-15);

// How a system emits.
struct Emission {
    i32 capacity;
    i32 emit_count;
    Fixed period;
    bool prefilled;  // the first emission comes at the first update
};

// A started particle effect (not yet in the list) of the owner, emitting from the owner's position.
template <typename Fx>
Fx* NewParticleFx(FxManager& manager, const FxData& fx_data, BaseObject* target, const Emission& emission,
                  i32 looped) {
    // Nothing here frees the effect, so a caller must finish the checks that can fail before this
    // call and then pass the result to Append or link it to an effect that is appended.
    auto* fx = new Fx;
    fx->Init(manager.g_data, fx_data.owner, target, fx_data.delay);
    auto& system = fx->system;
    system.Allocate(emission.capacity);
    system.emit_count = emission.emit_count;
    system.emit_period = emission.period;
    // Starting the timer at a full period makes the first burst due at once. Blood, with {50, 50,
    // 10 s, true}, thus has its whole capacity due in one go.
    system.emit_timer = emission.prefilled ? emission.period : 0;
    // Without an owner the emitter is not set here; the caller has to place it, as CreateAmbient
    // does.
    if (fx_data.owner)
        system.emitter = lumora::FixedVector3{fx_data.owner->pixel.x, fx_data.owner->pixel.y, 0};
    fx->SetLooped(looped);
    fx->Restart(1);
    return fx;
}

// The four zeros are the facing offsets, so the anchor stays the same whichever way the owner
// faces.
void AnchorAt(FxBase* fx, Fixed y) {
    fx->SetOffsets(FixedPoint{0, y}, 0, 0, 0, 0);
}

FxBase* CreateBlood(FxManager& manager, const FxData& fx_data) {
    LM_ASSERT(fx_data.owner, nullptr);
    FxBlood* fx = NewParticleFx<FxBlood>(manager, fx_data, nullptr, {50, 50, kPeriod10s, true}, 0);
    AnchorAt(fx, FxBodyOffset(fx_data.owner));
    return manager.Append(fx);
}

FxBase* CreateSprint(FxManager& manager, const FxData& fx_data) {
    LM_ASSERT(fx_data.owner, nullptr);
    // One afterimage every 0.3 s with a life of three seconds gives about ten at a time, which
    // fits the capacity of 15.
    FxSprint* fx = NewParticleFx<FxSprint>(manager, fx_data, nullptr, {15, 1, kPeriod03s, false}, 1);
    fx->SetOffsets(FixedPoint{Whole(12), Whole(14)}, 0, 0, 0, 0);
    return manager.Append(fx);
}

// The owner's hand: the offset and the facing offsets (left x, up y, right x, down y) from four start
// points by direction (left, right, up, down).
struct HandPoints {
    Fixed y = 0;
    Fixed facing[4] = {};
};

// The left point gives the base height, and up and down are stored relative to it. With left (-10,
// -20), right (10, -20), up (0, -30) and down (0, -12), y is -20 and facing is {-10, -10, 10, 8}.
// The x of up and down and the y of right are not used.
HandPoints FromStartPoints(const lumora::Point (&points)[4]) {
    HandPoints hand;
    hand.y = Whole(points[Facing_Left].y);
    hand.facing[0] = Whole(points[Facing_Left].x);
    hand.facing[1] = Whole(points[Facing_Up].y - points[Facing_Left].y);
    hand.facing[2] = Whole(points[Facing_Right].x);
    hand.facing[3] = Whole(points[Facing_Down].y - points[Facing_Left].y);
    return hand;
}

// False after a failed assertion.
bool FindHandPoints(const GlobalData* g_data, const BaseObject* owner, HandPoints& hand) {
    const i32 kind = owner->GetClassID();
    if (ObjectClassID::IsCollected(kind)) {
        const auto* hero = static_cast<const Player*>(owner);
        // Outside the cast state only the height is set; the facing offsets stay zero.
        if (hero->state != BaseActorState::State_Cast) {
            hand.y = kHeroHandY;
            return true;
        }
        const HeroDoll& doll = hero->c_actor;
        const HeroDescription* descr =
            g_data && g_data->hero_animation_db
                ? g_data->hero_animation_db->FindDescription(static_cast<lumora::u8>(doll.state),
                                                             static_cast<lumora::u8>(doll.context))
                : nullptr;
        // Missing data and an unknown state or context both end here as a null description, and
        // CreateLightning then returns null.
        LM_ASSERT(descr, false);
        hand = FromStartPoints(descr->launch_offsets);
        return true;
    }
    if (ObjectClassID::IsSolid(kind)) {
        const auto* monster = static_cast<const SolidMonster*>(owner);
        MonsterAnimation* animation = monster->animation;
        LM_ASSERT(animation, false);
        if (monster->state != BaseActorState::State_Attack_Extra) {
            // Half the height, rounded up and negated because y grows downwards: a height of 25
            // gives -13.
            hand.y = -Whole((static_cast<i32>(animation->height) + 1) / 2);
            return true;
        }
        lumora::Point points[4];
        // The loop index must follow the Facing_ numbering, because FromStartPoints picks the
        // points by those constants.
        for (i32 direction = 0; direction < 4; ++direction) {
            const AttackDescription* ani_info = animation->GetAttackDescription(monster->state, direction);
            LM_ASSERT(ani_info, false);
            points[direction] = lumora::Point{ani_info->x, ani_info->y};
        }
        hand = FromStartPoints(points);
    }
    // An owner that is neither collected nor solid also gets here, with the hand left at its zero
    // defaults.
    return true;
}

// Three bolts in one chain from the owner's hand to the target (raised to its middle) or the end point.
FxBase* CreateLightning(FxManager& manager, const FxData& fx_data) {
    LM_ASSERT(fx_data.owner, nullptr);
    HandPoints hand;
    if (!FindHandPoints(manager.g_data, fx_data.owner, hand))
        return nullptr;
    // The shift drops the 16 fraction bits to get whole pixels: 5.75 is stored as 376832 and
    // becomes 5.
    const lumora::Point end{static_cast<lumora::i16>(fx_data.position.x >> 16),
                            static_cast<lumora::i16>(fx_data.position.y >> 16)};
    // A target 41 high gives -21; without a target the end point is used unraised.
    const i32 end_offset_y = fx_data.target ? -((GetObjectHeight(fx_data.target) + 1) / 2) : 0;
    FxLightning* head = nullptr;
    FxLightning* last = nullptr;
    for (i32 i = 0; i < kLightningBolts; ++i) {
        FxLightning* bolt =
            NewParticleFx<FxLightning>(manager, fx_data, fx_data.target, {10, 10, kPeriod10s, true}, 0);
        // NewParticleFx put the owner's position into the emitter. It is cleared because the
        // drawer receives the bolt's start and end as separate points and takes only the jitter
        // from the particles.
        bolt->system.emitter = lumora::FixedVector3{};
        bolt->SetOffsets(FixedPoint{0, hand.y}, hand.facing[0], hand.facing[1], hand.facing[2], hand.facing[3]);
        bolt->end_point = end;
        bolt->end_offset_y = end_offset_y;
        // Each bolt is linked behind the one before it, so the whole chain can be reached from
        // head.
        if (last)
            last->SetNext(bolt);
        else
            head = bolt;
        last = bolt;
    }
    return manager.Append(head);
}

// Flames at the feet until the buff ends.
FxBase* CreateBurn(FxManager& manager, const FxData& fx_data) {
    LM_ASSERT(fx_data.owner, nullptr);
    // Two flames every 0.1 s would reach the capacity of 20 after about a second if none ended
    // sooner.
    FxBurn* fx = NewParticleFx<FxBurn>(manager, fx_data, nullptr, {20, 2, kPeriod01s, false}, 0);
    AnchorAt(fx, 0);
    fx->SetFrames(FxEffectAnimation(manager.g_data, kBurnEffect));
    return manager.Append(fx);
}

// A looped pool drawn under the owner, carrying the bubbles that rise from it.
FxBase* CreateSwamp(FxManager& manager, const FxData& fx_data) {
    LM_ASSERT(fx_data.owner, nullptr);
    // The pool is a plain animation, not a particle system, so the start-up steps of NewParticleFx
    // are repeated here by hand.
    auto* pool = new FxAnimation;
    pool->Init(manager.g_data, fx_data.owner, nullptr, fx_data.delay);
    AnchorAt(pool, 0);
    pool->SetLooped(1);
    pool->Restart(1);
    pool->SetAnimation(FxEffectAnimation(manager.g_data, kSwampPoolEffect));
    pool->SetDrawBehind(1);
    FxSwamp* bubbles = NewParticleFx<FxSwamp>(manager, fx_data, nullptr, {8, 1, kPeriod03s, false}, 0);
    AnchorAt(bubbles, 0);
    bubbles->SetFrames(FxEffectAnimation(manager.g_data, kSwampBubbleEffect));
    // The bubbles are not appended themselves; this link is what brings them along with the pool.
    pool->SetNext(bubbles);
    return manager.Append(pool);
}

// Bees at the feet (16, carried by a dart) or the body (17).
template <i32 Count, bool AtBody>
FxBase* CreateBees(FxManager& manager, const FxData& fx_data) {
    LM_ASSERT(fx_data.owner, nullptr);
    // Count is both the capacity and the burst size, so the whole swarm is due at the first
    // update.
    FxBees* fx = NewParticleFx<FxBees>(manager, fx_data, nullptr, {Count, Count, kPeriod1s, true}, 1);
    AnchorAt(fx, AtBody ? FxBodyOffset(fx_data.owner) : 0);
    return manager.Append(fx);
}

// The frames "+<type>" of the current location's tile set, or null.
lumora::Picture** AmbientFrames(const GlobalData* g_data, i32 type) {
    if (!g_data || !g_data->game_play || !g_data->game_play->location.tile_animations)
        return nullptr;
    // The name has room for one digit: type 3 gives "+3". Types above 9 would give a character
    // that is not a digit.
    const char name[] = {'+', static_cast<char>('0' + type), '\0'};
    return g_data->game_play->location.tile_animations->FindByName(name);
}

// A looped creature of the location at the request's position, its frames looping.
template <typename Fx, i32 Capacity, Fixed Period, bool SeesCells>
FxBase* CreateAmbient(FxManager& manager, const FxData& fx_data) {
    lumora::Picture** frames = AmbientFrames(manager.g_data, fx_data.type);
    LM_ASSERT(frames, nullptr);
    // Only the type is copied, so the owner, target and delay of the caller's request are not
    // passed on. The position and the emitter are therefore set by hand below.
    FxData request;
    request.type = fx_data.type;
    Fx* fx = NewParticleFx<Fx>(manager, request, nullptr, {Capacity, 1, Period, false}, 1);
    fx->SetPixelPosition(fx_data.position);
    fx->system.emitter = lumora::FixedVector3{fx_data.position.x, fx_data.position.y, 0};
    fx->system.world = SeesCells ? manager.g_data : nullptr;
    fx->SetFrames(frames);
    fx->player.flags |= AnimationPlayer::Loop;
    return manager.Append(fx);
}

}  // namespace

void RegisterParticleFx(FxManager& manager) {
    FxManager::Creator* creators = manager.creators;
    creators[FxType::Butterfly] = &CreateAmbient<FxButterfly, 1, kPeriod03s, true>;
    // The two firefly entries differ in capacity, 2 against 6. Their frames are still looked up
    // separately, since the name comes from the requested type.
    creators[FxType::FewFireflies] = &CreateAmbient<FxFireflies, 2, kPeriod01s, false>;
    creators[FxType::Fireflies] = &CreateAmbient<FxFireflies, 6, kPeriod01s, false>;
    creators[FxType::Flies] = &CreateAmbient<FxFlies, 6, kPeriod01s, false>;
    creators[FxType::Dragonfly] = &CreateAmbient<FxDragonfly, 1, kPeriod03s, true>;
    creators[FxType::Blood] = &CreateBlood;
    creators[FxType::Sprint] = &CreateSprint;
    creators[FxType::Beam] = &CreateLightning;
    creators[FxType::Burning] = &CreateBurn;
    creators[FxType::Swamp] = &CreateSwamp;
    creators[FxType::DartBees] = &CreateBees<20, false>;
    creators[FxType::BuffBees] = &CreateBees<30, true>;
}
