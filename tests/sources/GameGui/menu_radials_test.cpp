// The main radial menus and the hotkeys radial menu over a test world: the page cycles, the disabled
// buttons, the weapon-set swap, the settings, leaving the game (the session deleted by the game's step,
// not inside the GUI), and the hotkeys' icons, cooldowns, availability and firing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGui/MenuChat.h"
#include "sources/GameGui/MenuConfirm.h"
#include "sources/GameGui/MenuMain.h"
#include "sources/GameGui/MenuRadial_Main1.h"
#include "sources/GameGui/MenuRadial_Main2.h"
#include "sources/GameGui/MenuRadial_Main3.h"
#include "sources/GameGui/MenuSettings.h"
#include "sources/GameProject.h"
#include "tests/sources/GameGui/radial_world_fixture.h"

namespace game_test {
namespace {

using lumora::Fixed;
using lumora::kFixedOne;
using lumora::u16;
using lumora::u32;

// The number on a slot, which the hotkey tests read as the remaining cooldown. It is empty when
// there is none.
std::u16string Number(const IconSlot& slot) {
    return U16(slot.number_label.text);
}

class MainRadialsTest : public RadialWorldTest {
protected:
    // The radial pages that are shown.
    std::vector<MenuRadial*> ShownPages() const {
        // The pages have different classes, so the casts below are needed to put them into one
        // list. The result keeps the order of the pages, and an empty result means that none is
        // open.
        std::vector<MenuRadial*> shown;
        for (MenuRadial* page : {static_cast<MenuRadial*>(gui_->menu_radial_main1),
                                 static_cast<MenuRadial*>(gui_->menu_radial_main2),
                                 static_cast<MenuRadial*>(gui_->menu_radial_main3)}) {
            if (page->Visible())
                shown.push_back(page);
        }
        return shown;
    }
};

TEST_F(MainRadialsTest, TheNextKeyCyclesThePagesOneAtATimeOnTheGameScreen) {
    Press(lumora::RightSoft);
    // The first page stands at the end again, so the step from the third page back to the first is
    // covered as well. Comparing the whole list of shown pages also proves that the previous page
    // was closed.
    const std::vector<MenuRadial*> cycle = {gui_->menu_radial_main1, gui_->menu_radial_main2,
                                            gui_->menu_radial_main3, gui_->menu_radial_main1};
    for (size_t i = 0; i < cycle.size(); ++i) {
        if (i > 0)
            Press(lumora::RightSoft);
        EXPECT_EQ(ShownPages(), std::vector<MenuRadial*>{cycle[i]}) << i;
        // The opener stays the game screen and does not become the page before. Cancelling
        // therefore leads back to the game from whichever page is open, not backwards through the
        // cycle.
        EXPECT_EQ(cycle[i]->opener, &screen()) << i;
        EXPECT_EQ(cycle[i]->right_soft_key.icon, graphics_->pictures[GPI_ICON_NEXT]);
        // Nothing beneath is darkened: the game screen stays the foreground window.
        EXPECT_EQ(gui_->ForegroundWindow(), &screen());
    }
    Press(lumora::LeftSoft);
    EXPECT_TRUE(ShownPages().empty());
    EXPECT_EQ(Top(), &screen());
}

TEST_F(MainRadialsTest, ButtonsWithoutFunctionOrWindowAreDisabledAndTheirKeysDoNothing) {
    // The ids listed are the buttons that must be disabled; the loop checks that the page's
    // remaining buttons are not.
    struct Case {
        MenuRadial* page;
        std::vector<lumora::i16> disabled;
    };
    const Case cases[] = {
        {gui_->menu_radial_main1, {BTN_LEFT}},
        {gui_->menu_radial_main2, {}},
        {gui_->menu_radial_main3, {BTN_LEFT, BTN_UP}},
    };
    for (const Case& c : cases) {
        for (lumora::i16 id = BTN_LEFT; id <= BTN_CENTER; ++id) {
            const bool disabled = std::find(c.disabled.begin(), c.disabled.end(), id) != c.disabled.end();
            // The pages are idle (disabled as a whole): the button's own bit tells.
            EXPECT_EQ((c.page->Button(id)->flags & WidgetFlags::Disabled) != 0, disabled) << id;
            EXPECT_EQ(c.page->Button(id)->disabled_tint, (lumora::ColorShift{-50, -50, -50}));
        }
    }
    EXPECT_EQ(gui_->menu_radial_main3->Button(BTN_LEFT)->icon_frame.Picture(), nullptr);
    EXPECT_EQ(gui_->menu_radial_main1->Button(BTN_UP)->icon_frame.Picture(),
              graphics_->pictures[GPI_ICON_CHAR]);
    // The left button of the first page is disabled, so its key must neither run an action nor
    // close the page.
    Press(lumora::RightSoft);
    Press(lumora::Left);
    EXPECT_EQ(Top(), gui_->menu_radial_main1);
}

TEST_F(MainRadialsTest, TheCentreOfTheSecondPageOpensTheChatWindow) {
    Press(lumora::RightSoft);
    Press(lumora::RightSoft);
    ASSERT_EQ(Top(), gui_->menu_radial_main2);
    // Choosing a button that opens a window also closes the page, so the chat does not lie over an
    // open radial menu.
    Press(lumora::Fire);
    EXPECT_EQ(Top(), gui_->menu_chat);
    EXPECT_TRUE(ShownPages().empty());
}

TEST_F(MainRadialsTest, TheCentreOfTheFirstPageSwapsTheWeaponSets) {
    Press(lumora::RightSoft);
    // The count is taken after the page was opened, so the comparison below shows that the swap
    // sends exactly one packet.
    const u32 sent = total_packets;
    Press(lumora::Fire);
    // The first byte is the length of the packet, here 2. The explicit length of the string keeps
    // the comparison to exactly those bytes.
    EXPECT_EQ(Received(2), std::string("\x02\x0E", 2));
    EXPECT_EQ(total_packets, sent + 1);
    EXPECT_TRUE(ShownPages().empty());
}

TEST_F(MainRadialsTest, TheSettingsOpenInTheirInGameForm) {
    // The other variant is set first, so the 0 expected below can only come from the menu that
    // opens the settings.
    gui_->menu_settings->SetLayoutVariant(1);
    gui_->root_form->ShowForm(gui_->menu_radial_main3);
    Press(lumora::Right);
    EXPECT_EQ(gui_->menu_settings->layout_variant, 0);
    EXPECT_EQ(Top(), gui_->menu_settings);
    EXPECT_TRUE(ShownPages().empty());
}

TEST_F(MainRadialsTest, CancellingTheExitQuestionKeepsTheSession) {
    gui_->root_form->ShowForm(gui_->menu_radial_main3);
    Press(lumora::Down);
    EXPECT_EQ(Top(), gui_->menu_confirm);
    // The page is hidden while the question is open but is still the one that receives the answer,
    // so it must stay alive until then.
    EXPECT_EQ(gui_->menu_confirm->decision_acceptor, gui_->menu_radial_main3);
    EXPECT_EQ(gui_->menu_confirm->string_id, MenuRadialMain3::kExitQuestionString);
    EXPECT_FALSE(gui_->menu_radial_main3->Visible());
    // The question is given time before its key is pressed, so that the press counts as an answer
    // to it.
    WaitInputLock();
    Press(lumora::LeftSoft);
    EXPECT_EQ(play_.end_requested, 0u);
    EXPECT_EQ(Top(), &screen());
    // Only the confirmed exit question acts.
    gui_->menu_radial_main3->OnConfirm(1, 0);
    EXPECT_EQ(play_.end_requested, 0u);
}

// Leaving the game from a session of its own, deleted the way the game object deletes it.
class LeaveGameTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        SetUpScreen(kLandscape);
        InitGui();
        // The session is built by hand and owned through the raw pointer in data_. DestroyGamePlay
        // is what deletes it, either in SessionStep or in TearDown.
        data_.game_play = new GamePlay;
        GamePlay& play = *data_.game_play;
        play.g_data = &data_;
        play.group.g_data = &data_;
        play.game_server_nick = u"Northwind";
        // Hair colour 0, which every hero starts with.
        OpenPack({{"hair_colors.dat", {0, 0, 0, 0, 0x80, 0x80, 0x80, 0, 0, 0, 0, 0}}}, "hair.pak");
        // The table is loaded and entered in data_ before the hero is initialised, so that his
        // starting hair colour can be found.
        ASSERT_TRUE(hair_colors_.Init(&system_, "hair_colors.dat"));
        data_.hair_colors_table = &hair_colors_;
        auto* hero = new LocalPlayer;
        hero->Init(&data_);
        hero->actor_id = 7;
        play.AddActor(hero);
        // local_player points to the same object that was added as an actor. It must be set before
        // the game screen is shown, because the screen's own_info takes its actor from there.
        play.local_player = hero;
        play.state = GamePlayState::InGame;
        gui_->ShowGameScreen();
    }
    void TearDown() override {
        // When a test has already ended the session, game_play is null here, so DestroyGamePlay
        // has to accept that. The table pointer is cleared afterwards because it refers to a
        // member of this fixture.
        DestroyGamePlay(&data_);
        data_.hair_colors_table = nullptr;
        MenuTest::TearDown();
    }
    DataTable<HairColorData> hair_colors_;
    // The GUI's part of a step, while the session waits (it is not connected).
    void PressInGui(lumora::i32 key) {
        lumora::InputEvent event = Key(key);
        gui_->HandleEvent(event);
        // One update more than the press delay, so the action of the key has run when the helper
        // returns. The session makes no step here, which keeps the two parts of a game step apart.
        for (u32 i = 0; i <= Form::kPressDelayTicks; ++i)
            gui_->Update();
    }
    // The session's part of a step as the game object makes it: deleted when its update ends it.
    void SessionStep() {
        // The session reports its end by returning false from Update and is deleted from outside,
        // when none of its own code is running any more. Without a session the step does nothing.
        if (data_.game_play && !data_.game_play->Update())
            DestroyGamePlay(&data_);
    }
};

