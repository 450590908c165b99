// The hotkeys window over a test world: binding a skill or an item to the hotkeys of both pages, moving and
// clearing a binding, cancelling, the hotkeys it shows empty, a binding without a source, the per-server
// file written byte for byte, the flashing borders, and the hotkeys radial menu offering what was bound.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "sources/GameGui/MenuHotkeys.h"
#include "sources/GameGui/MenuRadial_Hotkeys.h"
#include "tests/sources/GameGui/radial_world_fixture.h"

namespace game_test {
namespace {

using lumora::u16;
using lumora::u32;
using lumora::u8;

// The hotkeys are one flat array of ten {kind, id} pairs, of which the window shows five at a
// time: the index is page x 5 + button, with left, right, up, down and centre as buttons 0 to 4.
// Each test gives the window a source, a skill or a bag slot, and a button press then binds it, or
// clears it if it was already there, and closes the window. The tests compare the array, the icons
// shown and the file, which is written on binding and not on cancelling.
constexpr u16 kStrike = 3;   // active, icon 3
constexpr u16 kDodge = 5;    // active, icon 5
constexpr u16 kBread = 81;   // class 12
// The middle part is the server nick that SetUp gives the session.
constexpr char kFile[] = "dm_Main.cfg";

class HotkeysTest : public RadialWorldTest {
protected:
    void SetUp() override {
        // Runs first, because the lines below add to the world it builds.
        RadialWorldTest::SetUp();
        items_.icons_table = &icons_;  // as the game wires them
        SetSkillRecords({{kStrike, 3, 0, 3}, {kDodge, 1, 0, 5}}, 1);
        potion_ = AddItem(kPotion, 11);
        bread_ = AddItem(kBread, 12);
        sword_ = AddItem(kSword, 0);
        // Two stacks of one item, to show that a binding follows the item's id and not the bag
        // slot.
        PutInBag(20, potion_, 3);
        PutInBag(21, potion_, 5);
        play_.game_server_nick = lumora::WString(u"Main");
    }

    const SkillData* Skill(u16 id) { return skills_table_.Find(id); }
    void ShowFor(const SkillData* skill) { gui_->ShowHotkeys(skill, nullptr); }
    // Passes the slot's address even when the slot is empty, so the window gets a pointer that is
    // not null but has no item behind it. A literal 0 would not compile here, being equally good
    // as a null skill pointer.
    void ShowFor(u32 bag_slot) { gui_->ShowHotkeys(nullptr, &local_->inventory.slots[bag_slot]); }
    MenuHotkeys& window() { return *gui_->menu_hotkeys; }
    // Looks at the top form, so a window covered by another also counts as not shown.
    bool Shown() { return Top() == &window(); }
    // k is a button of the page now shown, 0 to 4, not an index into the ten hotkeys.
    const lumora::Picture* Slot(u32 k) { return window().dest_slots[k].icon_frame.Picture(); }
    const lumora::Picture* Icon(u32 id) { return icons_.GetIcon(id); }

