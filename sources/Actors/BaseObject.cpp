// BaseObject: placing an object by cell or pixel, and the helpers on object kinds.
#include "sources/Actors/BaseObject.h"

#include "sources/Actors/SolidMonster.h"
#include "sources/Animation/MonsterAnimation.h"

using lumora::Fixed;
using lumora::i16;
using lumora::i32;
using lumora::i64;

namespace {

constexpr i32 kHeroHeight = 30;

}  // namespace

i16 PixelToCell(Fixed pixel) {
    // Widening to 64 bits keeps the shift from overflowing. 36.0 pixels give 1.5, hence cell 1;
    // -12.0 give -0.5, which the final shift rounds down to cell -1.
    const i64 quotient = (static_cast<i64>(pixel) << 16) / (24 * static_cast<i64>(lumora::kFixedOne));
    return static_cast<i16>(static_cast<i32>(quotient) >> 16);
}

void BaseObject::SetCellPosition(const lumora::Point& new_cell) {
    cell = new_cell;
    pixel.x = CellCentre(cell.x);
    pixel.y = CellCentre(cell.y);
}

void BaseObject::SetPixelPosition(const FixedPoint& position) {
    // The exact position is kept, not snapped to the cell's centre as SetCellPosition does: x at
    // 36.0 stays there, though cell 1 is centred on 36.0 and cell 2 on 60.0.
    pixel = position;
    cell.x = PixelToCell(position.x);
    cell.y = PixelToCell(position.y);
}

i32 GetObjectHeight(const BaseObject* object) {
    if (!object)
        return 0;
    const lumora::i32 class_id = object->GetClassID();
    // The cast below relies on this exact id match. A monster without an animation has height 0.
    if (class_id == ObjectClassID::OCID_SolidMonster) {
        const MonsterAnimation* animation = static_cast<const SolidMonster*>(object)->animation;
        return animation ? static_cast<i32>(animation->height) : 0;
    }
    return ObjectClassID::IsCollected(class_id) ? kHeroHeight : 0;
}

bool IsExitAction(i32 action) {
    return action >= 1 && action <= 4;
}

i32 FactionOfClass(i32 class_id) {
    // The range check must come first: integer division would turn class 0 into faction 1 and
    // class 13 into 5.
    if (class_id < 1 || class_id > 12)
        return 0;
    return (class_id - 1) / 3 + 1;
}