TEST_F(LeaveGameTest, ConfirmingTheExitShowsTheMainMenuAndTheGameStepDeletesTheSession) {
    MenuGame& game = *gui_->menu_game;
    EXPECT_EQ(game.own_info.actor, data_.game_play->local_player);
    // Three presses lead to the third page, which holds the exit button under its down key.
    PressInGui(lumora::RightSoft);
    PressInGui(lumora::RightSoft);
    PressInGui(lumora::RightSoft);
    ASSERT_EQ(gui_->Children().back(), gui_->menu_radial_main3);
    PressInGui(lumora::Down);
    WaitInputLock();
    // The answer arrives inside the GUI's update; the menus close around a session that still exists.
    PressInGui(lumora::RightSoft);
    // Confirming may only set end_requested. Deleting the session here would pull it away from
    // under the GUI code that is still handling the answer.
    ASSERT_NE(data_.game_play, nullptr);
    EXPECT_EQ(data_.game_play->end_requested, 1u);
    EXPECT_EQ(gui_->Children().back(), gui_->menu_main);
    EXPECT_FALSE(game.Visible());
    // The screen has to drop its actor now, because the next step deletes the session together
    // with the hero and the pointer would dangle.
    EXPECT_EQ(game.own_info.actor, nullptr);
    SessionStep();
    EXPECT_EQ(data_.game_play, nullptr);
    // One more update and a draw without a session show that no window still reaches for it.
    gui_->Update();
    gui_->DrawAll(&render_);
    EXPECT_FALSE(system_.IsQuitRequested());
}

