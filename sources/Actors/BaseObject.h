// BaseObject: what every object standing in a location has: its cell and pixel place, facing and the
// parameters it is drawn with.
#pragma once

#include "engine/core/color_shift.h"
#include "engine/core/geometry.h"
#include "engine/core/types.h"
#include "engine/math/fixed.h"
#include "sources/Actors/ObjectClassID.h"

// Facing of an object; -1 for none.
enum FacingDirection : lumora::i32 {
    Facing_None = -1,
    Facing_Left = 0,
    Facing_Right = 1,
    Facing_Up = 2,
    Facing_Down = 3,
};

// Pixel position of a point in location pixels, 16.16 on each axis.
struct FixedPoint {
    lumora::Fixed x = 0;
    lumora::Fixed y = 0;
};

class BaseObject {
public:
    BaseObject() = default;
    virtual ~BaseObject() = default;
    BaseObject(const BaseObject&) = delete;
    BaseObject& operator=(const BaseObject&) = delete;

    virtual lumora::i32 GetClassID() const { return ObjectClassID::OCID_BaseObject; }
    // Stores the cell and puts the pixel position at its centre.
    virtual void SetCellPosition(const lumora::Point& cell);
    // Stores the pixel position and derives the cell: pixels / 24, truncated.
    virtual void SetPixelPosition(const FixedPoint& position);
    virtual void SetDirection(lumora::i32 new_direction) { direction = new_direction; }

    // What the map cursor and the skill use ask of corpses and interactive objects; those kinds answer,
    // every other object gives these values.
    // A corpse's server id; 0 for other objects.
    virtual lumora::u32 CorpseId() const { return 0; }
    // The id of the hero that may loot the corpse (its owner id); 0 for other objects.
    virtual lumora::u32 CorpseOwnerId() const { return 0; }
    // The attitude a fresh hero corpse keeps of its hero; 0 for other objects.
    virtual lumora::i32 CorpseAttitude() const { return 0; }
    // An interactive object's state, 3 when it cannot be used now; -1 for other objects.
    virtual lumora::i32 ObjectState() const { return -1; }

    const lumora::Point& CellPosition() const { return cell; }
    const FixedPoint& PixelPosition() const { return pixel; }

    lumora::Point cell{0, 0};
    FixedPoint pixel;
    lumora::u8 alpha = 255;  // 255 opaque, 0 invisible
    lumora::ColorShift tint;
    lumora::i32 direction = Facing_None;
    lumora::i32 depth = 0;  // depth key of the last world draw
    lumora::u16 color_mask = 0xFFFF;
    lumora::Fixed scale_x = lumora::kFixedOne;
    lumora::Fixed scale_y = lumora::kFixedOne;
    // The first picks the shadow under a monster or its corpse, the second the selection mark "m1".."m6".
    lumora::u8 shadow_kind = 0;
    lumora::u8 marker_kind = 0;
};

// The centre of a cell on one axis, in 16.16 pixels.
inline lumora::Fixed CellCentre(lumora::i32 cell) {
    return (cell * 24 + 12) * lumora::kFixedOne;
}
// The cell of a 16.16 pixel coordinate: the 64-bit quotient by 24.0, whole part.
lumora::i16 PixelToCell(lumora::Fixed pixel);

// Pixels above the object's position at which markers, hit numbers and effects sit: 30 for heroes, a
// monster's described height, 0 for everything else and for no object.
lumora::i32 GetObjectHeight(const BaseObject* object);
// The four location exits among the cursor actions (1..4).
bool IsExitAction(lumora::i32 action);
// The faction of a hero class: 1..3 -> 1, 4..6 -> 2, 7..9 -> 3, 10..12 -> 4, else 0 (undefined).
lumora::i32 FactionOfClass(lumora::i32 class_id);
