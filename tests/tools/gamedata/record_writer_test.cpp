// Record table writers: every field at its offset, pinned by bytes written out by hand.
#include "tools/gamedata/record_writer.h"

#include <gtest/gtest.h>

namespace gamedata {
namespace {

TEST(RecordWriter, FixedRecordsPlaceEveryFieldAtItsOffset) {
    EXPECT_EQ((ClassRecord{0x0102, 0x0304, 5, 6}.Write()), (Bytes{0x02, 0x01, 0x04, 0x03, 5, 6}));
    EXPECT_EQ((HairColorRecord{7, 0x00A0B0C0, 1}.Write()),
              (Bytes{7, 0, 0, 0, 0xC0, 0xB0, 0xA0, 0, 1, 0, 0, 0}));
    EXPECT_EQ((MonsterRecord{0x0A0B, 3, 0x11223344, 0x55667788, 9, 10, 0x0C0D, 0x012F}.Write()),
              (Bytes{0x0B, 0x0A, 3, 0,  0x44, 0x33, 0x22, 0x11, 0x88, 0x77,
                     0x66, 0x55, 9, 10, 0x2F, 0x01, 0x0D, 0x0C, 0,    0}));
    EXPECT_EQ((IaObjectRecord{1, 2, 3, 4}.Write()), (Bytes{1, 0, 2, 0, 3, 0, 4, 0}));
    EXPECT_EQ((SkillRecord{54, 0x100, 0x200, 0x300, 5, 7, 0x0190}.Write()),
              (Bytes{54, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 5, 0, 7, 0, 0x90, 0x01, 0, 0}));
    EXPECT_EQ((BonusRecord{9, 8, 7, 6}.Write()), (Bytes{9, 0, 8, 0, 7, 0, 0, 0, 6, 0, 0, 0}));
    EXPECT_EQ((NpcDollRecord{1, {2, 3, 4, 5, 6, 7, 8}, 9, 10, 5, 11}.Write()),
              (Bytes{1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 10, 0, 0, 5, 11, 0}));
}

TEST(RecordWriter, WeaponRecordCarriesHeadAndTail) {
    ItemRecord sword;
    sword.id = 0x0123;
    sword.item_class = 1;
    sword.kind = 2;
    sword.name_id = 0x10;
    sword.icon_id = 0x20;
    sword.doll_picture_id = 0x30;
    sword.price = -2;
    sword.special_tint = 1;
    sword.quality = 4;
    sword.bonus_ids = {1, 2, 3};
    sword.bonus_values = {8, 0, 9};
    sword.required_skill_ids = {4, 5};
    sword.required_skill_levels = {6, 7};
    sword.color = 0x00112233;
    sword.damage = {1, 2, 3, 4, -1};
    sword.attack_time = 0x03E8;
    sword.range = 6;
    const Bytes expected = {
        0x23, 0x01, 1,    2, 0x10, 0,    0,    0,    0,    0, 0,    0,
        0x20, 0,    0,    0,                                            // id, class, kind, name, 8, icon
        0x30, 0,    0,    0, 0xFE, 0xFF, 0xFF, 0xFF, 1,    4, 0,    0,  // doll picture, price, tint, quality
        1,    0,    2,    0, 3,    0,    8,    0,    9,    0, 0,    0,
        4,    5,    6,    7,  // bonuses and their values, skills
        0x33, 0x22, 0x11, 0, 1,    2,    3,    4,    0xFF, 0, 0xE8, 0x03,
        6,    0,    0,    0};  // colour, attack, time, range
    EXPECT_EQ(sword.Write(kWeaponRecordSize), expected);
}

TEST(RecordWriter, ArmourRingAndUsableTails) {
    ItemRecord helmet;
    helmet.id = 2;
    helmet.item_class = 5;
    helmet.damage = {-3, 0, 0, 0, 9};
    helmet.layer_flags = {1, 2};
    helmet.dodge = -4;
    Bytes armour = helmet.Write(kArmorRecordSize);
    ASSERT_EQ(armour.size(), 56u);
    EXPECT_EQ(Bytes(armour.begin() + 44, armour.end()),
              (Bytes{0x80, 0x80, 0x80, 0, 0xFD, 0, 0, 0, 9, 1, 2, 0xFC}));

    ItemRecord ring;
    ring.item_class = 9;
    ring.damage = {5, -5, 0, 0, 1};
    Bytes ring_bytes = ring.Write(kRingRecordSize);
    ASSERT_EQ(ring_bytes.size(), 52u);
    EXPECT_EQ(Bytes(ring_bytes.begin() + 44, ring_bytes.end()), (Bytes{5, 0xFB, 0, 0, 1, 0, 0, 0}));

    ItemRecord potion;
    potion.id = 3;
    potion.item_class = 11;
    potion.required_skill_ids = {1, 1};
    Bytes usable(40, 0);
    usable[0] = 3;
    usable[2] = 11;
    EXPECT_EQ(potion.Write(kUsableRecordSize), usable);
    potion.bonus_ids = {0x0102, 0, 7};
    potion.bonus_values = {3, 4, 0};
    usable[28] = 2;
    usable[29] = 1;
    usable[32] = 7;
    usable[34] = 3;
    usable[35] = 4;
    EXPECT_EQ(potion.Write(kUsableRecordSize), usable);
    potion.item_class = 14;  // quest items and the classes beyond carry no bonuses
    Bytes head_only(40, 0);
    head_only[0] = 3;
    head_only[2] = 14;
    EXPECT_EQ(potion.Write(kUsableRecordSize), head_only);
    EXPECT_EQ(WriteItemTable({potion, potion}, kQuestItemRecordSize).size(), 56u);
}

}  // namespace
}  // namespace gamedata