class HotkeysRadialTest : public RadialWorldTest {
protected:
    void SetUp() override {
        RadialWorldTest::SetUp();
        // With full energy a skill is not held back by its cost, so a test that is about energy
        // has to lower it itself.
        local_->max_energy = 100;
        local_->energy = 100;
    }
    void Open() {
        // The left soft key opens the hotkeys just from the game screen; in the open menu the same
        // key cancels it.
        Press(lumora::LeftSoft);
        ASSERT_EQ(Top(), gui_->menu_radial_hotkeys);
    }
    // The position counts within the shown page, from 0 to 4 in the order left, right, up, down,
    // centre. Fire therefore chooses position 4, and hotkey 5 appears at position 0 of the second
    // page.
    IconSlot& Button(u32 position) { return hotkeys().buttons[position]; }
};

TEST_F(HotkeysRadialTest, ASkillNeedsItsEnergyLessItsLevelInPercentAndNoCooldown) {
    SetSkillRecords({{3, SkillUsageTypes::ActiveFoe, 50, 33}}, 30);
    Hotkeys()[0] = {HotkeyKind::Skill, 3};
    // The truncated discount is 3, so 50 - 3 = 47 is just enough and 46 is one too few. The value
    // is written directly because the menu is not open yet and reads it when shown.
    local_->energy = 47;  // 50 less 3.75 truncated
    Open();
    EXPECT_EQ(Button(0).icon_frame.Picture(), icons_.GetIcon(33));
    EXPECT_TRUE(Button(0).Enabled());
    // SetEnergy has to reach the open menu by itself: the button changes without a call to refresh
    // it.
    local_->SetEnergy(46);
    EXPECT_FALSE(Button(0).Enabled());
    local_->SetEnergy(100);
    EXPECT_TRUE(Button(0).Enabled());
    // 1.1 s shows 2 until a second is gone, then 1, then nothing and the button is enabled again.
    play_.skills_manager.FindSkill(3)->cooldown = kFixedOne + kFixedOne / 10;
    // The cooldown was written straight into the skill, which tells nobody, so the slots are
    // filled again by hand.
    hotkeys().FillSlots();
    EXPECT_EQ(Number(Button(0)), u"2");
    EXPECT_FALSE(Button(0).Enabled());
    // The number is rounded up. After four steps no more than one second is left, and 2 becomes 1.
    // Thirty further steps use up the rest; the label and the button follow UpdateCooldowns
    // without another fill.
    for (int step = 0; step < 4; ++step)
        play_.skills_manager.UpdateCooldowns();
    EXPECT_EQ(Number(Button(0)), u"1");
    EXPECT_FALSE(Button(0).Enabled());
    for (int step = 0; step < 30; ++step)
        play_.skills_manager.UpdateCooldowns();
    EXPECT_EQ(Number(Button(0)), u"");
    EXPECT_TRUE(Button(0).Enabled());
}

