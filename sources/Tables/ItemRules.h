// Item rules shared by the menus and the hero: who may use or equip an item, tints, prices and ranks.
#pragma once

#include "engine/core/color.h"
#include "engine/core/map.h"
#include "engine/core/types.h"

struct ItemData;

// The usable class whose items share the item cooldown.
constexpr lumora::u8 kCooldownItemClass = 13;
// The location kind (descriptor byte 3) in which items are used or put on only while the hero is bonded.
constexpr lumora::u8 kBondedLocationKind = 4;

// Whether the item is of the usable classes 11..13.
inline bool IsUsableItemClass(lumora::u8 item_class) {
    return item_class >= 11 && item_class <= 13;
}

// The two values of a durability marker: red and green.
struct ValuePair {
    lumora::i32 first = 0;
    lumora::i32 second = 0;

    bool operator==(const ValuePair& other) const { return first == other.first && second == other.second; }
};

// Whether a hero of this level with these skills (skill id to level, 255 for a skill it lacks) may use the
// item: its level reaches RequiredLevel, and for classes 0..10 it holds each required skill (byte 40, then
// byte 41 when the first is set) at the required level. False for a null item.
bool CanUseItem(lumora::i32 hero_level, const lumora::Map<lumora::u8, lumora::u8>& hero_skills,
                const ItemData* item);
// Whether the doll slot takes the item's class (slot 4 also a one-handed weapon, slot 11 nothing, slots
// above 11 anything) and CanUseItem allows it.
bool CanEquipInSlot(lumora::u32 slot, lumora::i32 hero_level,
                    const lumora::Map<lumora::u8, lumora::u8>& hero_skills, const ItemData* item);

// The tint of an item quality 0..4; none for any other value.
lumora::ColorShift QualityColorShift(lumora::u32 quality);
// The special tint when the item's flag is set, else the tint of its quality.
lumora::ColorShift ItemColorShift(const ItemData& item);
// Durability marker colours for p percent of v: (v - e, v) at or above 50, (v, v - e) below it.
ValuePair ValueSpread(lumora::u8 p, lumora::u8 v);

// What repairing costs at a durability of d percent: 0 from 100 on, else (100 - d) / 100 of the price
// and a quarter more, plus 5.
lumora::i32 RepairCost(lumora::i32 durability, lumora::i32 price);
// The shop's buying price: price times factor truncated, at least 1.
lumora::i32 ScaleAtLeastOne(float factor, lumora::i32 price);
// The shop's selling price of an item without durability: price times factor rounded half up.
lumora::i32 RoundedPrice(float factor, lumora::i32 price);
// The shop's selling price of a worn item: percent / 100 of price times factor, rounded half up, at least 0.
lumora::i32 PercentOfPrice(float factor, lumora::i32 price, lumora::i32 percent);
// value less a quarter of it at 100 percent and proportionally less below; percent above 100 counts as 100.
lumora::i32 ReduceByPercent(lumora::i32 value, lumora::i32 percent);

// The rank 1..11 of a reputation by its magnitude.
lumora::i32 ReputationRank(lumora::i32 points);
// The name tint of another hero by its relation 0..4; none for other values.
lumora::ColorShift AttitudeColorShift(lumora::u32 relation);
