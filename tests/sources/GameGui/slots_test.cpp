// Slots: the layers and numbers of icon, item, skill and bonus slots, their bars and tints as drawn, the
// first-tap and Fire input, and the disabled tint.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/render2d.h"
#include "sources/GameGui/BonusSlot.h"
#include "sources/GameGui/IconSlot.h"
#include "sources/GameGui/ItemSlot.h"
#include "sources/GameGui/SkillSlot.h"
#include "sources/Inventory.h"
#include "sources/Tables/BonusData.h"
#include "sources/Tables/ItemData.h"
#include "sources/Tables/SkillData.h"
#include "tests/sources/GameGui/gui_probe.h"
#include "tests/sources/GameGui/hud_fixture.h"

namespace game_test {
namespace {

using lumora::ColorShift;
using lumora::i16;
using lumora::i32;
using lumora::kFixedOne;

// Takes the label's stored length instead of stopping at a terminator.
std::u16string Text(const LabelBox& label) {
    return std::u16string(label.text.c_str(), label.text.length());
}

ColorShift Shift(i32 r, i32 g, i32 b) {
    ColorShift shift;
    shift.Set(r, g, b);
    return shift;
}

// The tint a draw item was submitted with: its palette steps and its tint steps.
struct Steps {
    lumora::i8 palette[3];
    lumora::i8 tint[3];
    bool operator==(const Steps& o) const {
        for (int i = 0; i < 3; ++i) {
            if (palette[i] != o.palette[i] || tint[i] != o.tint[i])
                return false;
        }
        return true;
    }
};
// Copies the steps out of the draw item, so they can still be compared after the item list has
// been cleared for another draw.
Steps StepsOf(const lumora::DrawItem& item) {
    Steps steps{};
    for (int i = 0; i < 3; ++i) {
        steps.palette[i] = item.item_palette_steps[i];
        steps.tint[i] = item.item_tint_steps[i];
    }
    return steps;
}

class SlotTest : public HudTest {
protected:
    // An item record of that class, icon, colour and stack class read from its bytes.
    ItemData MakeItem(lumora::u8 item_class, lumora::u32 icon_id, lumora::u32 color = 0x808080) {
        // The id and class go both into the fields and into the raw record, so code reading either
        // form sees the same item.
        ItemData item;
        item.id = 7;
        item.item_class = item_class;
        item.icon_id = icon_id;
        item.record[0] = 7;
        item.record[2] = item_class;
        // The colour is stored low byte first: 0x9C7040 puts 0x40 at 44, 0x70 at 45 and 0x9C at
        // 46, which the icon tint takes as blue, green and red. The default 0x808080 gives no
        // tint, since 128 is subtracted from each channel.
        item.record[44] = static_cast<lumora::u8>(color);
        item.record[45] = static_cast<lumora::u8>(color >> 8);
        item.record[46] = static_cast<lumora::u8>(color >> 16);
        item.record_size = 60;
        return item;
    }
};

// --- Item slots: durability bar, tints and count ---

struct DurabilityCase {
    const char* name;
    lumora::u8 durability;
    // Filled part of a bar that is 20 pixels wide when full.
    i32 bar_pixels;
    ColorShift fill;
};

class ItemSlotDurability : public SlotTest, public testing::WithParamInterface<DurabilityCase> {};

TEST_P(ItemSlotDurability, BarWidthAndValueSpreadTint) {
    const DurabilityCase& c = GetParam();
    AddIcon(3);
    const ItemData sword = MakeItem(0, 3);
    InventorySlot slot{&sword, 1, c.durability};
    ItemSlot item_slot;
    item_slot.Init(&data_);
    item_slot.SetPosition(40, 50);
    // The 2 is the smallest count that gets a number and the 1 asks for the background picture.
    item_slot.SetItem(&slot, 2, 1);
    ASSERT_EQ(item_slot.show_bar, 1u);
    // The width is kept in 16.16 fixed point, hence the factor.
    EXPECT_EQ(item_slot.bar_width, c.bar_pixels * kFixedOne);
    EXPECT_EQ(item_slot.bar_fill_tint, c.fill);
    EXPECT_EQ(item_slot.bar_back_tint, c.fill.Halved());
    EXPECT_EQ(item_slot.slot_border.normal_picture, Gui(GPI_FR_SLOT_DUR));

    item_slot.Draw(&render_);
    render_.Flush();
    const std::vector<lumora::DrawItem> backs = ItemsOf(Gui(GPI_PX_BLACK));
    const std::vector<lumora::DrawItem> fills = ItemsOf(Gui(GPI_DURABILITY));
    ASSERT_EQ(backs.size(), 1u);
    EXPECT_EQ(PlacedOf(backs[0]), (Placed{46, 78, 20, 3}));  // slot + (6, 28)
    // A worn-out item still submits its fill, with a width of 0, so one item is expected in every
    // case.
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(PlacedOf(fills[0]), (Placed{46, 78, static_cast<i16>(c.bar_pixels), 1}));
    EXPECT_EQ(render_.GetColorShift(), ColorShift());  // restored after the bar
}

// Each pixel stands for five points, rounded up: 6 / 5 gives 2. Up to 50 red stays at 205 and
// green grows by 205 / 50 a point, also rounded up: 5 points give 20.5, so 21, and 6 give 24.6, so
// 25. In the upper half red falls to 0 while green stays at 205. Values over 100 are limited
// first.
INSTANTIATE_TEST_SUITE_P(Cases, ItemSlotDurability,
                         testing::Values(DurabilityCase{"worn_out_red", 0, 0, Shift(205, 0, 0)},
                                         DurabilityCase{"one_begins_a_pixel", 1, 1, Shift(205, 5, 0)},
                                         DurabilityCase{"five_is_one_pixel", 5, 1, Shift(205, 21, 0)},
                                         DurabilityCase{"six_begins_the_second", 6, 2, Shift(205, 25, 0)},
                                         DurabilityCase{"half_yellow", 50, 10, Shift(205, 205, 0)},
                                         DurabilityCase{"full_green", 100, 20, Shift(0, 205, 0)},
                                         // The server sends a byte: more than 100 is drawn as 100.
                                         DurabilityCase{"above_range_is_full", 255, 20, Shift(0, 205, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CountCase {
    const char* name;
    lumora::u8 item_class;  // 11: stacks of 20; 9: a ring, one per slot
    lumora::u16 count;
    // Smallest count that is shown, for items that stack.
    lumora::u16 threshold;
    std::u16string shown;
};

class ItemSlotCount : public SlotTest, public testing::WithParamInterface<CountCase> {};

TEST_P(ItemSlotCount, ShowsTheStackFromTheThreshold) {
    const CountCase& c = GetParam();
    AddIcon(3);
    const ItemData item = MakeItem(c.item_class, 3);
    // Full durability is given on purpose to classes without wear: the bar must stay hidden
    // because of the class, not the value.
    InventorySlot slot{&item, c.count, 100};
    ItemSlot item_slot;
    item_slot.Init(&data_);
    item_slot.SetItem(&slot, c.threshold, 0);
    EXPECT_EQ(Text(item_slot.number_label), c.shown);
    EXPECT_EQ(item_slot.show_bar, 0u);  // only classes 0..8 wear out
    // The default record colour is 128 in each channel, which cancels out to no tint.
    EXPECT_EQ(item_slot.icon_frame.tint, ColorShift());
    EXPECT_EQ(item_slot.Picture(), nullptr);  // no background asked for
}

// The single item has a count of 5 over a threshold of 1 and still shows nothing, so the class is
// decided before the count. For stacks the threshold itself is included: 1 shows at threshold 1
// but not at 2.
INSTANTIATE_TEST_SUITE_P(Cases, ItemSlotCount,
                         testing::Values(CountCase{"single_item_never_counts", 9, 5, 1, u""},
                                         CountCase{"one_below_threshold_two", 11, 1, 2, u""},
                                         CountCase{"one_at_threshold_one", 11, 1, 1, u"1"},
                                         CountCase{"stack_of_seven", 11, 7, 2, u"7"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlotTest, ItemIconTakesTheRecordColourAndAnEmptySlotItsBackground) {
    AddIcon(3);
    // Class 1 wears out, so this slot starts with the bar and its taller frame.
    const ItemData bow = MakeItem(1, 3, 0x9C7040);
    InventorySlot slot{&bow, 1, 100};
    ItemSlot item_slot;
    item_slot.Init(&data_);
    item_slot.SetItem(&slot, 2, 1);
    // 128 is the neutral value of a channel, so the record colour becomes a shift of 28, -16 and
    // -64.
    EXPECT_EQ(item_slot.icon_frame.tint, Shift(0x9C - 128, 0x70 - 128, 0x40 - 128));
    EXPECT_EQ(item_slot.Picture(), Gui(GPI_BCK_ITEM));
    EXPECT_EQ(item_slot.width, 34);  // fitted to the bar frame
    EXPECT_EQ(item_slot.height, 36);

    // The same slot is emptied after holding the bow, so the bar, the icon and the bar frame must
    // all be undone. The height falls from 36 to 34 with the plain border.
    item_slot.SetItem(nullptr, 2, 1);
    EXPECT_EQ(item_slot.show_bar, 0u);
    EXPECT_EQ(item_slot.icon_frame.Picture(), nullptr);
    EXPECT_EQ(item_slot.Picture(), Gui(GPI_BCK_ITEM));
    EXPECT_EQ(item_slot.slot_border.normal_picture, Gui(GPI_FR_SLOT));
    EXPECT_EQ(item_slot.height, 34);

    // The setting is followed by another SetItem, whose last argument still asks for a background;
    // with picture 0 for empty slots there is none to show.
    item_slot.SetEmptyBackground(0);
    item_slot.SetItem(nullptr, 2, 1);
    EXPECT_EQ(item_slot.Picture(), nullptr);  // only the border is left
}

// --- Skill slots ---

struct ProgressCase {
    const char* name;
    // In percent; a negative value means that there is no progress to show.
    lumora::i16 progress;
    lumora::u32 show_bar;
    // In 16.16 fixed point, so 65536 is one pixel.
    lumora::Fixed bar_width;
    GuiPictureId border;
};

class SkillSlotProgress : public SlotTest, public testing::WithParamInterface<ProgressCase> {};

TEST_P(SkillSlotProgress, BarFollowsTheProgress) {
    const ProgressCase& c = GetParam();
    AddIcon(12);
    SkillData skill;
    skill.id = 1;
    skill.icon_id = 12;
    SkillSlot slot;
    slot.Init(&data_);
    slot.SetSkill(&skill, c.progress, 0);
    EXPECT_EQ(slot.show_bar, c.show_bar);
    EXPECT_EQ(slot.bar_width, c.bar_width);
    EXPECT_EQ(slot.slot_border.normal_picture, Gui(c.border));
    EXPECT_EQ(Text(slot.number_label), u"0");  // 0 shows; only negative numbers hide
    slot.Draw(&render_);
    render_.Flush();
    // show_bar is 0 or 1 and a shown bar draws a single black back, so the flag doubles as the
    // expected number of items.
    EXPECT_EQ(ItemsOf(Gui(GPI_PX_BLACK)).size(), c.show_bar);
}

// 1 / 100 in 16.16 is 655 after truncation; adding 327 gives 982, and 20 times that is 19640. At
// 100 the same addition makes the bar about a tenth of a pixel wider than 20. A progress of 250
// gives the same width as 100.
INSTANTIATE_TEST_SUITE_P(Cases, SkillSlotProgress,
                         testing::Values(ProgressCase{"none_hides_the_bar", -1, 0, 0, GPI_FR_SLOT},
                                         ProgressCase{"zero_is_an_empty_bar", 0, 1, 0, GPI_FR_SLOT_DUR},
                                         // 20 x (1 / 100 in 16.16 + 327): 20 x 982 in 16.16.
                                         ProgressCase{"one", 1, 1, 19640, GPI_FR_SLOT_DUR},
                                         ProgressCase{"full_is_twenty_and_a_bit", 100, 1,
                                                      20 * kFixedOne + 20 * 327, GPI_FR_SLOT_DUR},
                                         ProgressCase{"above_range_is_full", 250, 1,
                                                      20 * kFixedOne + 20 * 327, GPI_FR_SLOT_DUR}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlotTest, NumbersOfIconSkillAndBonusSlots) {
    lumora::Picture* icon = AddIcon(4);
    IconSlot icon_slot;
    icon_slot.Init(&data_);
    icon_slot.SetIcon(nullptr, 0, 1);  // fits the slot first
    EXPECT_EQ(icon_slot.width, 34);
    icon_slot.SetIcon(icon, 0, 0);
    // An icon slot hides a 0, unlike the bonus and skill slots below, which show it and hide only
    // negative numbers.
    EXPECT_EQ(Text(icon_slot.number_label), u"");
    icon_slot.SetIcon(icon, 3, 1);
    EXPECT_EQ(Text(icon_slot.number_label), u"3");
    EXPECT_EQ(icon_slot.Picture(), Gui(GPI_BCK_ITEM));
    // The frame inside takes the icon's own size, not the 34 pixels of the slot.
    EXPECT_EQ(icon_slot.icon_frame.width, 20);

    BonusData bonus;
    bonus.icon_id = 4;
    BonusSlot bonus_slot;
    bonus_slot.Init(&data_);
    bonus_slot.SetBonus(&bonus, 0);
    EXPECT_EQ(Text(bonus_slot.number_label), u"0");
    bonus_slot.SetBonus(&bonus, -1);
    EXPECT_EQ(Text(bonus_slot.number_label), u"");
    EXPECT_EQ(bonus_slot.slot_border.normal_picture, Gui(GPI_FR_SLOT));

    SkillData skill;
    skill.icon_id = 4;
    SkillSlot skill_slot;
    skill_slot.Init(&data_);
    // The -1 is the progress and the -2 the number, each negative and so hidden.
    skill_slot.SetSkill(&skill, -1, -2);
    EXPECT_EQ(Text(skill_slot.number_label), u"");
}

TEST_F(SlotTest, AMissingIconAssertsAndKeepsTheSlot) {
    SkillData skill;
    // No icon was added under this id, so the lookup in SetSkill fails.
    skill.icon_id = 99;
    SkillSlot slot;
    slot.Init(&data_);
    slot.SetSkill(&skill, 5, 2);
    EXPECT_EQ(slot.icon_frame.Picture(), nullptr);
    EXPECT_EQ(slot.slot_border.normal_picture, nullptr);  // stopped before the border
    // In the test system a failed assertion shows up as a request to quit, and execution goes on,
    // which lets the half-set slot be examined.
    EXPECT_TRUE(system_.IsQuitRequested());
}

// --- Input ---

TEST_F(SlotTest, FirstTapFocusesSecondTapAndFireClick) {
    Log log;
    CommandLog screen(&log);
    screen.SetFocusable(true);
    IconSlot slot;
    slot.Init(&data_);
    slot.id = 9;
    // Setting even an empty icon fits the slot to its border, which gives it an area for the tap
    // at (5, 5) to hit.
    slot.SetIcon(nullptr, 0, 1);
    screen.AddChild(&slot);

    lumora::InputEvent tap = Event(lumora::PenDown, 5, 5);
    slot.HandleEvent(tap);
    EXPECT_TRUE(slot.IsFocused());
    // Command 102 reports the focus and 100 a click, each with the slot's id before it.
    EXPECT_EQ(log, (Log{"screen:cmd 9 102"}));  // focus only
    EXPECT_EQ(slot.slot_border.Picture(), Gui(GPI_FR_SLOT_FOCUSED));
    // The event is built anew because handling marks it as handled, as the Fire event below shows.
    tap = Event(lumora::PenDown, 5, 5);
    slot.HandleEvent(tap);
    lumora::InputEvent fire = Key(lumora::KeyCode::Fire);
    slot.HandleEvent(fire);
    EXPECT_EQ(log, (Log{"screen:cmd 9 102", "screen:cmd 9 100", "screen:cmd 9 100"}));
    EXPECT_EQ(fire.handled, 1u);

    slot.SetEnabled(false);
    fire = Key(lumora::KeyCode::Fire);
    slot.HandleEvent(fire);
    // Click is also called directly, since the check for a disabled slot must hold without an
    // input event.
    slot.Click();
    EXPECT_EQ(log.size(), 3u);  // a disabled slot never clicks
    // The slot is a local declared after the screen and so destroyed before it; it has to leave
    // the screen's children while it still exists.
    screen.RemoveChild(&slot);
}

TEST_F(SlotTest, ClickOnFirstTapClicksAtOnce) {
    Log log;
    CommandLog screen(&log);
    screen.SetFocusable(true);
    IconSlot slot;
    slot.Init(&data_);
    slot.id = 4;
    slot.SetIcon(nullptr, 0, 1);
    slot.SetClickOnFirstTap();
    screen.AddChild(&slot);
    lumora::InputEvent tap = Event(lumora::PenDown, 5, 5);
    slot.HandleEvent(tap);
    // Only the last command is compared: the tap that gives the focus must also end in a click,
    // with no second tap.
    EXPECT_EQ(log.back(), "screen:cmd 4 100");
    screen.RemoveChild(&slot);
}

// --- The disabled tint ---

// Each frame flushes its own picture, so the border (drawn last, no number shown) is the item left.
TEST_F(SlotTest, DisabledTintDarkensForTheDrawOnlyAndSparesFlashingFrames) {
    lumora::Picture* icon = AddIcon(4);
    IconSlot slot;
    slot.Init(&data_);
    slot.SetIcon(nullptr, 0, 1);
    slot.SetIcon(icon, 0, 1);
    slot.SetDisabledTint(Shift(-50, -50, -50));
    const lumora::Picture* border = Gui(GPI_FR_SLOT);
    // Clearing first makes the border at index 0 the one from this draw. If the border was not
    // drawn, at() throws and the test fails instead of reading a stale item.
    const auto border_steps = [&] {
        ClearItems();
        slot.Draw(&render_);
        return StepsOf(ItemsOf(border).at(0));
    };
    const Steps plain = border_steps();
    slot.SetEnabled(false);
    const Steps darkened = border_steps();
    EXPECT_FALSE(darkened == plain);
    // The darkening may last for the draw only: if it stayed in the stored tints, every further
    // frame would start from an already darkened one.
    EXPECT_EQ(slot.slot_border.tint, ColorShift());  // put back after the draw
    EXPECT_EQ(slot.slot_border.applied_tint, ColorShift());
    EXPECT_EQ(slot.tint, ColorShift());

    // A period other than 0 marks the border as flashing. Its tint is set directly, without
    // running Update, so the draw has a known value to keep.
    slot.slot_border.flash_period = 15;
    slot.slot_border.applied_tint = Shift(50, 50, 50);
    const Steps flashing = border_steps();
    // The result must differ from both earlier draws: equal to darkened would mean that the
    // disabled tint replaced the flash, equal to plain that the flash was lost.
    EXPECT_FALSE(flashing == darkened);  // the flashing border keeps its own applied tint
    EXPECT_FALSE(flashing == plain);
    EXPECT_EQ(slot.slot_border.applied_tint, Shift(50, 50, 50));
    // The flash is ended before the last comparison, as a flashing border would keep its own tint
    // and hide the effect of the zero tint.
    slot.slot_border.flash_period = 0;
    slot.slot_border.applied_tint = ColorShift();

    // The slot is still disabled here, so the match with the plain draw comes from the tint alone.
    slot.SetDisabledTint(ColorShift());
    EXPECT_TRUE(border_steps() == plain);  // a zero tint looks enabled
}

}  // namespace
}  // namespace game_test