TEST_F(HotkeysRadialTest, AReadySkillIsSelectedAndClosesTheMenuAnEmptyHotkeyLeavesItOpen) {
    SetSkillRecords({{3, SkillUsageTypes::ActiveFoe, 0, 33}});
    // Hotkey 4 sits in the centre and is the only one in use, so the left key meets an empty slot.
    Hotkeys()[4] = {HotkeyKind::Skill, 3};
    Open();
    Press(lumora::Left);  // empty
    // An empty slot looks enabled, yet choosing it neither selects anything nor closes the menu.
    EXPECT_TRUE(Button(0).Enabled());
    EXPECT_EQ(Top(), gui_->menu_radial_hotkeys);
    Press(lumora::Fire);
    // Choosing a skill does not use it yet. It becomes the selected skill, its icon appears on the
    // game screen and the menu makes room for picking a target.
    EXPECT_EQ(play_.skills_manager.SelectedSkill(), 3u);
    EXPECT_EQ(screen().icon_shown, 1u);
    EXPECT_EQ(Top(), &screen());
    // Cancelling the menu drops the skill that waits for its target.
    Open();
    Press(lumora::LeftSoft);
    EXPECT_FALSE(play_.skills_manager.SkillSelected());
    EXPECT_EQ(screen().icon_shown, 0u);
    EXPECT_EQ(Top(), &screen());
}