    // A file that does not exist reads as an empty string, which the tests use as proof that
    // nothing was written.
    std::string File() const {
        std::ifstream in(Path(kFile), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The file as it should be for hero 7 alone: header {0, version 1}, hero id, two zero bytes, then the
    // ten {kind, id} pairs, all little-endian.
    static std::string Expected(std::initializer_list<std::pair<u32, Hotkey>> set) {
        Hotkey hotkeys[HotkeySet::kHotkeys];
        for (const auto& [index, hotkey] : set)
            hotkeys[index] = hotkey;
        std::string bytes;
        // Takes the lowest byte first whatever the host's byte order: 81 becomes 51 00 00 00 in
        // hex.
        auto u32_le = [&bytes](u32 v) {
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<char>(v >> (8 * i)));
        };
        u32_le(0);
        u32_le(1);
        // The length is given because the literal holds zero bytes, at the first of which a plain
        // C string would end.
        bytes += std::string("\x07\x00\x00\x00", 4);
        for (const Hotkey& hotkey : hotkeys) {
            u32_le(hotkey.kind);
            u32_le(hotkey.id);
        }
        return bytes;
    }

    const ItemData* potion_ = nullptr;
    const ItemData* bread_ = nullptr;
    const ItemData* sword_ = nullptr;
};

TEST_F(HotkeysTest, AFreeSkillGoesToTheUpSlotOfPageOneAndTheFileIsWritten) {
    ShowFor(Skill(kStrike));
    ASSERT_TRUE(Shown());
    EXPECT_EQ(window().page, 0);
    EXPECT_EQ(window().src_slot.icon_frame.Picture(), Icon(3));
    Press(lumora::RightSoft);
    EXPECT_EQ(window().page, 1);
    // Up is button 2, so on page 1 it is hotkey 5 + 2 = 7.
    Press(lumora::Up);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Hotkeys()[7].kind, HotkeyKind::Skill);
    EXPECT_EQ(Hotkeys()[7].id, kStrike);
    EXPECT_EQ(File(), Expected({{7, Hotkey{1, kStrike}}}));
    // The hotkeys radial menu offers it on the same button of the same page.
    gui_->root_form->ShowForm(&hotkeys());
    Press(lumora::RightSoft);
    // The buttons are counted from BTN_LEFT, so the difference is the index of the Up button.
    EXPECT_EQ(hotkeys().buttons[BTN_UP - BTN_LEFT].icon_frame.Picture(), Icon(3));
    EXPECT_FALSE(LoggedError());
}

struct BindCase {
    const char* name;
    Hotkey before[2];  // hotkeys 0 and 1
    lumora::i32 key;
    Hotkey after[5];  // hotkeys 0 to 4
};

class HotkeysBind : public HotkeysTest, public testing::WithParamInterface<BindCase> {};

TEST_P(HotkeysBind, BindsOnceAndWritesTheFile) {
    const BindCase& c = GetParam();
    Hotkeys()[0] = c.before[0];
    Hotkeys()[1] = c.before[1];
    ShowFor(Skill(kStrike));
    Press(c.key);
    EXPECT_FALSE(Shown());
    // Checks the whole page and not just the pressed button, so a binding left behind at its old
    // place would show: in a_move, hotkey 0 must be empty once hotkey 3 has the skill.
    for (u32 k = 0; k < 5; ++k) {
        EXPECT_EQ(Hotkeys()[k].kind, c.after[k].kind) << k;
        EXPECT_EQ(Hotkeys()[k].id, c.after[k].id) << k;
    }
    EXPECT_EQ(
        File(),
        Expected({{0, c.after[0]}, {1, c.after[1]}, {2, c.after[2]}, {3, c.after[3]}, {4, c.after[4]}}));
    EXPECT_FALSE(LoggedError());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HotkeysBind,
    testing::Values(BindCase{"fire_to_the_centre", {}, lumora::Fire, {{}, {}, {}, {}, {1, kStrike}}},
                    BindCase{"a_move", {{1, kStrike}, {}}, lumora::Down, {{}, {}, {}, {1, kStrike}, {}}},
                    BindCase{
                        "the_same_hotkey_clears_it", {{}, {1, kStrike}}, lumora::Right, {{}, {}, {}, {}, {}}},
                    BindCase{"other_bindings_stay",
                             {{1, kDodge}, {}},
                             lumora::Right,
                             {{1, kDodge}, {1, kStrike}, {}, {}, {}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(HotkeysTest, AnItemIsBoundByItsIdSoAnotherStackIsTheSameBinding) {
    ShowFor(20);
    EXPECT_EQ(window().source_is_skill, 0u);
    Press(lumora::Left);
    EXPECT_EQ(Hotkeys()[0].kind, HotkeyKind::Item);
    EXPECT_EQ(Hotkeys()[0].id, kPotion);
    EXPECT_EQ(File(), Expected({{0, Hotkey{2, kPotion}}}));
    // The other stack on the same hotkey clears it.
    ShowFor(21);
    EXPECT_EQ(Slot(0), Icon(kPotion));
    Press(lumora::Left);
    EXPECT_EQ(Hotkeys()[0].kind, HotkeyKind::None);
    EXPECT_EQ(File(), Expected({}));
    EXPECT_FALSE(LoggedError());
}

TEST_F(HotkeysTest, CancelChangesNothingAndEveryShowStartsAtPageZero) {
    // Hotkey 6 is button 1 of page 1, so the bread shows in slot 1 there and not on page 0.
    Hotkeys()[6] = Hotkey{2, kBread};
    ShowFor(Skill(kStrike));
    Press(lumora::RightSoft);
    EXPECT_EQ(window().page, 1);
    EXPECT_EQ(Slot(1), Icon(kBread));
    Press(lumora::RightSoft);
    EXPECT_EQ(window().page, 0);
    EXPECT_EQ(Slot(1), nullptr);
    // Cancels from page 1, so that the next show has a page to reset.
    Press(lumora::RightSoft);
    Press(lumora::LeftSoft);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Hotkeys()[6].id, kBread);
    EXPECT_EQ(File(), "");
    ShowFor(Skill(kStrike));
    EXPECT_EQ(window().page, 0);
    EXPECT_FALSE(LoggedError());
}

TEST_F(HotkeysTest, HotkeysThatCannotBeUsedShowEmptyAndAreWrittenEmpty) {
    Hotkeys()[0] = Hotkey{5, kStrike};  // no such kind
    Hotkeys()[1] = Hotkey{1, 9};        // a skill the hero does not know
    Hotkeys()[2] = Hotkey{2, kSword};   // an item of another class
    Hotkeys()[3] = Hotkey{2, 999};      // an item no table holds
    Hotkeys()[4] = Hotkey{1, kDodge};
    ShowFor(Skill(kStrike));
    for (u32 k = 0; k < 4; ++k)
        EXPECT_EQ(Slot(k), nullptr) << k;
    EXPECT_EQ(Slot(4), Icon(5));
    Press(lumora::LeftSoft);
    // Cancelling writes no file, so the test saves it itself.
    config_.SaveServerConfig(play_.game_server_nick);
    // The unknown kind 5 shows empty but is written as it stands, while hotkeys 1 to 3 are written
    // as empty pairs.
    EXPECT_EQ(File(), Expected({{0, Hotkey{5, kStrike}}, {4, Hotkey{1, kDodge}}}));
    EXPECT_FALSE(LoggedError());
}

TEST_F(HotkeysTest, AFirstTapOnAHotkeyBinds) {
    ShowFor(Skill(kDodge));
    // The tap has to come after the input lock that follows a show.
    WaitInputLock();
    const IconSlot& up = window().dest_slots[2];
    lumora::InputEvent tap;
    tap.type = lumora::PenDown;
    tap.x = static_cast<lumora::i16>(up.screen_x + 2);
    tap.y = static_cast<lumora::i16>(up.screen_y + 2);
    // Pen down alone binds; no pen up is sent and no earlier tap is needed to focus the button.
    gui_->HandleEvent(tap);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Hotkeys()[2].id, kDodge);
}

TEST_F(HotkeysTest, WithoutASourceNothingIsBound) {
    // Never given a source.
    gui_->root_form->ShowForm(&window());
    EXPECT_EQ(window().src_slot.icon_frame.Picture(), nullptr);
    // The press closes the window as usual but leaves hotkey 4 and the file untouched.
    Press(lumora::Fire);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Hotkeys()[4].kind, HotkeyKind::None);
    EXPECT_EQ(File(), "");
    // An empty bag slot after a good source.
    ShowFor(Skill(kStrike));
    Press(lumora::LeftSoft);
    // The empty slot must also drop the skill given before, or Fire would bind kStrike to hotkey
    // 4.
    ShowFor(30);
    EXPECT_TRUE(Asserted("icon"));
    EXPECT_EQ(window().src_slot.icon_frame.Picture(), nullptr);
    Press(lumora::Fire);
    EXPECT_EQ(Hotkeys()[4].kind, HotkeyKind::None);
    EXPECT_EQ(File(), "");
}

TEST_F(HotkeysTest, NeitherOrBothSourcesChangeNothing) {
    ShowFor(Skill(kStrike));
    Press(lumora::LeftSoft);
    // Exactly one source is accepted. With neither, and with both below, the call leaves the
    // earlier skill in place, which also outlives the closing of the window.
    window().SetSource(nullptr, nullptr);
    EXPECT_TRUE(Asserted("(skill_data || inv_slot) && !(skill_data && inv_slot)"));
    window().SetSource(Skill(kDodge), &local_->inventory.slots[20]);
    EXPECT_EQ(window().source_skill.id, kStrike);
    EXPECT_EQ(window().has_source, 1u);
}

TEST_F(HotkeysTest, WithoutServerFilesTheBindingStaysInMemory) {
    // Without a nick there is no server file, yet the binding still goes into the array and no
    // error is logged.
    play_.game_server_nick.clear();
    ShowFor(Skill(kStrike));
    Press(lumora::Fire);
    EXPECT_EQ(Hotkeys()[4].id, kStrike);
    EXPECT_EQ(File(), "");
    EXPECT_FALSE(LoggedError());
}

TEST_F(HotkeysTest, TheHotkeyBordersFlashEveryTenTicksAlsoWhileDisabled) {
    ShowFor(Skill(kStrike));
    const FocusedFrame& border = window().dest_slots[0].slot_border;
    const lumora::ColorShift flash{30, 30, 30};
    bool seen_on = false;
    bool seen_off = false;
    // 25 updates are longer than two spells of ten ticks, so both states turn up wherever the
    // flashing starts.
    for (int i = 0; i < 25; ++i) {
        gui_->Update();
        (border.applied_tint == flash ? seen_on : seen_off) = true;
    }
    EXPECT_TRUE(seen_on);
    EXPECT_TRUE(seen_off);
    window().dest_slots[0].SetEnabled(false);
    // Cleared so that the second loop proves both states for the disabled slot by itself.
    seen_on = seen_off = false;
    for (int i = 0; i < 25; ++i) {
        gui_->Update();
        (border.applied_tint == flash ? seen_on : seen_off) = true;
    }
    EXPECT_TRUE(seen_on);
    EXPECT_TRUE(seen_off);
}

}  // namespace
}  // namespace game_test
