// FxManager: the creators of the visual effect types, the update and draw of the chains, and removal.
#include "sources/FX/FxManager.h"

#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "engine/system/system.h"
#include "sources/Actors/BaseActor.h"
#include "sources/FX/FxAnimation.h"
#include "sources/FX/FxBlink.h"
#include "sources/FX/FxCharge.h"
#include "sources/FX/ParticleFxCreators.h"
#include "sources/GameGraphics.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/GuiPictureId.h"

using lumora::Fixed;
using lumora::i32;
using lumora::i8;
using lumora::u32;
using lumora::u8;

namespace {

// One update step in 16.16 seconds: 65536 / 30 is 2184.5, cut to 2184. Because of the cut, a delay
// of 1.0 leaves 16 after 30 updates and ends on the 31st.
constexpr Fixed kStepSeconds = 2184;

// Heights above the owner's cell centre at which an effect follows it.
enum class Anchor : u8 { Feet, Body, OverHead, Top };

// An effect type that plays one animation of "fxs/effects" at its owner.
struct AnimationFxKind {
    i8 effect;  // the animation's number; -1: the type is no single animation
    Anchor anchor;
    u8 looped;
};

constexpr AnimationFxKind kNoAnimation = {-1, Anchor::Feet, 0};

// By FxType. Type 9 picks its animation by the owner's facing and type 19 chains two; both are listed
// for their anchor.
// clang-format off
constexpr AnimationFxKind kAnimationFx[FxType::Count] = {
    kNoAnimation, kNoAnimation, kNoAnimation, kNoAnimation, kNoAnimation,  // 0..4 ambient
    kNoAnimation, kNoAnimation, kNoAnimation, kNoAnimation,                // 5..8
    {-1, Anchor::Body, 0},                                                 // 9 by facing
    {4, Anchor::Body, 0},                                                  // 10
    {12, Anchor::OverHead, 0},                                             // 11
    {5, Anchor::Body, 0},                                                  // 12
    kNoAnimation, kNoAnimation,                                            // 13, 14
    {9, Anchor::Feet, 0},                                                  // 15
    kNoAnimation, kNoAnimation,                                            // 16, 17
    {17, Anchor::OverHead, 0},                                             // 18
    {17, Anchor::OverHead, 0},                                             // 19, chained with 18
    {16, Anchor::Body, 1},                                                 // 20
    {15, Anchor::Body, 0},                                                 // 21
    kNoAnimation, kNoAnimation, kNoAnimation,                              // 22..24
    {11, Anchor::Top, 0},                                                  // 25
    {13, Anchor::Top, 0},                                                  // 26
    kNoAnimation,                                                          // 27 charge
    {10, Anchor::OverHead, 1},                                             // 28
    {14, Anchor::Body, 0},                                                 // 29
    {25, Anchor::OverHead, 0},                                             // 30
    {24, Anchor::Body, 0},                                                 // 31
    {20, Anchor::OverHead, 0},                                             // 32
    {21, Anchor::OverHead, 0},                                             // 33
    {28, Anchor::Body, 0},                                                 // 34
    {29, Anchor::Body, 0},                                                 // 35
    {22, Anchor::Feet, 0},                                                 // 36
    {23, Anchor::Feet, 0},                                                 // 37
    {19, Anchor::OverHead, 0},                                             // 38
    {30, Anchor::Body, 0},                                                 // 39
    {27, Anchor::OverHead, 0},                                             // 40
    {26, Anchor::OverHead, 1},                                             // 41
    {33, Anchor::Body, 0},                                                 // 42
};
// clang-format on

constexpr i32 kChainedSecondEffect = 18;  // the second animation of type 19
// Type 9's animation by the owner's facing: left, right, up, down.
constexpr i32 kFacingEffect[] = {2, 0, 3, 1};
// Bounds the animation numbers accepted by EffectAnimation; raise it together with the pictures
// when an animation is added.
constexpr i32 kEffectAnimations = 34;

// Offsets are negative because y grows downwards. For an owner 33 pixels high, Body gives -16 (33
// is first made even), Top gives -33, OverHead gives -45 and Feet gives 0.
Fixed AnchorOffset(Anchor anchor, const BaseObject* owner) {
    const i32 height = GetObjectHeight(owner);
    switch (anchor) {
        case Anchor::Body:
            return -((height & ~1) / 2) * lumora::kFixedOne;
        case Anchor::OverHead:
            return -(height + 12) * lumora::kFixedOne;
        case Anchor::Top:
            return -height * lumora::kFixedOne;
        case Anchor::Feet:
            break;
    }
    return 0;
}

lumora::Picture** EffectAnimation(const GlobalData* g_data, i32 effect) {
    // Callers may pass -1 for "no animation"; like missing graphics, it gives null instead of
    // reading outside the run table.
    if (!g_data || !g_data->game_graphics || effect < 0 || effect >= kEffectAnimations)
        return nullptr;
    return g_data->game_graphics->animation_runs[GPI_EFFECT_0 + effect];
}

// A started FxAnimation at the owner, not yet in the list.
FxAnimation* NewAnimation(FxManager& manager, const FxData& fx_data, BaseObject* target, i32 effect,
                          Anchor anchor, i32 looped) {
    // The caller owns the new object until it is passed to Append or linked behind a chain head
    // with SetNext.
    auto* fx = new FxAnimation;
    fx->Init(manager.g_data, fx_data.owner, target, fx_data.delay);
    fx->SetOffsets(FixedPoint{0, AnchorOffset(anchor, fx_data.owner)}, 0, 0, 0, 0);
    fx->SetLooped(looped);
    fx->Restart(1);
    fx->SetAnimation(EffectAnimation(manager.g_data, effect));
    return fx;
}

FxBase* CreateAnimationFx(FxManager& manager, const FxData& fx_data) {
    LM_ASSERT(fx_data.owner, nullptr);
    // The constructor installs this creator only for types whose table entry has an effect of 0 or
    // more, so kind.effect is a real animation number here.
    const AnimationFxKind& kind = kAnimationFx[fx_data.type];
    return manager.Append(NewAnimation(manager, fx_data, nullptr, kind.effect, kind.anchor, kind.looped));
}

FxBase* CreateFacingFx(FxManager& manager, const FxData& fx_data) {
    LM_ASSERT(fx_data.owner, nullptr);
    const i32 facing = fx_data.owner->direction;
    // The range test protects the four-entry table. Any other facing becomes -1, for which
    // EffectAnimation gives null, so the effect is still created but without an animation.
    const i32 effect = facing >= Facing_Left && facing <= Facing_Down ? kFacingEffect[facing] : -1;
    const AnimationFxKind& kind = kAnimationFx[fx_data.type];
    // The request's target is handed on here, while the other animation creators pass null.
    return manager.Append(NewAnimation(manager, fx_data, fx_data.target, effect, kind.anchor, 0));
}

// The head ends the chain: the second animation plays only as long as the first.
FxBase* CreateChainedFx(FxManager& manager, const FxData& fx_data) {
    LM_ASSERT(fx_data.owner, nullptr);
    const AnimationFxKind& kind = kAnimationFx[fx_data.type];
    FxAnimation* head = NewAnimation(manager, fx_data, nullptr, kind.effect, kind.anchor, 0);
    // Both members get the same delay, and Update counts each one down separately, so they start
    // in the same step. Only the head goes into fx_list; the second is reached through next.
    head->SetNext(NewAnimation(manager, fx_data, nullptr, kChainedSecondEffect, kind.anchor, 0));
    return manager.Append(head);
}

FxBase* CreateBlinkFx(FxManager& manager, const FxData& fx_data) {
    LM_ASSERT(fx_data.owner, nullptr);
    auto* fx = new FxBlink;
    fx->Init(manager.g_data, fx_data.owner, nullptr, fx_data.delay);
    // The owner's alpha is read before the blink starts to change it, since this is the value that
    // the fade in ends with. It is scaled to Fixed: 255 becomes 255.0.
    fx->peak_alpha = fx_data.owner->alpha * lumora::kFixedOne;
    fx->mode = FxBlink::FadeIn;
    fx->SetLooped(0);
    return manager.Append(fx);
}

// The trail starts at the owner's next cell (its cell for an object that does not walk) and ends at the
// whole cell of the request's position; it stays where it is built.
FxBase* CreateChargeFx(FxManager& manager, const FxData& fx_data) {
    LM_ASSERT(fx_data.owner, nullptr);
    auto* fx = new FxCharge;
    // The owner is used only to find the start cell and is not stored, so RemoveFor and
    // RemoveOwnedBy do not match the trail through it and the trail can outlast the jumper.
    fx->Init(manager.g_data, nullptr, nullptr, fx_data.delay);
    fx->SetLooped(0);
    const i32 kind = fx_data.owner->GetClassID();
    // The cast to BaseActor below relies on the class ids from OCID_BaseActor to OCID_SolidMonster
    // belonging to BaseActor types. Keep that range in step when ids are added.
    const bool walks = kind >= ObjectClassID::OCID_BaseActor && kind <= ObjectClassID::OCID_SolidMonster;
    const lumora::Point start = walks ? static_cast<const BaseActor*>(fx_data.owner)->NextCellPosition()
                                      : fx_data.owner->CellPosition();
    // For this type the position counts cells, not pixels: x = 5.0 means column 5.
    fx->Build(start, lumora::Point{static_cast<lumora::i16>(fx_data.position.x >> 16),
                                   static_cast<lumora::i16>(fx_data.position.y >> 16)});
    // A trail without a path is appended too. It has no sparks and is not looped, so the next
    // Update deletes it, even while its delay is still running.
    return manager.Append(fx);
}

}  // namespace

