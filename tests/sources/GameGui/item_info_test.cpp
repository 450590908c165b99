// The item panel and its window: the modes and values by class, the tints, the layout, the key moves
// between its slots, the information windows its slots open, and the window that shows one slot.
#include "sources/GameGui/ItemInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/byte_stream.h"
#include "sources/GameGui/MenuItemInfo.h"
#include "sources/GameGui/MenuRankInfo.h"
#include "sources/GameGui/MenuSkillInfo.h"
#include "sources/Tables/BonusData.h"
#include "sources/Tables/ItemData.h"
#include "tests/sources/GameGui/gui_probe.h"
#include "tests/sources/cursor_world_fixture.h"

namespace game_test {
namespace {

using lumora::ColorShift;
using lumora::i16;
using lumora::u16;
using lumora::u32;
using lumora::u8;

// Records hold these ids and the icon in single bytes below, so their values have to stay under
// 256.
constexpr u8 kItemIcon = 60;
constexpr u8 kSkillId = 5;
constexpr u16 kBonusId = 21;
// The width equals that of the 176 x 208 client area, so the panel is centred in height only.
constexpr i16 kPanelWidth = 176;
constexpr i16 kPanelHeight = 170;

// (byte offset, value) pairs written into an item record.
using RecordBytes = std::vector<std::pair<u32, u8>>;

// A 60-byte item record of that class and icon 60, with the bytes given, read as the item tables read it.
ItemData ReadItem(u8 item_class, const RecordBytes& bytes) {
    // Everything not listed stays 0, which reads as no required skill, no bonus and no value. The
    // given bytes are written after the defaults and may replace them.
    u8 raw[ItemData::kMaxRecordSize] = {};
    raw[0] = 9;
    raw[2] = item_class;
    raw[4] = 3;  // name id
    raw[12] = kItemIcon;
    for (const auto& [offset, value] : bytes)
        raw[offset] = value;
    lumora::ByteStream stream;
    stream.WriteBytes(raw, sizeof raw);
    // Writing leaves the position at the end of the stream; without going back to 0 the item would
    // find nothing to read.
    stream.SetPosition(0);
    ItemData item;
    EXPECT_TRUE(item.Read(stream, sizeof raw));
    return item;
}

std::u16string Text(const lumora::WString& text) {
    return std::u16string(text.c_str(), text.length());
}

ColorShift Shift(lumora::i32 r, lumora::i32 g, lumora::i32 b) {
    ColorShift shift;
    shift.Set(r, g, b);
    return shift;
}

// The local hero's world with a skill (id 5) and a bonus (id 21) on record, both with icons, and the item
// icon; the hero has rank 3 and does not know the skill.
class ItemInfoTest : public CursorWorldTest {
protected:
    void SetUp() override {
        CursorWorldTest::SetUp();
        SetSkills({{kSkillId, 0}});
        // The bonus goes through a real packed file and the table's own reader. Its id and its
        // icon share the value 21, so the icon table is asked for kBonusId in the tests. The pack
        // has to be open before the table's Init looks for the file.
        gamedata::Bytes bonus(BonusData::kSize, 0);
        bonus[0] = kBonusId;
        bonus[2] = kBonusId;  // icon
        bonus[4] = 11;        // name id
        bonus[8] = 12;        // description id
        OpenPack({{"bonuses.dat", bonus}}, "bonuses.pak");
        ASSERT_TRUE(bonuses_.Init(&system_, "bonuses.dat"));
        data_.bonuses_table = &bonuses_;
        AddIcon(kBonusId);
        AddIcon(kItemIcon);
        // One rank below what an item of quality 1 asks for, so the rank requirement is unmet
        // unless a test raises it.
        hero_->SetRank(3);
        panel_picture_ = MakePicture(kPanelWidth, kPanelHeight, kTestGray);
        // The same picture is passed for both arguments, so the panel's size is 176 x 170
        // whichever of them it uses.
        window().item_info.SetPictures(panel_picture_, panel_picture_);
    }
    void TearDown() override {
        // A test fails if it logs an error, even when all its own checks hold. Tests that provoke
        // an assert clear the flag first.
        if (expect_clean_log_) {
            EXPECT_FALSE(LoggedError());
        }
        // bonuses_ belongs to this class and is destroyed before the base fixture's data_, so the
        // pointer to it is taken back here.
        data_.bonuses_table = nullptr;
        CursorWorldTest::TearDown();
    }

