// Item rules: stacking, weapon kinds, required levels, use and equip checks, tints, prices and ranks.
#include "sources/Tables/ItemRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "sources/Tables/ItemData.h"
#include "tools/gamedata/record_writer.h"

namespace {

using lumora::ColorShift;

// The record as the item tables read it from a file of that record size.
ItemData Item(const gamedata::ItemRecord& record, size_t record_size = gamedata::kWeaponRecordSize) {
    gamedata::Bytes bytes = record.Write(record_size);
    lumora::ByteStream stream;
    stream.WriteBytes(bytes.data(), static_cast<lumora::u32>(bytes.size()));
    stream.SetPosition(0);
    ItemData item;
    EXPECT_TRUE(item.Read(stream, static_cast<lumora::u32>(record_size)));
    return item;
}

gamedata::ItemRecord Record(uint8_t item_class, uint8_t kind = 0, uint8_t quality = 0) {
    gamedata::ItemRecord record;
    record.id = 1;
    record.item_class = item_class;
    record.kind = kind;
    record.quality = quality;
    return record;
}

TEST(ItemData, ReadsHeadAndTailFieldsAndZeroBeyondTheRecord) {
    gamedata::ItemRecord record = Record(1, 2, 3);
    record.name_id = 0x01020304;
    record.price = -5;
    record.special_tint = 1;
    record.bonus_ids = {7, 8, 9};
    record.required_skill_ids = {4, 5};
    record.required_skill_levels = {6, 7};
    record.damage = {10, 11, 12, 13, 14};
    record.attack_time = 1500;
    record.range = 6;
    ItemData weapon = Item(record);
    EXPECT_EQ(weapon.name_id, 0x01020304u);
    EXPECT_EQ(weapon.price, -5);
    EXPECT_EQ(weapon.quality, 3);
    EXPECT_EQ(weapon.BonusId(2), 9);
    EXPECT_EQ(weapon.RequiredSkillId(1), 5);
    EXPECT_EQ(weapon.RequiredSkillLevel(0), 6);
    EXPECT_EQ(weapon.Color(), 0x808080u);
    EXPECT_EQ(weapon.Attack(4), 14);
    EXPECT_EQ(weapon.AttackTime(), 1500);
    EXPECT_EQ(weapon.Range(), 6);
    // A weapon class in a 40-byte file: its tail beyond byte 40 reads as zero, not the next record.
    ItemData short_record = Item(record, gamedata::kUsableRecordSize);
    EXPECT_EQ(short_record.RequiredSkillLevel(0), 0);
    EXPECT_EQ(short_record.Range(), 0);
    lumora::ByteStream tiny;
    tiny.WriteU32(0);
    tiny.SetPosition(0);
    EXPECT_FALSE(ItemData().Read(tiny, 28));
    EXPECT_EQ(tiny.Position(), 0u);
}

TEST(ItemData, BonusValuesAreTheThreeBytesAfterTheBonusIds) {
    // Bonus ids 0x0107, 0, 0x0203 at bytes 28..33, their values 5, 0, 255 at bytes 34..36.
    const lumora::u8 raw[40] = {1, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   0, 0, 0,
                                0, 0, 0,  0, 0, 0, 0, 0, 7, 1, 0, 0, 3, 2, 5, 0, 255, 9, 0, 0};
    lumora::ByteStream stream;
    stream.WriteBytes(raw, sizeof raw);
    stream.SetPosition(0);
    ItemData usable;
    ASSERT_TRUE(usable.Read(stream, sizeof raw));
    EXPECT_EQ(usable.BonusId(0), 0x0107);
    EXPECT_EQ(usable.BonusId(2), 0x0203);
    EXPECT_EQ(usable.BonusValue(0), 5);
    EXPECT_EQ(usable.BonusValue(1), 0);
    EXPECT_EQ(usable.BonusValue(2), 255);
    EXPECT_EQ(usable.BonusValue(3), 0);
    // A head-only record has no bonuses.
    EXPECT_EQ(Item(Record(14), 28).BonusValue(0), 0);
}

TEST(ItemData, StacksKindsAndClassGroups) {
    const lumora::u32 expected_stack[18] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 20, 20, 20, 5, 5, 10, 10};
    for (uint8_t c = 0; c < 18; ++c)
        EXPECT_EQ(Item(Record(c), 28).MaxPerSlot(), expected_stack[c]) << int(c);
    EXPECT_EQ(Item(Record(200), 28).MaxPerSlot(), 1u);
    for (uint8_t kind = 0; kind < 9; ++kind) {
        ItemData weapon = Item(Record(0, kind));
        const bool one_handed = kind == 0 || kind == 1 || kind == 3 || kind == 5;
        EXPECT_EQ(weapon.IsOneHanded(), one_handed) << int(kind);
        EXPECT_EQ(weapon.IsTwoHanded(), !one_handed) << int(kind);
        EXPECT_TRUE(weapon.IsWeaponKind(kind));
    }
    ItemData shield = Item(Record(3, 2));
    EXPECT_FALSE(shield.IsTwoHanded());
    EXPECT_FALSE(shield.IsWeaponKind(2));
    EXPECT_TRUE(shield.IsAnyArmor());
    EXPECT_TRUE(Item(Record(1)).IsRangedWeapon());
    EXPECT_TRUE(Item(Record(8)).DurabilityApplies());
    EXPECT_FALSE(Item(Record(9)).DurabilityApplies());
    EXPECT_FALSE(Item(Record(9)).IsAnyArmor());
}