Fixed FxBodyOffset(const BaseObject* owner) {
    return AnchorOffset(Anchor::Body, owner);
}

lumora::Picture** FxEffectAnimation(const GlobalData* g_data, i32 effect) {
    return EffectAnimation(g_data, effect);
}

// The order of these steps matters, because a later write replaces an earlier one. First each
// entry gets the default, so that CreateFx never calls through an unset pointer; then come the
// single animations, and after them the special creators.
FxManager::FxManager(GlobalData* data) : g_data(data) {
    for (Creator& creator : creators)
        creator = &FxManager::OnUnknownFx;
    for (i32 type = 0; type < FxType::Count; ++type) {
        if (kAnimationFx[type].effect >= 0)
            creators[type] = &CreateAnimationFx;
    }
    creators[FxType::Blink] = &CreateBlinkFx;
    creators[FxType::ByFacing] = &CreateFacingFx;
    // Type 19 has an effect number in the table, so the loop above has already given it
    // CreateAnimationFx. This line must stay after the loop, or only the first of its two
    // animations would play.
    creators[FxType::Chained] = &CreateChainedFx;
    creators[FxType::Charge] = &CreateChargeFx;
    RegisterParticleFx(*this);
}

FxManager::~FxManager() {
    Clear();
}

FxBase* FxManager::CreateFx(const FxData& fx_data) {
    // The two checks keep the type inside the creators table, which is indexed without a further
    // test.
    LM_ASSERT((fx_data.type > FxType::FxBad), nullptr);
    LM_ASSERT((fx_data.type < FxType::Count), nullptr);
    return creators[fx_data.type](*this, fx_data);
}

