// MenuGame: scripted input on a test world (taps, direction keys, Fire on a dead or dying hero), the
// server's formatted questions, the soft keys and modes, the selected icon's slide and the notice marks.
#include "sources/GameGui/MenuGame.h"

#include <gtest/gtest.h>

#include <string>

#include "sources/GameGui/MenuRadial_Main1.h"
#include "sources/Network/ServerPacketTypes.h"
#include "tests/sources/GameGui/radial_world_fixture.h"

namespace game_test {
namespace {

using lumora::i16;
using lumora::u16;
using lumora::u32;

// The first byte is the packet's own length, here 2, just as the longer answers below start with
// 8.
const std::string kCancelAction("\x02\x0A", 2);

class MenuGameTest : public RadialWorldTest {
protected:
    // Taps at a screen pixel and requires the screen to mark the event as handled, so each tap in
    // these tests also checks that nothing let it fall through.
    void Pen(i16 x, i16 y) {
        lumora::InputEvent event = Event(lumora::PenDown, x, y);
        gui_->HandleEvent(event);
        EXPECT_EQ(event.handled, 1u);
    }
    void Release(lumora::i32 key) {
        lumora::InputEvent event = Event(lumora::KeyUp, static_cast<i16>(key));
        gui_->HandleEvent(event);
    }
    // The four direction flags as "LRUD" letters of the held ones.
    std::string Held() {
        // The letters are added in a fixed order, so comparing the whole string also proves that
        // the flags not named are clear. Left and up together would read "LU".
        std::string held;
        if (screen().key_left)
            held += 'L';
        if (screen().key_right)
            held += 'R';
        if (screen().key_up)
            held += 'U';
        if (screen().key_down)
            held += 'D';
        return held;
    }
};

TEST_F(MenuGameTest, ATapMovesTheCursorToTheCellUnderItAndActsInThatStepOnly) {
    // With the camera at (100, 20) a tap at (50, 30) hits world pixel (150, 50), which lies in
    // cell (6, 2) when cells are 24 pixels wide.
    play_.camera.x = 100;
    play_.camera.y = 20;
    // Set by hand so that the tap has a held direction to drop; the empty Held() below shows that
    // it did.
    screen().key_down = 1;
    Pen(50, 30);
    EXPECT_EQ(cursor().CellPosition(), (lumora::Point{6, 2}));
    EXPECT_EQ(screen().tap_pending, 1u);
    EXPECT_EQ(Held(), "");
    // A direction key in the same step takes the tap back.
    Press(lumora::Right);
    EXPECT_EQ(screen().tap_pending, 0u);
    EXPECT_EQ(Held(), "R");
    // Beyond the location the cell is clamped.
    play_.camera.x = 672 - 320;
    Pen(319, 30);
    EXPECT_EQ(cursor().CellPosition(), (lumora::Point{27, 2}));
}

// The second press replaces the first instead of adding to it. Releasing Left afterwards must not
// clear Up, since Left no longer owns the held direction.
TEST_F(MenuGameTest, OneDirectionIsHeldAtATimeAndOnlyItsReleaseLetsItGo) {
    Press(lumora::Left);
    Press(lumora::Up);
    EXPECT_EQ(Held(), "U");
    Release(lumora::Left);
    EXPECT_EQ(Held(), "U");
    Release(lumora::Up);
    EXPECT_EQ(Held(), "");
}

TEST_F(MenuGameTest, FireOrATapOfADeadHeroAsksToCancelADyingOneSendsNothing) {
    // The value 1 means dying and 0 means dead. Fire and a tap ask for the cancel only at 0.
    local_->alive = 1;  // dying: its death animation still plays
    Press(lumora::Fire);
    Pen(30, 30);
    local_->alive = 0;
    Press(lumora::Fire);
    EXPECT_EQ(Received(2), kCancelAction);
    Pen(30, 30);
    EXPECT_EQ(Received(2), kCancelAction);
    // The request does not swallow the tap: it is still recorded for this step.
    EXPECT_EQ(screen().tap_pending, 1u);
}

TEST_F(MenuGameTest, FormattedQuestionsZeroToFourAreAnsweredOkOneCancelZero) {
    // Question 5 lies outside the answered range. If it sent an answer, that would be read first
    // and the OK of question 0 would turn up where the cancel of question 4 is expected.
    screen().OnConfirm(5, 0);
    screen().OnConfirm(0, 0);
    // Length 8, type 0x16, two zero bytes, then the answer as a little-endian 32-bit number.
    // Button 0 is OK and sends 1, button 1 is cancel and sends 0, so the two run opposite ways.
    EXPECT_EQ(Received(8), std::string("\x08\x16\x00\x00\x01\x00\x00\x00", 8));
    screen().OnConfirm(4, 1);
    EXPECT_EQ(Received(8), std::string("\x08\x16\x00\x00\x00\x00\x00\x00", 8));
    // A button other than 0 or 1 is a programming error and ends in an assertion.
    screen().OnConfirm(2, 7);
    EXPECT_TRUE(Asserted("false"));
}

TEST_F(MenuGameTest, InviteModesShowOnlyTheCancelKeyAndEveryShowingEndsThem) {
    MenuGame& game = screen();
    EXPECT_EQ(game.left_soft_key.icon, graphics_->pictures[GPI_ICON_HOTKEYS]);
    EXPECT_EQ(game.right_soft_key.icon, graphics_->pictures[GPI_ICON_MENU]);
    game.SetMode(MenuGame::GroupInvite);
    EXPECT_EQ(game.left_soft_key.icon, graphics_->pictures[GPI_ICON_CANCEL]);
    EXPECT_FALSE(game.right_soft_key.Visible());
    Press(lumora::LeftSoft);
    EXPECT_EQ(game.Mode(), MenuGame::Normal);
    EXPECT_TRUE(game.right_soft_key.Visible());
    EXPECT_EQ(game.left_soft_key.icon, graphics_->pictures[GPI_ICON_HOTKEYS]);
    EXPECT_EQ(Top(), &game);  // cancelling the mode opens nothing
    // The second way out of an invite mode: showing the game screen again resets it without a key
    // press.
    game.SetMode(MenuGame::TradeInvite);
    gui_->ShowGameScreen();
    EXPECT_EQ(game.Mode(), MenuGame::Normal);
    EXPECT_TRUE(game.right_soft_key.Visible());
}

TEST_F(MenuGameTest, ARadialMenuOnTopDisablesTheScreenAndLetsTheKeysGo) {
    Press(lumora::Up);
    Pen(30, 30);
    // The tap just before has cleared the direction, so the flag is set again by hand. That leaves
    // both a direction and a tap for the radial menu to drop.
    screen().key_up = 1;
    Press(lumora::RightSoft);
    EXPECT_EQ(Top(), gui_->menu_radial_main1);
    EXPECT_FALSE(screen().Enabled());
    EXPECT_EQ(Held(), "");
    EXPECT_EQ(screen().tap_pending, 0u);
}

// The two pending states block the key independently: each is tried with the other one clear, and
// the hotkeys open only once both are gone.
TEST_F(MenuGameTest, TheHotkeysKeyWaitsWhileASkillOrAnItemUseIsPending) {
    play_.skills_manager.pending = 1;
    Press(lumora::LeftSoft);
    EXPECT_EQ(Top(), &screen());
    play_.skills_manager.pending = 0;
    screen().SetItemUsePending(1);
    Press(lumora::LeftSoft);
    EXPECT_EQ(Top(), &screen());
    screen().OnItemUsed();
    Press(lumora::LeftSoft);
    EXPECT_EQ(Top(), gui_->menu_radial_hotkeys);
}

TEST_F(MenuGameTest, TheSelectedIconSlidesInOnePixelAStepGreysWhileWaitingAndSlidesOut) {
    SetSkillRecords({{3, SkillUsageTypes::ActiveFoe, 10, 33}});
    MenuGame& game = screen();
    IconSlot& slot = game.selected_icon;
    const i16 h = slot.height;
    ASSERT_GT(h, 0);
    // At offset 0 the slot's top is at the screen's lower edge, so none of it shows.
    EXPECT_EQ(slot.y, game.height);
    game.ShowSelectedSkill(skills_table_.Find(3));
    EXPECT_EQ(slot.icon_frame.Picture(), icons_.GetIcon(33));
    // Two steps more than the slot's height, to show that the offset stops at h instead of running
    // on.
    for (i16 step = 1; step <= h + 2; ++step) {
        gui_->Update();
        EXPECT_EQ(game.icon_offset, std::min(step, h));
    }
    EXPECT_EQ(slot.y, game.height - h);
    EXPECT_EQ(slot.x, (game.width - slot.width) / 2);
    // Hiding only disables the slot and leaves it in place. Clearing enables it again and starts
    // the slide back, one pixel on the next update.
    game.HideSelectedSkill();
    EXPECT_FALSE(slot.Enabled());
    game.ClearSelectedIcon();
    EXPECT_TRUE(slot.Enabled());
    gui_->Update();
    EXPECT_EQ(game.icon_offset, h - 1);
    // A record without an icon is an assertion; the slot keeps what it showed.
    SkillData no_icon;
    no_icon.icon_id = 999;
    game.ShowSelectedSkill(&no_icon);
    EXPECT_TRUE(Asserted("st_icon"));
    EXPECT_EQ(game.icon_shown, 0u);
}

TEST_F(MenuGameTest, TheArenaMarkFollowsTheServersCommandsAboveTheLootMark) {
    MenuGame& game = screen();
    const u16 size = kServerPacketSizes[SVP_COMMAND];
    // The layout is length, packet type, command and a zero byte. Command 8 turns the arena mark
    // on and command 9 turns it off.
    const lumora::u8 joined[4] = {static_cast<lumora::u8>(size), SVP_COMMAND, 8, 0};
    const lumora::u8 left[4] = {static_cast<lumora::u8>(size), SVP_COMMAND, 9, 0};
    EXPECT_FALSE(game.fr_arena_queue_mark.Visible());
    play_.g_data = &data_;  // for the handler only: the fixture's session is wired by hand
    EXPECT_EQ(play_.OnCommand(joined), 1);
    EXPECT_TRUE(game.fr_arena_queue_mark.Visible());
    EXPECT_EQ(local_->arena_mark, 1);
    EXPECT_EQ(game.fr_arena_queue_mark.x, game.width - game.fr_arena_queue_mark.width - 3);
    EXPECT_EQ(game.fr_group_loot_mark.y, game.right_soft_key.y - game.fr_group_loot_mark.height - 3);
    // The marks stack upwards from the right soft key with gaps of 3 pixels. The arena mark keeps
    // its place above the loot mark even while that one is hidden.
    EXPECT_EQ(game.fr_arena_queue_mark.y, game.fr_group_loot_mark.y - game.fr_arena_queue_mark.height - 3);
    EXPECT_EQ(play_.OnCommand(left), 1);
    play_.g_data = nullptr;
    EXPECT_FALSE(game.fr_arena_queue_mark.Visible());
    // The session keeps no party loot yet: nothing waits for a decision.
    EXPECT_FALSE(game.fr_group_loot_mark.Visible());
}

TEST_F(MenuGameTest, WithoutATargetThePanelShowsTheCursorsHeroOrMonster) {
    BaseActor* wolf = AddActor(30, {12, 10}, 0);
    EXPECT_EQ(play_.cursor.Target(), nullptr);
    // With nothing under the cursor the panel falls back on the local player's own target, and
    // empties when that is cleared too.
    local_->SetTarget(wolf);
    screen().UpdateTargetPanel();
    EXPECT_EQ(screen().target_info.actor, wolf);
    local_->SetTarget(nullptr);
    screen().UpdateTargetPanel();
    EXPECT_EQ(screen().target_info.actor, nullptr);
}

}  // namespace
}  // namespace game_test
