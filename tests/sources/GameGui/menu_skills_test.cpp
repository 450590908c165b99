// The skills and skill information windows over a test world: the grid of the hero's skills for lists of
// several lengths, the keys at its edges, the focused skill's name and the hotkeys key, the rebuild on a
// progress update, the information window's scrolled description, and how both open.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "sources/GameGui/MenuHotkeys.h"
#include "sources/GameGui/MenuRadial_Main2.h"
#include "sources/GameGui/MenuSkillInfo.h"
#include "sources/GameGui/MenuSkills.h"
#include "sources/GameGui/SkillSlot.h"
#include "sources/Language.h"
#include "tests/sources/GameGui/radial_world_fixture.h"
#include "tests/sources/Network/master_packet_bytes.h"

namespace game_test {
namespace {

using lumora::i16;
using lumora::i32;
using lumora::u16;
using lumora::u32;
using lumora::u8;

constexpr u32 kFirstName = 400;  // skill s has the in-game name kFirstName + s
constexpr u8 kSkillsPacket = 23;

std::u16string Digits(u32 n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

class SkillsTest : public RadialWorldTest {
protected:
    void SetUp() override {
        RadialWorldTest::SetUp();
        for (GuiPictureId id : {GPI_FR_SLOT, GPI_FR_SLOT_FOCUSED, GPI_FR_SLOT_DUR, GPI_FR_SLOT_FOCUSED_DUR})
            graphics_->pictures[id] = MakePicture(kSlot, kSlot, kTestGray);
        // The window as the demo draws it, so that its parts fit inside.
        skills().fr_fake_window_frame.SetPicture(MakePicture(176, 208, kTestGray));
    }

    // Skills 1..n (a passive one where passive says so), each with a name, a description and an icon;
    // the hero knows the first known of them at level s, progress 10 x s.
    void SetSkills(u32 n, u32 known, std::initializer_list<u32> passive = {}, u32 description = 5) {
        gamedata::Bytes bytes;
        play_.skills_manager.skills.clear();
        for (u32 s = 1; s <= n; ++s) {
            gamedata::Bytes record(SkillData::kSize, 0);
            record[0] = static_cast<u8>(s);
            record[4] = static_cast<u8>((kFirstName + s) & 0xFF);
            record[5] = static_cast<u8>((kFirstName + s) >> 8);
            record[8] = static_cast<u8>(description);
            record[12] = static_cast<u8>(s);
            record[16] = std::find(passive.begin(), passive.end(), s) != passive.end() ? 0 : 3;
            bytes.insert(bytes.end(), record.begin(), record.end());
            AddIcon(s);
            if (s <= known)
                Learn(s);
        }
        OpenPack({{"skills.dat", bytes}}, "skills.pak");
        ASSERT_TRUE(skills_table_.Init(&system_, "skills.dat"));
    }
    void Learn(u32 s) {
        SkillProgress progress;
        progress.level = static_cast<u8>(s);
        progress.progress = static_cast<u8>(10 * s);
        play_.skills_manager.skills.insert(static_cast<u8>(s), progress);
    }
    // The progress packet the server sends for one skill (level 255 removes it).
    void Progress(u8 skill_id, u8 level) {
        const std::string packet =
            master_test::Record(10, kSkillsPacket).U16(2, 1).U8(4, skill_id).U8(5, level).U8(7, 50);
        EXPECT_EQ(play_.OnUpdateSkillsProgress(reinterpret_cast<const u8*>(packet.data())), 1);
    }
    void ShowSkills() { gui_->root_form->ShowForm(&skills()); }
    void PressTimes(i32 key, int n) {
        for (int i = 0; i < n; ++i)
            Press(key);
    }

    MenuSkills& skills() { return *gui_->menu_skills; }
    MenuSkillInfo& info() { return *gui_->menu_skill_info; }
    SkillSlotGrid& grid() { return skills().grid; }
    i32 Focused() { return grid().FocusedIndex(); }
    u16 SliderValue() { return grid().sl_scroll.value; }
    bool HotkeysKeyShown() { return skills().right_soft_key.Visible(); }
    std::u16string Name() { return U16(skills().skill_name_label.text); }
    std::u16string Ingame(u32 id) { return data_.language->GetIngameString(static_cast<i32>(id)); }
};

struct SkillsGridCase {
    const char* name;
    u32 known;
    u32 slots;
    u16 maximum;
};

class SkillsGrid : public SkillsTest, public testing::WithParamInterface<SkillsGridCase> {};

TEST_P(SkillsGrid, ShowsTheSkillsInAscendingIdsPaddedToWholeRows) {
    const SkillsGridCase& c = GetParam();
    SetSkills(30, c.known);
    ShowSkills();
    ASSERT_EQ(grid().slots.size(), c.slots);
    EXPECT_EQ(grid().sl_scroll.max_value, c.maximum);
    EXPECT_EQ(SliderValue(), c.maximum);
    EXPECT_EQ(grid().w_slots.y, 0);
    EXPECT_EQ(grid().vf_slots.y, 2);
    EXPECT_EQ(grid().vf_slots.height, 160);
    EXPECT_EQ(grid().w_slots.height, static_cast<i16>(kSlot * c.slots / 5));
    for (u32 i = 0; i < c.slots; ++i) {
        const SkillSlot& slot = *grid().slots[i];
        EXPECT_EQ(slot.id, static_cast<i16>(i < c.known ? i + 1 + 4 : 4)) << i;
        EXPECT_EQ(slot.tab_order, static_cast<i16>(1 + i)) << i;
        EXPECT_EQ(slot.y, kSlot * static_cast<i16>(i / 5)) << i;
        EXPECT_EQ(slot.icon_frame.Picture() != nullptr, i < c.known) << i;
        EXPECT_EQ(U16(slot.number_label.text), i < c.known ? Digits(i + 1) : u"") << i;
    }
    EXPECT_EQ(Focused(), 0);
    EXPECT_EQ(Name(), Ingame(kFirstName + 1));
    EXPECT_TRUE(HotkeysKeyShown());
    EXPECT_FALSE(LoggedError());
}

INSTANTIATE_TEST_SUITE_P(Lengths, SkillsGrid,
                         testing::Values(SkillsGridCase{"three", 3, 25, 0},
                                         SkillsGridCase{"twenty_seven", 27, 30, 1},
                                         SkillsGridCase{"thirty", 30, 30, 1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SkillsTest, TheKeysStopAtTheGridsEdgesAndScrollAtTheRowsEnds) {
    SetSkills(30, 30);
    ShowSkills();
    Press(lumora::Up);
    EXPECT_EQ(Focused(), 0);
    PressTimes(lumora::Right, 24);
    EXPECT_EQ(Focused(), 24);
    EXPECT_EQ(SliderValue(), 1);
    // The end of the fifth row: the next slot begins the sixth, which scrolls into view.
    Press(lumora::Right);
    EXPECT_EQ(Focused(), 25);
    EXPECT_EQ(SliderValue(), 0);
    EXPECT_EQ(grid().w_slots.y, -32);
    Press(lumora::Down);
    EXPECT_EQ(Focused(), 25);
    PressTimes(lumora::Up, 5);
    EXPECT_EQ(Focused(), 0);
    EXPECT_EQ(SliderValue(), 1);
    EXPECT_EQ(grid().w_slots.y, 0);
    EXPECT_FALSE(LoggedError());
}

TEST_F(SkillsTest, TheNameAndTheHotkeysKeyFollowTheFocusedSlot) {
    SetSkills(4, 3, {2});
    ShowSkills();
    EXPECT_EQ(Name(), Ingame(kFirstName + 1));
    EXPECT_TRUE(HotkeysKeyShown());
    Press(lumora::Right);
    EXPECT_EQ(Name(), Ingame(kFirstName + 2));
    EXPECT_FALSE(HotkeysKeyShown());
    Press(lumora::Right);
    EXPECT_TRUE(HotkeysKeyShown());
    Press(lumora::Right);
    EXPECT_EQ(Name(), u"");
    EXPECT_FALSE(HotkeysKeyShown());
    // The right soft key of a passive skill does nothing (its key is hidden), an empty slot's nothing.
    skills().OnRightSoftKey();
    EXPECT_EQ(Top(), &skills());
    EXPECT_FALSE(LoggedError());
}

TEST_F(SkillsTest, AProgressUpdateRebuildsOnlyWhileShownKeepingTheFocusedSlot) {
    SetSkills(30, 27);
    Progress(28, 1);
    EXPECT_TRUE(grid().slots.empty());
    ShowSkills();
    PressTimes(lumora::Right, 7);
    Progress(29, 2);
    ASSERT_EQ(grid().slots.size(), 30u);
    EXPECT_EQ(grid().slots[28]->id, 29 + 4);
    EXPECT_EQ(Focused(), 7);
    // A level change of a known skill rebuilds too.
    Progress(3, 9);
    EXPECT_EQ(U16(grid().slots[2]->number_label.text), u"9");
    EXPECT_EQ(Focused(), 7);
    // A removed skill: its slot goes, the focus stays at the index.
    Progress(1, 255);
    EXPECT_EQ(grid().slots[0]->id, 2 + 4);
    EXPECT_EQ(Focused(), 7);
    EXPECT_FALSE(LoggedError());
}

TEST_F(SkillsTest, AnUpdateWhileCoveredKeepsTheFocusedLookAndTheFocusReturnsOnClose) {
    SetSkills(30, 12);
    ShowSkills();
    PressTimes(lumora::Right, 6);
    Press(lumora::Fire);
    ASSERT_EQ(Top(), &info());
    Progress(13, 1);
    EXPECT_EQ(grid().slots.size(), 25u);
    EXPECT_FALSE(grid().slots[6]->IsFocused());
    EXPECT_EQ(grid().slots[6]->slot_border.Picture(), graphics_->pictures[GPI_FR_SLOT_FOCUSED_DUR]);
    info().Close();
    EXPECT_EQ(Focused(), 6);
    EXPECT_FALSE(LoggedError());
}

TEST_F(SkillsTest, FireOpensTheInformationAndTheRightKeyTheHotkeysWindow) {
    SetSkills(3, 3);
    ShowSkills();
    Press(lumora::Right);
    Press(lumora::Fire);
    ASSERT_EQ(Top(), &info());
    EXPECT_EQ(info().name_id, static_cast<i32>(kFirstName + 2));
    EXPECT_EQ(U16(info().name_text.lines.empty() ? lumora::WString() : info().name_text.lines[0]),
              Ingame(kFirstName + 2));
    info().Close();
    skills().OnRightSoftKey();
    MenuHotkeys& hotkeys_window = *gui_->menu_hotkeys;
    ASSERT_EQ(Top(), &hotkeys_window);
    EXPECT_EQ(hotkeys_window.source_is_skill, 1u);
    EXPECT_EQ(hotkeys_window.source_skill.id, 2);
    EXPECT_FALSE(LoggedError());
}

TEST_F(SkillsTest, TheSecondMainRadialOpensTheSkills) {
    SetSkills(3, 3);
    MenuRadialMain2& radial = *gui_->menu_radial_main2;
    gui_->root_form->ShowForm(&radial);
    EXPECT_TRUE(radial.buttons[0].Enabled());
    radial.OnLeftButton();
    EXPECT_EQ(Top(), &skills());
    EXPECT_EQ(grid().slots.size(), 25u);
}

TEST_F(SkillsTest, TheInformationScrollsItsDescriptionThreeLinesAKeyAndForgetsTheSkillOnClose) {
    SetSkills(2, 2);
    // A one-line description fits: nothing to scroll.
    SkillData skill;
    skill.name_id = kFirstName + 1;
    skill.description_id = kFirstName + 2;
    skill.icon_id = 1;
    gui_->ShowSkillInfo(&skill);
    EXPECT_EQ(info().info_slider.max_value, 0);
    Press(lumora::Down);
    EXPECT_EQ(info().info_box.y, 0);
    EXPECT_EQ(info().skill_icon.Picture(), icons_.GetIcon(1));
    info().Close();
    EXPECT_EQ(info().name_id, -1);
    EXPECT_EQ(info().skill_icon.Picture(), nullptr);

    // A long description: the slider counts lines; Down moves three of them.
    static const std::u16string long_text = [] {
        std::u16string text;
        for (int i = 0; i < 60; ++i)
            text += u"words and more words ";
        return text;
    }();
    const u32 long_id = 990;
    language_.ingame_strings.strings.insert(static_cast<i32>(long_id), long_text.c_str());
    skill.description_id = long_id;
    gui_->ShowSkillInfo(&skill);
    const u16 max = info().info_slider.max_value;
    ASSERT_GT(max, 3);
    EXPECT_EQ(info().info_slider.value, max);
    EXPECT_EQ(info().info_box.y, 0);
    Press(lumora::Down);
    EXPECT_EQ(info().info_slider.value, max - 3);
    EXPECT_LT(info().info_box.y, 0);
    Press(lumora::Up);
    EXPECT_EQ(info().info_slider.value, max);
    EXPECT_FALSE(LoggedError());
}

}  // namespace
}  // namespace game_test