FxBase* FxManager::PlayFx(i32 type, BaseObject* owner, const FixedPoint& position, BaseObject* target,
                          Fixed delay) {
    FxData fx_data;
    fx_data.type = type;
    fx_data.owner = owner;
    fx_data.target = target;
    fx_data.position = position;
    fx_data.delay = delay;
    return CreateFx(fx_data);
}

FxBase* FxManager::Append(FxBase* fx) {
    // Handles count up from 1. After 4294967295 the counter wraps to 0, which means "no effect",
    // so it is moved on to 1.
    fx->handle = next_handle++;
    if (next_handle == 0)
        next_handle = 1;
    fx_list.push_back(fx);
    return fx;
}

// Static, so that it fits the Creator pointer type and can fill the table. Without a system it
// returns at once, and then the socket is not closed either.
FxBase* FxManager::OnUnknownFx(FxManager& manager, const FxData& fx_data) {
    GlobalData* g_data = manager.g_data;
    if (!g_data || !g_data->system)
        return nullptr;
    lumora::String& line = g_data->system->line;
    line = "ERROR: No handler registered for FX: ";
    line += lumora::IntToStr(fx_data.type);
    g_data->system->Log(line);
    if (g_data->game_play)
        g_data->game_play->net_client.CloseSocket();
    return nullptr;
}