TEST(ItemData, RequiredLevelFromQualityAndSkillBand) {
    gamedata::ItemRecord record = Record(0, 0, 2);
    record.required_skill_levels = {12, 0};
    EXPECT_EQ(Item(record).RequiredLevel(), 6);
    record.quality = 0;
    record.required_skill_levels = {0, 95};
    EXPECT_EQ(Item(record).RequiredLevel(), 11);
    record.required_skill_levels = {101, 0};
    EXPECT_EQ(Item(record).RequiredLevel(), 1);
    record.required_skill_levels = {5, 10};
    EXPECT_EQ(Item(record).RequiredLevel(), 2);
    EXPECT_EQ(Item(Record(11, 0, 4), gamedata::kUsableRecordSize).RequiredLevel(), 10);
    EXPECT_EQ(Item(Record(11, 0, 9), gamedata::kUsableRecordSize).RequiredLevel(), 10);
}

class UseRules : public testing::Test {
protected:
    lumora::Map<lumora::u8, lumora::u8> skills;
};

TEST_F(UseRules, LevelAndEachRequiredSkill) {
    gamedata::ItemRecord record = Record(0, 0, 1);  // level 4
    record.required_skill_ids = {3, 4};
    record.required_skill_levels = {10, 20};  // band 3
    ItemData item = Item(record);
    skills.insert(3, 10);
    EXPECT_FALSE(CanUseItem(9, skills, &item));  // lacks skill 4
    skills.insert(4, 19);
    EXPECT_FALSE(CanUseItem(9, skills, &item));
    skills.insert(4, 20);
    EXPECT_TRUE(CanUseItem(4, skills, &item));
    EXPECT_FALSE(CanUseItem(3, skills, &item));
    skills.insert(3, 255);  // known but unusable
    EXPECT_FALSE(CanUseItem(9, skills, &item));
    record.required_skill_ids = {0, 4};  // the second is not looked at without the first
    skills.clear();
    ItemData first_unset = Item(record);
    EXPECT_TRUE(CanUseItem(9, skills, &first_unset));
    EXPECT_FALSE(CanUseItem(9, skills, nullptr));
}

TEST_F(UseRules, DollSlotsTakeTheirClasses) {
    const int slot_class[11] = {4, 5, 0, 2, 3, 7, 8, 9, 6, 10, 10};
    for (lumora::u32 slot = 0; slot < 11; ++slot) {
        for (uint8_t c = 0; c < 18; ++c) {
            ItemData item = Item(Record(c, 2));  // a two-handed kind for the weapons
            const bool fits = c == slot_class[slot] || (slot == 2 && c == 1);
            EXPECT_EQ(CanEquipInSlot(slot, 100, skills, &item), fits) << slot << " " << int(c);
        }
    }
    ItemData one_handed = Item(Record(0, 1));
    ItemData two_handed = Item(Record(0, 2));
    EXPECT_TRUE(CanEquipInSlot(4, 100, skills, &one_handed));
    EXPECT_FALSE(CanEquipInSlot(4, 100, skills, &two_handed));
    EXPECT_FALSE(CanEquipInSlot(11, 100, skills, &one_handed));
    EXPECT_TRUE(CanEquipInSlot(12, 100, skills, &two_handed));
    ItemData demanding = Item(Record(4, 0, 4));
    EXPECT_FALSE(CanEquipInSlot(0, 9, skills, &demanding));  // the slot fits, CanUseItem refuses
}