TEST_F(HotkeysRadialTest, ItemsOfClass13ShareTheCooldownAndEveryItemNeedsAStackAndTheBond) {
    // Two different items of class 13 and one of class 11, all of them in the bag, so that the
    // cooldown alone decides which buttons are disabled at first.
    const ItemData* tonic = AddItem(80, 13);
    const ItemData* salve = AddItem(81, 13);
    const ItemData* bread = AddItem(82, 11);
    Hotkeys()[1] = {HotkeyKind::Item, 80};
    Hotkeys()[2] = {HotkeyKind::Item, 81};
    Hotkeys()[3] = {HotkeyKind::Item, 82};
    PutInBag(20, tonic, 3);
    PutInBag(21, salve, 1);
    PutInBag(22, bread, 2);
    play_.SetItemCooldown(3);
    Open();
    // The cooldown was set for no particular item, yet both items of class 13 show it. The one of
    // class 11 shows no number and stays enabled.
    EXPECT_EQ(Number(Button(1)), u"3");
    EXPECT_EQ(Number(Button(2)), u"3");
    EXPECT_EQ(Number(Button(3)), u"");
    EXPECT_FALSE(Button(1).Enabled());
    EXPECT_FALSE(Button(2).Enabled());
    EXPECT_TRUE(Button(3).Enabled());
    // Ending the cooldown while the menu is open must clear the numbers and enable the buttons at
    // once.
    play_.SetItemCooldown(0);
    EXPECT_EQ(Number(Button(1)), u"");
    EXPECT_TRUE(Button(1).Enabled());
    EXPECT_TRUE(Button(2).Enabled());
    // In a bonded location items need the bond.
    play_.location.descriptor.loc_kind = 4;
    // The kind of location was changed directly in the descriptor, so the menu has to be told. The
    // two calls on the bond counter below refresh it themselves.
    hotkeys().UpdateAvailability();
    EXPECT_FALSE(Button(3).Enabled());
    local_->IncBondCounter();
    EXPECT_TRUE(Button(3).Enabled());
    local_->DecBondCounter();
    EXPECT_FALSE(Button(3).Enabled());
    // The location goes back to a kind without the bond first, so the missing stack is the only
    // reason left for the button to be disabled.
    play_.location.descriptor.loc_kind = 0;
    local_->inventory.slots[22].Clear();
    hotkeys().UpdateAvailability();
    EXPECT_FALSE(Button(3).Enabled());
}

TEST_F(HotkeysRadialTest, AnItemIsUsedFromItsSmallestStackAndTheScreenWaitsForTheAnswer) {
    const ItemData* tonic = AddItem(80, 13);
    Hotkeys()[2] = {HotkeyKind::Item, 80};
    // Three stacks of the same item with 3, 2 and 5 pieces. The smallest lies neither in the first
    // nor in the last slot, so picking by position would be noticed.
    PutInBag(20, tonic, 3);
    PutInBag(21, tonic, 2);
    PutInBag(30, tonic, 5);
    Open();
    Press(lumora::Up);
    // 0x15 is slot 21, which holds the stack of 2, and 0x50 is item 80 with its low byte first.
    // The length is given because the zero byte at the end would be cut off otherwise.
    EXPECT_EQ(Received(6), std::string("\x06\x0B\x15\xFF\x50\x00", 6));
    EXPECT_EQ(Top(), &screen());
    // Until the answer arrives the screen shows the item's icon disabled, as a sign that the use
    // is under way and not yet confirmed.
    EXPECT_EQ(screen().item_use_pending, 1u);
    EXPECT_EQ(screen().icon_shown, 1u);
    EXPECT_FALSE(screen().selected_icon.Enabled());
    EXPECT_EQ(screen().selected_icon.icon_frame.Picture(), icons_.GetIcon(80));
    // The server's answer ends the wait: the left soft key opens the hotkeys again.
    const lumora::u8 item_used[4] = {4, SVP_ITEM_USED, 2, 0};
    ASSERT_EQ(play_.OnItemUsed(item_used), 1);
    EXPECT_EQ(screen().item_use_pending, 0u);
    EXPECT_EQ(screen().icon_shown, 0u);
    Open();
}