    MenuItemInfo& window() { return *gui_->menu_item_info; }
    ItemInfo& panel() { return window().item_info; }
    // The last child is the window in front. The tests compare it with the expected window to
    // learn what a key or click has opened or closed.
    Widget* Top() const { return gui_->Children().back(); }
    // This only adds; a test that changes the level clears the skills first.
    void LearnSkill(u8 level) {
        SkillProgress progress;
        progress.level = level;
        play_.skills_manager.skills.insert(kSkillId, progress);
    }
    // Hidden labels are read as well, so the tests also see a text left behind in a label that is
    // no longer shown.
    std::vector<std::u16string> Labels() {
        std::vector<std::u16string> texts;
        for (const LabelBox& label : panel().lb_values)
            texts.push_back(Text(label.text));
        return texts;
    }

    DataTable<BonusData> bonuses_;
    lumora::Picture* panel_picture_ = nullptr;
    bool expect_clean_log_ = true;
};

// --- Modes and values by class ---

// Which parts of the panel a case shows.
enum Rows : u32 {
    kHeaderOnly = 0,
    // The flags are separate bits, since a class can show several groups at once: a usable item
    // has the bonuses alone, a ring all but the bottom row.
    kRequirements = 1,  // rank and skill slots
    kValueRows = 2,     // attack, damage type and defence rows
    kBonuses = 4,
    kBottom = 8,  // durability and delay, range or dodge
};

struct PanelCase {
    const char* name;
    u8 item_class;
    // Values of two bytes have the low byte first: 0xE2 at 54 and 0x04 at 55 make 0x04E2 = 1250.
    RecordBytes bytes;
    u16 count;
    u8 durability;
    // The first ten alternate between attack and defence for five damage types, so type t has its
    // attack at 2t and its defence at 2t + 1. Then come durability at 10, delay at 11, range at 12
    // and dodge at 13.
    std::vector<std::u16string> labels;  // all fourteen
    u32 rows;
    ColorShift durability_tint;
};

class ItemInfoPanel : public ItemInfoTest, public testing::WithParamInterface<PanelCase> {};

TEST_P(ItemInfoPanel, ShowsTheValuesOfTheClass) {
    const PanelCase& c = GetParam();
    const ItemData item = ReadItem(c.item_class, c.bytes);
    // The slot only points to the item, so the item has to outlive the window's use of it.
    const InventorySlot slot{&item, c.count, c.durability};
    gui_->ShowItemInfo(slot);
    ASSERT_EQ(Top(), &window());

    EXPECT_EQ(Labels(), c.labels);
    EXPECT_TRUE(panel().fr_slot.Visible());
    EXPECT_TRUE(panel().fr_item_back.Visible());
    // One or two widgets stand for each group of rows, chosen so that a late member of a group is
    // looked at too, such as the last of the three bonus slots.
    EXPECT_EQ(panel().slot_rank.Visible(), (c.rows & kRequirements) != 0);
    EXPECT_EQ(panel().slot_skill_req[1].Visible(), (c.rows & kRequirements) != 0);
    EXPECT_EQ(panel().fr_attack.Visible(), (c.rows & kValueRows) != 0);
    EXPECT_EQ(panel().lb_values[9].Visible(), (c.rows & kValueRows) != 0);
    EXPECT_EQ(panel().slot_bonus[2].Visible(), (c.rows & kBonuses) != 0);
    EXPECT_EQ(panel().fr_durability.Visible(), (c.rows & kBottom) != 0);
    // A panel with nothing but the header has no slot to select, so it must not take the focus.
    EXPECT_EQ(panel().IsFocusable(), c.rows != kHeaderOnly);
    EXPECT_EQ(panel().lb_values[ItemInfo::kDurabilityLabel].tint, c.durability_tint);
    // The count decides, not the pointer: with a count of 0 the item is still given, yet neither
    // its name nor its icon may appear, while the frame of the slot stays.
    if (c.count == 0) {
        EXPECT_EQ(Text(panel().tb_name.text), u"");
        EXPECT_EQ(panel().fr_item_icon.Picture(), nullptr);
    } else {
        // The 3 is the name id that ReadItem puts into byte 4.
        EXPECT_EQ(Text(panel().tb_name.text), std::u16string(language_.GetIngameString(3)));
        EXPECT_EQ(panel().fr_item_icon.Picture(), icons_.GetIcon(kItemIcon));
    }
}

const std::vector<std::u16string> kNoValues(14);
// Taking away all of red and blue leaves the green alone, the tint of full durability.
const ColorShift kGreen = Shift(-255, 0, -255);

// The class decides how a byte is read. A ring keeps five signed values from 44 on and splits them
// by sign: 3 goes to attack label 0, while 0xFE, which is -2, appears as 2 in defence label 3.
// Weapons have attack values from 48 on, and armour has defence values there, with the minus kept.
// Delays are shown in seconds, cut after the last digit that counts but with at least one decimal:
// 1250 gives 1.25 and 2000 gives 2.0. At durability 25 the green is lowered by half of 255,
// rounded to 127.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemInfoPanel,
    testing::Values(
        PanelCase{"count_zero_shows_only_the_header",
                  0,
                  {{48, 9}, {54, 0xDC}, {55, 5}},
                  0,
                  100,
                  kNoValues,
                  kHeaderOnly,
                  ColorShift()},
        PanelCase{"ring_values_split_by_sign",
                  10,
                  {{44, 3}, {45, 0xFE}, {48, 5}},
                  1,
                  100,
                  {u"3", u"0", u"0", u"2", u"0", u"0", u"0", u"0", u"5", u"0", u"", u"", u"", u""},
                  kRequirements | kValueRows | kBonuses,
                  ColorShift()},
        PanelCase{"bow_delay_1250_and_range_5",
                  1,
                  {{48, 12}, {52, 3}, {54, 0xE2}, {55, 0x04}, {56, 5}},
                  1,
                  100,
                  {u"12", u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"3", u"0", u"100", u"1.25", u"5", u""},
                  kRequirements | kValueRows | kBonuses | kBottom,
                  kGreen},
        PanelCase{"sword_delay_1500_leaves_the_range_empty",
                  0,
                  {{48, 7}, {54, 0xDC}, {55, 0x05}, {56, 5}},
                  1,
                  100,
                  {u"7", u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"100", u"1.5", u"", u""},
                  kRequirements | kValueRows | kBonuses | kBottom,
                  kGreen},
        PanelCase{"delay_1050_keeps_the_leading_zero",
                  0,
                  {{54, 0x1A}, {55, 0x04}},
                  1,
                  100,
                  {u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"100", u"1.05", u"", u""},
                  kRequirements | kValueRows | kBonuses | kBottom,
                  kGreen},
        PanelCase{"delay_2000_keeps_one_digit",
                  0,
                  {{54, 0xD0}, {55, 0x07}},
                  1,
                  100,
                  {u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"100", u"2.0", u"", u""},
                  kRequirements | kValueRows | kBonuses | kBottom,
                  kGreen},
        PanelCase{"armour_defence_and_dodge_at_durability_25",
                  2,
                  {{48, 4}, {49, 0xFF}, {55, 7}},
                  1,
                  25,
                  {u"0", u"4", u"0", u"-1", u"0", u"0", u"0", u"0", u"0", u"0", u"25", u"", u"", u"7"},
                  kRequirements | kValueRows | kBonuses | kBottom,
                  Shift(0, -127, -255)},
        PanelCase{"durability_255_reads_as_sent",
                  3,
                  {},
                  1,
                  255,
                  {u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"255", u"", u"", u"0"},
                  kRequirements | kValueRows | kBonuses | kBottom,
                  kGreen},
        PanelCase{"usable_item_shows_its_bonuses_only",
                  11,
                  {{28, kBonusId}, {34, 0}},
                  4,
                  0,
                  kNoValues,
                  kBonuses,
                  ColorShift()},
        PanelCase{"class_14_shows_nothing_below_the_header",
                  14,
                  {{28, kBonusId}},
                  1,
                  0,
                  kNoValues,
                  kHeaderOnly,
                  ColorShift()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemInfoTest, TheBonusSlotsShowTheirRecordAndValueAndAnIdOfZeroStaysEmpty) {
    // The bonus ids are two bytes each at 28, 30 and 32, and their values one byte each from 34
    // on. Here the first has the value 0, the second has no id, and the third has the value 7.
    const ItemData potion = ReadItem(11, {{28, kBonusId}, {34, 0}, {32, kBonusId}, {36, 7}});
    gui_->ShowItemInfo(InventorySlot{&potion, 1, 0});
    EXPECT_EQ(panel().slot_bonus[0].icon_frame.Picture(), icons_.GetIcon(kBonusId));
    // A bonus whose value is 0 shows the digit, while a slot without a bonus shows no text at all.
    // Only the id tells the two apart.
    EXPECT_EQ(Text(panel().slot_bonus[0].number_label.text), u"0");
    EXPECT_EQ(panel().slot_bonus[1].icon_frame.Picture(), nullptr);
    EXPECT_EQ(Text(panel().slot_bonus[1].number_label.text), u"");
    EXPECT_EQ(Text(panel().slot_bonus[2].number_label.text), u"7");
    // The empty slot stays enabled, so the focus can pass through it to the third one.
    EXPECT_TRUE(panel().slot_bonus[1].Enabled());
}

TEST_F(ItemInfoTest, TheLayoutOfABowPlacesEveryRowByTheSlotAndIconSizes) {
    // Test sizes: "fr_slot" 30 x 30, every icon 16 x 16, the panel 176 x 170 (a quarter is 44).
    const ItemData bow = ReadItem(1, {{54, 0xE2}, {55, 0x04}, {56, 5}});
    // A temporary slot will do, since the window keeps a copy of it; the bow itself must stay
    // alive, as the copy still points to it.
    gui_->ShowItemInfo(InventorySlot{&bow, 1, 80});
    const ItemInfo& p = panel();
    auto at = [](const Widget& w) { return std::vector<i16>{w.x, w.y, w.width, w.height}; };
    using V = std::vector<i16>;
    // The height is centred as (208 - 170) / 2 = 19. The other places count from the panel's own
    // corner.
    EXPECT_EQ(at(p), (V{0, 19, kPanelWidth, kPanelHeight}));  // centred in the 176 x 208 client area
    EXPECT_EQ(at(p.fr_slot), (V{2, 2, 30, 30}));
    EXPECT_EQ(at(p.fr_item_icon), (V{2, 2, 30, 30}));
    EXPECT_EQ(at(p.tb_name), (V{32, 2, 144, 32}));
    EXPECT_EQ(at(p.slot_rank), (V{32, 33, 30, 30}));
    EXPECT_EQ(at(p.slot_skill_req[0]), (V{67, 33, 30, 30}));
    // The slots of a row lie 35 apart, their width of 30 and a gap of 5: 32, 67 and 102. The bonus
    // row further down uses the same columns.
    EXPECT_EQ(at(p.slot_skill_req[1]), (V{102, 33, 30, 30}));
    EXPECT_EQ(at(p.fr_attack), (V{3, 65, 16, 16}));
    EXPECT_EQ(at(p.lb_values[0]), (V{23, 63, 32, 16}));
    // The five damage types lie 39 apart, so the fifth begins at 23 + 4 x 39 = 179. The icons
    // between the rows keep the same step, from 33 to 189.
    EXPECT_EQ(at(p.lb_values[8]), (V{179, 63, 32, 16}));
    EXPECT_EQ(at(p.fr_damage[0]), (V{33, 82, 16, 16}));
    EXPECT_EQ(at(p.fr_damage[4]), (V{189, 82, 16, 16}));
    EXPECT_EQ(at(p.fr_defence), (V{3, 99, 16, 16}));
    EXPECT_EQ(at(p.lb_values[1]), (V{23, 97, 32, 16}));
    EXPECT_EQ(at(p.lb_values[3]), (V{62, 97, 32, 16}));
    EXPECT_EQ(at(p.slot_bonus[0]), (V{32, 117, 30, 30}));
    EXPECT_EQ(at(p.slot_bonus[2]), (V{102, 117, 30, 30}));
    EXPECT_EQ(at(p.fr_durability), (V{33, 149, 16, 16}));
    // In the bottom row each label begins where its icon ends: 33 + 16 = 49, then 71 + 16 = 87 and
    // 108 + 16 = 124.
    EXPECT_EQ(at(p.lb_values[ItemInfo::kDurabilityLabel]), (V{49, 148, 20, 16}));
    EXPECT_EQ(at(p.fr_attack_delay), (V{71, 149, 16, 16}));
    EXPECT_EQ(at(p.lb_values[ItemInfo::kAttackDelayLabel]), (V{87, 148, 20, 16}));
    EXPECT_EQ(at(p.fr_range), (V{108, 149, 16, 16}));
    EXPECT_EQ(at(p.lb_values[ItemInfo::kRangeLabel]), (V{124, 148, 20, 16}));
    EXPECT_FALSE(p.fr_dodge.Visible());
}

TEST_F(ItemInfoTest, ARankAboveTheHerosAndAnUnlearntSkillAreTinted) {
    // Quality 1 asks for rank 4; the first required skill is skill 5 at level 10.
    const ItemData sword = ReadItem(0, {{25, 1}, {40, kSkillId}, {42, 10}});
    ASSERT_EQ(sword.RequiredLevel(), 4);
    const ColorShift unmet = Shift(0, -100, -100);
    struct Step {
        lumora::i32 rank;
        lumora::i32 skill_level;  // -1: not learnt
        ColorShift rank_tint;
        ColorShift skill_tint;
    };
    // The three steps cover both unmet, the rank just met with the skill one level short, and both
    // met. Reaching the number asked for is enough: rank 4 and level 10 already lift the tint.
    for (const Step& step : {Step{3, -1, unmet, unmet}, Step{4, 9, ColorShift(), unmet},
                             Step{11, 10, ColorShift(), ColorShift()}}) {
        hero_->SetRank(step.rank);
        // The hero outlives the step, so a skill learnt in the round before would otherwise still
        // count.
        play_.skills_manager.skills.clear();
        if (step.skill_level >= 0)
            LearnSkill(static_cast<u8>(step.skill_level));
        gui_->ShowItemInfo(InventorySlot{&sword, 1, 100});
        EXPECT_EQ(panel().slot_rank.icon_frame.tint, step.rank_tint) << step.rank;
        EXPECT_EQ(panel().slot_skill_req[0].icon_frame.tint, step.skill_tint) << step.rank;
        EXPECT_EQ(panel().slot_skill_req[1].icon_frame.tint, ColorShift()) << "no skill asked";
        EXPECT_EQ(Text(panel().slot_skill_req[0].number_label.text), u"10");
        // The icon shows the rank the item asks for and stays the same while the hero's own rank
        // changes.
        EXPECT_EQ(panel().slot_rank.icon_frame.Picture(), graphics_->GetRankIcon(1, 4));
        window().Close();
    }
}

TEST_F(ItemInfoTest, TheNameTakesTheItemTintAndAPlainTextReplacesTheItem) {
    // Both items have quality 2 in byte 25, and only this one has byte 24 set. The differing tints
    // below show that byte 24 takes precedence over the quality.
    const ItemData special = ReadItem(0, {{24, 1}, {25, 2}});
    const ItemData quality = ReadItem(0, {{25, 2}});
    gui_->ShowItemInfo(InventorySlot{&special, 1, 100});
    EXPECT_EQ(panel().tb_name.tint, Shift(-131, -72, 0));
    EXPECT_EQ(panel().tb_name.align, Alignment::AlignLeft | Alignment::AlignCenterY);
    const InventorySlot quality_slot{&quality, 1, 100};
    panel().SetItem(nullptr, &quality_slot);
    EXPECT_EQ(panel().tb_name.tint, Shift(0, -255, 0));

    const lumora::WString text(u"Nothing here");
    // Given a text, the name box grows over the whole panel less 2 pixels on every side, 172 x
    // 166, and all that belonged to the item before must be gone, including the values and the
    // focus.
    panel().SetItem(&text, nullptr);
    EXPECT_EQ(Text(panel().tb_name.text), u"Nothing here");
    EXPECT_EQ(panel().tb_name.tint, ColorShift());
    EXPECT_EQ(panel().tb_name.align, Alignment::AlignCenterX);
    EXPECT_EQ((std::vector<i16>{panel().tb_name.x, panel().tb_name.y, panel().tb_name.width,
                                panel().tb_name.height}),
              (std::vector<i16>{2, 2, kPanelWidth - 4, kPanelHeight - 4}));
    EXPECT_FALSE(panel().fr_slot.Visible());
    EXPECT_FALSE(panel().fr_item_icon.Visible());
    EXPECT_FALSE(panel().slot_rank.Visible());
    EXPECT_FALSE(panel().IsFocusable());
    EXPECT_EQ(Labels(), kNoValues);
    EXPECT_FALSE(panel().HasItem());
}

TEST_F(ItemInfoTest, AMissingSkillOrBonusRecordAssertsAndEndsTheLayout) {
    // Set before the first window opens, because the asserts provoked here are logged as errors.
    expect_clean_log_ = false;
    const ItemData unknown_skill = ReadItem(0, {{40, 77}, {42, 1}});
    gui_->ShowItemInfo(InventorySlot{&unknown_skill, 1, 100});
    EXPECT_TRUE(Asserted("sd"));
    // The layout stops at the missing record, so the rows below the requirements are never shown.
    EXPECT_FALSE(panel().fr_attack.Visible());
    window().Close();

    const ItemData unknown_bonus = ReadItem(11, {{30, 99}});
    // The unknown id sits in the second bonus slot. The layout ends before the panel is made
    // focusable, so a half-filled panel cannot take the keys.
    gui_->ShowItemInfo(InventorySlot{&unknown_bonus, 1, 0});
    EXPECT_TRUE(Asserted("bd"));
    EXPECT_FALSE(panel().IsFocusable());
}

// --- Key moves ---

constexpr i16 kUpper = -2;  // the upper neighbour has the focus

struct KeyCase {
    const char* name;
    u8 item_class;
    // The ids run on from one row to the next: 10000 is the rank, 10001 and 10002 are the skills,
    // 10003 to 10005 the bonuses.
    i16 start;
    lumora::i32 key;
    i16 disabled;  // a slot disabled before the key; -1 none
    i16 focused;
};

// A panel beside an upper neighbour in one focusable tree, as the item windows hold it.
class ItemInfoKeys : public ItemInfoTest, public testing::WithParamInterface<KeyCase> {
protected:
    void SetUp() override {
        ItemInfoTest::SetUp();
        root_.SetFocusable(true);
        upper_.tab_order = 1;
        panel_.tab_order = 2;
        root_.AddChild(&upper_);
        root_.AddChild(&panel_);
        // The third argument is the neighbour that receives the focus when it leaves the panel
        // upwards.
        panel_.CreateContent(nullptr, &data_, &upper_);
        panel_.SetPictures(panel_picture_, panel_picture_);
    }
    void TearDown() override {
        // The two children are members of this fixture and are destroyed before root_, so root_
        // has to let go of them first.
        root_.RemoveAllChildren();
        ItemInfoTest::TearDown();
    }
    Widget* Slot(i16 id) {
        for (Widget* child : panel_.Children()) {
            if (child->id == id)
                return child;
        }
        return nullptr;
    }
    // The neighbour is asked first and answers with kUpper, which differs from the -1 for no focus
    // at all; a lost focus cannot pass for one that moved up.
    i16 FocusedId() {
        if (upper_.IsFocused())
            return kUpper;
        const Widget* focused = panel_.FocusedChild();
        return focused ? focused->id : -1;
    }

    Widget root_;
    FocusedFrame upper_;
    ItemInfo panel_;
};

TEST_P(ItemInfoKeys, MoveBetweenTheSlots) {
    const KeyCase& c = GetParam();
    const ItemData item = ReadItem(c.item_class, {{28, kBonusId}});
    const InventorySlot slot{&item, 1, 100};
    panel_.SetItem(nullptr, &slot);
    // Done before the start slot takes the focus, so the key alone is responsible for any move.
    if (c.disabled >= 0)
        Slot(c.disabled)->SetEnabled(false);
    ASSERT_TRUE(Slot(c.start)->SetFocus());
    switch (c.key) {
        case lumora::Left:
            panel_.MoveFocusLeft();
            break;
        case lumora::Right:
            panel_.FocusNextSlot();
            break;
        case lumora::Up:
            panel_.MoveFocusUp();
            break;
        default:
            panel_.MoveFocusDown();
            break;
    }
    EXPECT_EQ(FocusedId(), c.focused);
}

// Up and down move by three ids, so 10002 leads down to 10005. If that slot is disabled, down
// stays where it is, while up hands the focus to the neighbour. Left and right follow the ids
// across the rows, from 10002 to 10003 and back. A usable item shows no upper row, so its first
// bonus is the left end and up leaves the panel at once.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemInfoKeys,
    testing::Values(
        KeyCase{"down_from_skill_2_to_bonus_3", 10, 10002, lumora::Down, -1, 10005},
        KeyCase{"down_from_skill_2_to_a_disabled_bonus_stays", 10, 10002, lumora::Down, 10005, 10002},
        KeyCase{"down_from_the_rank_to_bonus_1", 10, 10000, lumora::Down, -1, 10003},
        KeyCase{"down_from_a_bonus_stays", 10, 10004, lumora::Down, -1, 10004},
        KeyCase{"up_from_bonus_1_to_the_rank", 10, 10003, lumora::Up, -1, 10000},
        KeyCase{"up_from_bonus_1_with_the_rank_disabled_leaves", 10, 10003, lumora::Up, 10000, kUpper},
        KeyCase{"up_from_bonus_3_to_skill_2", 10, 10005, lumora::Up, -1, 10002},
        KeyCase{"up_from_the_top_row_leaves", 10, 10001, lumora::Up, -1, kUpper},
        KeyCase{"up_from_a_usable_items_bonus_leaves", 11, 10004, lumora::Up, -1, kUpper},
        KeyCase{"left_stays_on_the_rank", 10, 10000, lumora::Left, -1, 10000},
        KeyCase{"left_from_skill_1_to_the_rank", 10, 10001, lumora::Left, -1, 10000},
        KeyCase{"left_from_bonus_1_to_skill_2", 10, 10003, lumora::Left, -1, 10002},
        KeyCase{"left_stays_on_a_usable_items_first_bonus", 11, 10003, lumora::Left, -1, 10003},
        KeyCase{"right_from_the_rank_to_skill_1", 10, 10000, lumora::Right, -1, 10001},
        KeyCase{"right_from_skill_2_to_bonus_1", 10, 10002, lumora::Right, -1, 10003}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Clicks ---

TEST_F(ItemInfoTest, SlotClicksOpenTheRankSkillAndBonusWindowsAndAnEmptyBonusNothing) {
    hero_->faction = 2;  // the doll needs no skins for the rank icons
    const ItemData sword = ReadItem(0, {{25, 1}, {28, kBonusId}, {40, kSkillId}, {42, 1}});
    gui_->ShowItemInfo(InventorySlot{&sword, 1, 100});
    ASSERT_TRUE(panel().slot_rank.IsFocused());

    PressKey(lumora::Fire);
    ASSERT_EQ(Top(), gui_->menu_rank_info);
    // The title is the string of the required rank, counted from 94, so rank 4 gives 98.
    EXPECT_EQ(gui_->menu_rank_info->name_str_id, 94 + 4);
    EXPECT_EQ(gui_->menu_rank_info->rank_icon.Picture(), graphics_->GetRankIcon(0, 4));  // faction 2
    gui_->menu_rank_info->Close();
    ASSERT_EQ(Top(), &window());

    // The command is sent to the panel directly, so the slot is clicked without first moving the
    // focus to it.
    panel().OnCommand(ItemInfo::kFirstSkillSlotId, GuiCommands::Click);
    ASSERT_EQ(Top(), gui_->menu_skill_info);
    EXPECT_EQ(gui_->menu_skill_info->icon_id, kSkillId);
    gui_->menu_skill_info->Close();

    panel().OnCommand(ItemInfo::kFirstSkillSlotId + 1, GuiCommands::Click);  // no second skill
    panel().OnCommand(ItemInfo::kFirstBonusSlotId + 1, GuiCommands::Click);  // bonus id 0
    // This slot does hold a bonus, but only a click opens its window; merely receiving the focus
    // must not.
    panel().OnCommand(ItemInfo::kFirstBonusSlotId, GuiCommands::FocusGained);
    EXPECT_EQ(Top(), &window());

    panel().OnCommand(ItemInfo::kFirstBonusSlotId, GuiCommands::Click);
    ASSERT_EQ(Top(), gui_->menu_skill_info);
    // Bonuses use the same window as skills, filled with the name id, description id and icon of
    // the record written in SetUp.
    EXPECT_EQ(gui_->menu_skill_info->name_id, 11);
    EXPECT_EQ(gui_->menu_skill_info->description_id, 12);
    EXPECT_EQ(gui_->menu_skill_info->icon_id, kBonusId);
}

TEST_F(ItemInfoTest, AUsableItemOpensItsBonusButNoRankAndTheEmptyHeaderNothing) {
    const ItemData potion = ReadItem(12, {{28, kBonusId}});
    gui_->ShowItemInfo(InventorySlot{&potion, 1, 0});
    // A usable item shows no requirements, so the call has to return without opening anything.
    panel().ShowRankInfo();
    EXPECT_EQ(Top(), &window());
    panel().ShowBonusInfo(0);
    ASSERT_EQ(Top(), gui_->menu_skill_info);
    gui_->menu_skill_info->Close();

    // The item is still there with its bonus, but the count is 0, and the panel must treat it as
    // having nothing to open.
    const InventorySlot emptied{&potion, 0, 0};
    panel().SetItem(nullptr, &emptied);
    panel().ShowBonusInfo(0);
    EXPECT_EQ(Top(), &window());
    // The emptied slot shows the bare header: no icon is left from the item before.
    EXPECT_TRUE(panel().fr_item_icon.Visible());
    EXPECT_EQ(panel().fr_item_icon.Picture(), nullptr);
    EXPECT_FALSE(panel().slot_bonus[0].Visible());
}

// --- The window ---

TEST_F(ItemInfoTest, TheWindowShowsACopyOfTheSlotTakesTheArrowKeysAndClosesWithTheLeftSoftKey) {
    const ItemData sword = ReadItem(0, {{28, kBonusId}});
    InventorySlot slot{&sword, 1, 100};
    gui_->ShowItemInfo(slot);
    slot.durability = 5;  // the window keeps its copy
    ASSERT_EQ(Top(), &window());
    EXPECT_EQ(Text(panel().lb_values[ItemInfo::kDurabilityLabel].text), u"100");
    EXPECT_FALSE(window().right_soft_key.Visible());
    EXPECT_EQ(window().left_soft_key.icon, graphics_->pictures[GPI_ICON_CANCEL]);
    EXPECT_TRUE(panel().slot_rank.IsFocused());

    // From 10000 the keys lead to 10001, three down to 10004, left to 10003 and three up to 10000
    // again.
    PressKey(lumora::Right);
    EXPECT_TRUE(panel().slot_skill_req[0].IsFocused());
    PressKey(lumora::Down);
    EXPECT_TRUE(panel().slot_bonus[1].IsFocused());
    PressKey(lumora::Left);
    EXPECT_TRUE(panel().slot_bonus[0].IsFocused());
    PressKey(lumora::Up);
    EXPECT_TRUE(panel().slot_rank.IsFocused());
    PressKey(lumora::Up);  // the window itself is the upper neighbour
    EXPECT_TRUE(panel().slot_rank.IsFocused());
    EXPECT_EQ(Top(), &window());

    PressKey(lumora::LeftSoft);
    EXPECT_EQ(Top(), gui_->menu_game);
    EXPECT_FALSE(window().Visible());
}

TEST_F(ItemInfoTest, RightOnTheLastBonusKeepsTheFocusInTheWindow) {
    const ItemData potion = ReadItem(11, {{28, kBonusId}});
    gui_->ShowItemInfo(InventorySlot{&potion, 1, 0});
    ASSERT_TRUE(panel().slot_bonus[0].IsFocused());
    // The second and third slots are empty but enabled, so two presses reach the last one. The
    // third press has nowhere to go and must neither wrap round nor take the focus out of the
    // window.
    PressKey(lumora::Right);
    PressKey(lumora::Right);
    EXPECT_TRUE(panel().slot_bonus[2].IsFocused());
    PressKey(lumora::Right);
    EXPECT_TRUE(panel().slot_bonus[2].IsFocused());
    EXPECT_TRUE(window().IsFocused());
}

}  // namespace
}  // namespace game_test