TEST(ItemTints, QualitySpecialAndAttitude) {
    EXPECT_EQ(QualityColorShift(0), (ColorShift{0, 0, -255}));
    EXPECT_EQ(QualityColorShift(3), (ColorShift{0, -127, -255}));
    EXPECT_EQ(QualityColorShift(5), ColorShift{});
    gamedata::ItemRecord record = Record(0, 0, 1);
    EXPECT_EQ(ItemColorShift(Item(record)), (ColorShift{-255, 0, -255}));
    record.special_tint = 1;
    EXPECT_EQ(ItemColorShift(Item(record)), (ColorShift{-131, -72, 0}));
    EXPECT_EQ(AttitudeColorShift(0), (ColorShift{0, -255, -255}));
    EXPECT_EQ(AttitudeColorShift(3), (ColorShift{-136, 0, -255}));
    EXPECT_EQ(AttitudeColorShift(4), (ColorShift{-136, 0, 0}));
    EXPECT_EQ(AttitudeColorShift(9), ColorShift{});
}

struct PriceCase {
    const char* name;
    int (*rule)();
    int expected;
};

class Prices : public testing::TestWithParam<PriceCase> {};

TEST_P(Prices, GivesTheNumber) {
    EXPECT_EQ(GetParam().rule(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Prices,
    testing::Values(PriceCase{"repair_whole", [] { return RepairCost(100, 500); }, 0},
                    PriceCase{"repair_free_item", [] { return RepairCost(99, 0); }, 5},
                    PriceCase{"repair_broken", [] { return RepairCost(0, 1000); }, 1255},
                    PriceCase{"repair_half", [] { return RepairCost(50, 10); }, 11},
                    PriceCase{"repair_below_zero", [] { return RepairCost(-20, 100); }, 130},
                    PriceCase{"buy_at_least_one", [] { return ScaleAtLeastOne(0.1f, 3); }, 1},
                    PriceCase{"buy_scaled", [] { return ScaleAtLeastOne(1.5f, 10); }, 15},
                    // In single precision 0.7f * 100 rounds up to 70; in double it stays below.
                    PriceCase{"buy_in_double", [] { return ScaleAtLeastOne(0.7f, 100); }, 69},
                    PriceCase{"sell_half", [] { return PercentOfPrice(0.5f, 10, 100); }, 5},
                    PriceCase{"sell_49_percent", [] { return PercentOfPrice(1.0f, 1, 49); }, 0},
                    PriceCase{"sell_50_percent", [] { return PercentOfPrice(1.0f, 1, 50); }, 1},
                    PriceCase{"sell_never_negative", [] { return PercentOfPrice(-1.0f, 10, 100); }, 0},
                    PriceCase{"reduce_capped", [] { return ReduceByPercent(100, 200); }, 75},
                    PriceCase{"reduce_truncated", [] { return ReduceByPercent(7, 10); }, 7},
                    PriceCase{"rank_negative", [] { return ReputationRank(-74); }, 1},
                    PriceCase{"rank_75", [] { return ReputationRank(75); }, 2},
                    PriceCase{"rank_59999", [] { return ReputationRank(59999); }, 10},
                    PriceCase{"rank_60000", [] { return ReputationRank(60000); }, 11},
                    PriceCase{"rank_lowest", [] { return ReputationRank(INT32_MIN); }, 11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Prices, HostileFactorsStayDefined) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = std::numeric_limits<float>::infinity();
    EXPECT_EQ(ScaleAtLeastOne(nan, 10), 1);
    EXPECT_EQ(ScaleAtLeastOne(huge, 10), INT32_MAX);
    EXPECT_EQ(PercentOfPrice(nan, 10, 50), 0);
    EXPECT_EQ(PercentOfPrice(huge, 10, 50), INT32_MAX);
    EXPECT_EQ(RepairCost(0, INT32_MAX), INT32_MAX);
}

TEST(ValueSpread, GreenAtFullYellowAtHalfRedAtZero) {
    EXPECT_EQ(ValueSpread(100, 255), (ValuePair{0, 255}));
    EXPECT_EQ(ValueSpread(50, 255), (ValuePair{255, 255}));
    EXPECT_EQ(ValueSpread(0, 255), (ValuePair{255, 0}));
    EXPECT_EQ(ValueSpread(25, 255), (ValuePair{255, 128}));
}

}  // namespace
