// Item rules: use and equip checks, quality and relation tints, durability colours, prices and ranks.
#include "sources/Tables/ItemRules.h"

#include <cmath>
#include <cstdint>

#include "sources/Tables/ItemData.h"

using namespace lumora;

namespace {

// Truncates toward zero; a value outside the 32-bit range is clamped to it and NaN gives 0, so a
// hostile price factor cannot make the conversion undefined.
i32 TruncToI32(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return static_cast<i32>(value);
}

// The hero holds the skill at the level (255 counts as lacking it).
bool HasSkillLevel(const Map<u8, u8>& skills, u8 id, u8 level) {
    auto it = skills.find(id);
    return it != skills.end() && it->value != 255 && it->value >= level;
}

}  // namespace

bool CanUseItem(i32 hero_level, const Map<u8, u8>& hero_skills, const ItemData* item) {
    if (!item || hero_level < item->RequiredLevel())
        return false;
    if (item->item_class > 10)
        return true;
    for (u32 i = 0; i < 2; ++i) {
        const u8 skill = item->RequiredSkillId(i);
        if (skill == 0)
            break;
        if (!HasSkillLevel(hero_skills, skill, item->RequiredSkillLevel(i)))
            return false;
    }
    return true;
}

bool CanEquipInSlot(u32 slot, i32 hero_level, const Map<u8, u8>& hero_skills, const ItemData* item) {
    if (!item)
        return false;
    // The class each doll slot 0..10 takes; slot 2 takes both weapon classes, slot 4 also a one-handed
    // weapon.
    static const i32 kSlotClass[11] = {4, 5, -1, 2, 3, 7, 8, 9, 6, 10, 10};
    bool fits;
    if (slot == 2)
        fits = item->IsAnyWeapon();
    else if (slot == 4)
        fits = item->item_class == 3 || item->IsOneHanded();
    else if (slot < 11)
        fits = item->item_class == kSlotClass[slot];
    else
        fits = slot > 11;
    return fits && CanUseItem(hero_level, hero_skills, item);
}

ColorShift QualityColorShift(u32 quality) {
    switch (quality) {
        case 0:
            return {0, 0, -255};
        case 1:
            return {-255, 0, -255};
        case 2:
            return {0, -255, 0};
        case 3:
            return {0, -127, -255};
        case 4:
            return {0, -255, -255};
        default:
            return {};
    }
}

ColorShift ItemColorShift(const ItemData& item) {
    if (item.special_tint)
        return {-131, -72, 0};
    return QualityColorShift(item.quality);
}

ValuePair ValueSpread(u8 p, u8 v) {
    if (p >= 50) {
        const i32 e = (p - 50) * v / 50;
        return {v - e, v};
    }
    const i32 e = (50 - p) * v / 50;
    return {v, v - e};
}

i32 RepairCost(i32 durability, i32 price) {
    if (durability >= 100)
        return 0;
    i64 missing = i64{100} - durability;
    if (missing > 100)
        missing = 100;
    const float f = static_cast<float>(missing) / 100.0f;
    const float cost = static_cast<float>(f * (price * 1.25) + 5);
    return TruncToI32(cost);
}

i32 ScaleAtLeastOne(float factor, i32 price) {
    const i32 scaled = TruncToI32(static_cast<double>(price) * factor);
    return scaled < 1 ? 1 : scaled;
}

i32 RoundedPrice(float factor, i32 price) {
    return TruncToI32(static_cast<double>(price) * factor + 0.5);
}

i32 PercentOfPrice(float factor, i32 price, i32 percent) {
    const float f = static_cast<float>(percent) / 100.0f;
    const i32 result = TruncToI32(static_cast<double>(f) * price * factor + 0.5);
    return result < 0 ? 0 : result;
}

i32 ReduceByPercent(i32 value, i32 percent) {
    const i64 product = i64{value} * (percent < 100 ? percent : 100);
    return TruncToI32(value - static_cast<double>(TruncToI32(product * 0.0025)));
}

i32 ReputationRank(i32 points) {
    static const i64 kBounds[10] = {75, 200, 1200, 3500, 5600, 9000, 15000, 24000, 38000, 60000};
    const i64 magnitude = points < 0 ? -i64{points} : i64{points};
    for (i32 i = 0; i < 10; ++i) {
        if (magnitude < kBounds[i])
            return i + 1;
    }
    return 11;
}

ColorShift AttitudeColorShift(u32 relation) {
    switch (relation) {
        case 0:
            return {0, -255, -255};
        case 1:
            return {0, 0, -255};
        case 2:
            return {};
        case 3:
            return {-136, 0, -255};
        case 4:
            return {-136, 0, 0};
        default:
            return {};
    }
}