void FxManager::Update() {
    // Going backwards lets RemoveAt close the gap without skipping a chain: only chains already
    // handled move down.
    for (u32 i = fx_list.size(); i-- > 0;) {
        FxBase* head = fx_list[i];
        for (FxBase* fx = head; fx; fx = fx->next) {
            // The last part of a delay is cut to exactly 0, since members are updated and drawn
            // only when their delay equals 0. A member whose delay runs out here gets its first
            // update in the same pass.
            if (fx->delay > 0)
                fx->delay = fx->delay <= kStepSeconds ? 0 : fx->delay - kStepSeconds;
            if (fx->delay == 0)
                fx->Update();
        }
        // Only the head is asked, so a longer second member is deleted along with a finished head.
        // The test is also made while the head is still waiting for its delay.
        if (head->IsPlaying())
            continue;
        if (head->IsLooped())
            head->Restart(1);
        else
            RemoveAt(i);
    }
    if (g_data)
        g_data->debug_info.effect_count = static_cast<lumora::u16>(fx_list.size());
}

void FxManager::Draw() {
    // The walk goes forwards in creation order. The particle drawers take numbers from the shared
    // draw_sequence as they run, so changing this order changes their depth keys.
    for (u32 i = 0; i < fx_list.size(); ++i) {
        for (FxBase* fx = fx_list[i]; fx; fx = fx->next) {
            if (fx->delay == 0)
                fx->Draw();
        }
    }
}

FxBase* FxManager::Find(FxHandle handle) const {
    if (handle == 0)
        return nullptr;
    // Only heads are searched, because Append numbers nothing else. A linear search needs no index
    // that would have to be updated on removal.
    for (u32 i = 0; i < fx_list.size(); ++i) {
        if (fx_list[i]->handle == handle)
            return fx_list[i];
    }
    return nullptr;
}

void FxManager::RemoveAt(u32 index) {
    FxBase* fx = fx_list[index];
    // The pointer leaves the list before the object is deleted, so fx_list holds no dangling head
    // while the destructor runs.
    fx_list.erase(fx_list.begin() + index, fx_list.begin() + index + 1);
    delete fx;
}

void FxManager::Remove(FxBase* fx) {
    // Only addresses are compared and fx itself is not read, so null or a later member of a chain
    // matches nothing.
    for (u32 i = 0; i < fx_list.size(); ++i) {
        if (fx_list[i] == fx) {
            RemoveAt(i);
            return;
        }
    }
}

void FxManager::RemoveFor(const BaseObject* object) {
    // Without this test null would match effects that have no target, such as the single
    // animations, and delete them. Effects hold raw pointers, so call this before an object they
    // use is deleted.
    if (!object)
        return;
    for (u32 i = fx_list.size(); i-- > 0;) {
        if (fx_list[i]->owner == object || fx_list[i]->target == object)
            RemoveAt(i);
    }
}

void FxManager::RemoveOwnedBy(const BaseObject* object) {
    // Null would otherwise match the effects without an owner, such as the trail of a jump.
    // Effects that merely aim at the object are kept, unlike in RemoveFor.
    if (!object)
        return;
    for (u32 i = fx_list.size(); i-- > 0;) {
        if (fx_list[i]->owner == object)
            RemoveAt(i);
    }
}

void FxManager::Retarget(const BaseObject* old_target, BaseObject* new_taget) {
    LM_ASSERT(old_target && new_taget);
    for (u32 i = 0; i < fx_list.size(); ++i) {
        // The whole chain is walked here, whereas the removal methods look at heads only, because
        // each member keeps its own target pointer.
        for (FxBase* fx = fx_list[i]; fx; fx = fx->next) {
            if (fx->target == old_target)
                fx->SetTarget(new_taget);
        }
    }
}

void FxManager::Clear() {
    for (u32 i = 0; i < fx_list.size(); ++i)
        delete fx_list[i];
    // next_handle is not reset, so a handle from before the clearing does not match the effects
    // created right after it.
    fx_list.clear();
}
