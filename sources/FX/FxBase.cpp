// FxBase: following the owner and the plain outline drawing.
#include "sources/FX/FxBase.h"

#include "engine/render/render2d.h"
#include "sources/Actors/BaseActor.h"
#include "sources/GlobalData.h"

using lumora::Fixed;
using lumora::i32;

namespace {

constexpr i32 kOutlineSize = 24;
constexpr lumora::u32 kOutlineColour = 0xFF00;
constexpr i32 kOutlineDepth = 10000;

}  // namespace

void FxFadeStep(lumora::u8& alpha) {
    // The comparison comes first because an unsigned alpha would wrap below zero: 15 becomes 5,
    // then 0.
    alpha = alpha > 10 ? static_cast<lumora::u8>(alpha - 10) : 0;
}

bool IsHiddenOwner(const BaseObject* owner) {
    if (!owner)
        return false;
    const i32 kind = owner->GetClassID();
    // The class test must come before the cast, since an owner of another kind need not be a
    // BaseActor and have a visibility.
    return (ObjectClassID::IsCollected(kind) || ObjectClassID::IsSolid(kind)) &&
           static_cast<const BaseActor*>(owner)->visibility == 1;
}

FxBase::~FxBase() {
    // Each destructor deletes its successor, so deleting the head frees the whole chain. An effect
    // linked as next must not be deleted separately or linked twice.
    delete next;
}

void FxBase::Init(GlobalData* data, BaseObject* new_owner, BaseObject* new_target, const Fixed& start_delay) {
    g_data = data;
    owner = new_owner;
    target = new_target;
    delay = start_delay;
}

void FxBase::Update() {
    if (owner)
        FollowOwner();
    if (alpha_callback)
        alpha_callback(alpha);
}

void FxBase::Draw() {
    if (!g_data || !g_data->render)
        return;
    const i32 x = pixel.x >> 16;
    const i32 y = pixel.y >> 16;
    g_data->render->DrawRect(x, y, x + kOutlineSize, y + kOutlineSize, kOutlineColour, kOutlineDepth);
}

void FxBase::FollowOwner() {
    // Starts from the owner's position every time, so the offsets never accumulate. An owner at
    // (100, 50) facing left, with offset (0, -10) and a left offset of -6, puts the effect at (94,
    // 40).
    FixedPoint position = owner->PixelPosition();
    position.x += offset.x;
    position.y += offset.y;
    switch (owner->direction) {
        case Facing_Left:
            position.x += facing_offsets[0];
            break;
        case Facing_Up:
            position.y += facing_offsets[1];
            break;
        case Facing_Right:
            position.x += facing_offsets[2];
            break;
        case Facing_Down:
            position.y += facing_offsets[3];
            break;
        default:
            break;
    }
    SetPixelPosition(position);
}