TEST_F(HotkeysRadialTest, AnItemWhoseLastStackLeftTheBagIsLoggedAndDisabledNotUsed) {
    const ItemData* tonic = AddItem(80, 11);
    Hotkeys()[2] = {HotkeyKind::Item, 80};
    PutInBag(20, tonic, 1);
    Open();
    EXPECT_TRUE(Button(2).Enabled());
    // The slot is emptied without a word to the menu, so the button is still enabled when the
    // hotkey is chosen. This forces the case where the check for a stack comes too late.
    local_->inventory.slots[20].Clear();
    hotkeys().ChooseHotkey(2);
    const std::vector<std::string> log = Logged();
    EXPECT_NE(std::find(log.begin(), log.end(), "ERROR: No stack of item 80 in the bag."), log.end());
    // The failed use corrects the button and keeps the menu open. The screen must not wait,
    // because no request was sent that could be answered.
    EXPECT_FALSE(Button(2).Enabled());
    EXPECT_EQ(Top(), gui_->menu_radial_hotkeys);
    EXPECT_EQ(screen().item_use_pending, 0u);
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(HotkeysRadialTest, TheNextKeyTurnsThePageAndEveryShowStartsOnTheFirst) {
    SetSkillRecords({{3, SkillUsageTypes::ActiveFoe, 0, 33}, {4, SkillUsageTypes::ActiveFoe, 0, 34}});
    Hotkeys()[0] = {HotkeyKind::Skill, 3};
    // A page holds five hotkeys, so index 5 is the first on page 1: 5 / 5 = 1, remainder 0.
    Hotkeys()[5] = {HotkeyKind::Skill, 4};
    Open();
    EXPECT_EQ(Button(0).icon_frame.Picture(), icons_.GetIcon(33));
    Press(lumora::RightSoft);
    EXPECT_EQ(hotkeys().page, 1);
    EXPECT_EQ(Button(0).icon_frame.Picture(), icons_.GetIcon(34));
    EXPECT_EQ(Top(), gui_->menu_radial_hotkeys);
    // There are two pages, so the second press wraps around to page 0.
    Press(lumora::RightSoft);
    EXPECT_EQ(hotkeys().page, 0);
    // The menu is now closed while it shows page 1, so the 0 after opening must come from a reset
    // and not from where it was left.
    Press(lumora::RightSoft);
    Press(lumora::LeftSoft);
    Open();
    EXPECT_EQ(hotkeys().page, 0);
    EXPECT_EQ(Button(0).icon_frame.Picture(), icons_.GetIcon(33));
}

TEST_F(HotkeysRadialTest, AHiddenMenuIgnoresTheCooldownsAndAvailability) {
    const ItemData* tonic = AddItem(80, 13);
    Hotkeys()[0] = {HotkeyKind::Item, 80};
    PutInBag(20, tonic, 1);
    Open();
    Press(lumora::LeftSoft);
    play_.SetItemCooldown(5);
    local_->SetEnergy(0);
    // The changes came while the menu was closed, so its widgets must still hold the old state.
    EXPECT_EQ(Number(Button(0)), u"");
    // The button's own bit is read because Enabled() may also be false for a hidden menu, whose
    // widgets are disabled as a whole.
    EXPECT_EQ(Button(0).flags & WidgetFlags::Disabled, 0);
    Open();
    // Opening must catch up with what was ignored, so the slots are filled from the current state
    // and not from the last one shown.
    EXPECT_EQ(Number(Button(0)), u"5");
    EXPECT_FALSE(Button(0).Enabled());
}

}  // namespace
}  // namespace game_test
