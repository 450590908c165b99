// MenuTargets: the rows of the cursor's target list, the focused target in the game screen's panel, the
// choice by taps and Fire, and rows taken out as their objects leave the world.
#include "sources/GameGui/MenuTargets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/Actors/SolidMonster.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/TargetBlock.h"
#include "tests/sources/GameGui/gui_probe.h"
#include "tests/sources/cursor_world_fixture.h"

namespace game_test {
namespace {

using lumora::i16;
using lumora::Point;
using lumora::u8;

// Runs a table of named cases through one parameterized test, each case a function that gets the
// fixture. A case puts monsters and corpses into the world, fills the cursor's target list and
// shows the window, which makes one row per entry. Keys, taps or objects leaving the world then
// change the rows, and the case checks rows, focus and sent packets. The game screen's panel
// follows the focus in the GUI's update, so a case calls Step before it reads Panel. Widgets
// handed over for deletion go after each event or step, not during it.
class TargetsWindowTest;

// The case's body is a plain function pointer, so its lambda can capture nothing and reaches the
// world only through t. The name becomes part of the test's name.
struct TargetsCase {
    const char* name;
    void (*run)(TargetsWindowTest& t);
};

// The helpers are public because the case lambdas are not members of the fixture, yet call them on
// t.
class TargetsWindowTest : public CursorWorldTest, public testing::WithParamInterface<TargetsCase> {
public:
    void SetUp() override {
        CursorWorldTest::SetUp();
        play_.g_data = &data_;  // the session's calls into the GUI
        // The choices are judged by the packets they send, so the session needs a connection
        // before a case runs.
        Connect();
    }
    void TearDown() override {
        // The GUI may be absent if the base SetUp stopped early, and TearDown runs even then.
        if (gui_)
            gui_->CloseAll();
        // Closing windows can queue widgets for deletion; they go now, while the world they belong
        // to still exists.
        Widget::DeleteQueued();
        // From here on the session has no way into the GUI while the base takes the world down.
        play_.g_data = nullptr;
        CursorWorldTest::TearDown();
    }

    SolidMonster* Monster(lumora::i32 id, Point cell, const char16_t* name) {
        auto* monster = new SolidMonster;
        monster->Init(&data_);
        monster->actor_id = id;
        monster->attitude = 0;
        monster->SetName(lumora::WString(name));
        monster->SetCellPosition(cell);
        // The monster enters the world last, with its id, name and cell already set. The returned
        // pointer is for comparing only: the fixture never deletes it, and the cases stop using it
        // once its monster is removed.
        play_.AddActor(monster);
        return monster;
    }
    // The window over the game screen for these entries of the cursor's list.
    void Open(std::initializer_list<CursorTarget> entries) {
        // The list is replaced before the window is shown, because the rows are made from it on
        // showing; entries keep their order, so entry i becomes row i.
        cursor().targets.clear();
        for (const CursorTarget& entry : entries)
            cursor().targets.push_back(entry);
        screen().ShowForm(gui_->menu_targets);
        ASSERT_TRUE(window().Visible());
    }
    // One game loop step of the GUI: the update, then the widgets handed to DeleteLater go.
    void Step() {
        gui_->Update();
        Widget::DeleteQueued();
    }
    void Input(lumora::InputEvent event) {
        // An event can make a row close the window it belongs to. Deleting the queued widgets only
        // after HandleEvent returns keeps that row alive until its own handler has finished.
        gui_->HandleEvent(event);
        Widget::DeleteQueued();
    }
    void TapRow(size_t index) {
        const TargetBlock& row = *window().targets_blocks[static_cast<lumora::u32>(index)];
        // The point 20 right and 8 down of the row's corner lies halfway down a 17-pixel row.
        // Pressing and releasing at the same point makes it a tap and not a drag.
        Input(
            Event(lumora::PenDown, static_cast<i16>(row.screen_x + 20), static_cast<i16>(row.screen_y + 8)));
        Input(Event(lumora::PenUp, static_cast<i16>(row.screen_x + 20), static_cast<i16>(row.screen_y + 8)));
    }
    MenuTargets& window() { return *gui_->menu_targets; }
    std::u16string GuiText(int id) { return GuiString(&data_, id).c_str(); }
    size_t Rows() { return window().targets_blocks.size(); }
    std::u16string Name(size_t index) {
        return window().targets_blocks[static_cast<lumora::u32>(index)]->lb_name.text.c_str();
    }
    const BaseObject* Object(size_t index) {
        return window().targets_blocks[static_cast<lumora::u32>(index)]->entry.object;
    }
    // The row that has the focus, -1 for none.
    int FocusedRow() {
        // Goes by the rows' own focus, not by the window's focused_slot_index, so a case can check
        // the two separately.
        for (size_t i = 0; i < Rows(); ++i) {
            if (window().targets_blocks[static_cast<lumora::u32>(i)]->IsFocused())
                return static_cast<int>(i);
        }
        return -1;
    }
    // Null when the focused target is no actor, such as a corpse or a location exit.
    const BaseActor* Panel() { return screen().target_info.actor; }
    lumora::Picture* Picture(GuiPictureId id) { return graphics_->pictures[id]; }
    // The type byte of the next client packet of that size.
    int SentType(size_t size) {
        const std::string bytes = Received(size);
        // Byte 0 is the size and byte 1 the type. The cast keeps types above 127 positive, so that
        // -1 can only mean that the expected number of bytes did not arrive.
        return bytes.size() == size ? static_cast<u8>(bytes[1]) : -1;
    }
    // An information box over the window, which disables it, and the box closed again.
    void Cover() {
        gui_->ShowError(0, 1);
        ASSERT_FALSE(window().Enabled());
    }
    void Uncover() {
        gui_->menu_error->Close();
        ASSERT_TRUE(window().Enabled());
    }
    void Hide(lumora::u16 id) {
        // Size 6, type 43, then the id low byte first: 300 = 0x12C gives 2C 01.
        const u8 packet[6] = {6, 43, static_cast<u8>(id), static_cast<u8>(id >> 8), 1, 0};
        ASSERT_EQ(play_.OnUpdateActorVisibility(packet), 1);
    }
};

TEST_P(TargetsWindowTest, Case) {
    // A failed ASSERT inside a case returns from its lambda only, so the check below still runs.
    GetParam().run(*this);
    EXPECT_FALSE(system_.IsQuitRequested());
}

// Packet types as SentType returns them: the move packet has 12 bytes, the loot packet 10.
constexpr int kClpMove = 9;
constexpr int kClpLoot = 19;

const TargetsCase kCases[] = {
    {"two_targets_first_focused_its_monster_in_the_panel",
     [](TargetsWindowTest& t) {
         SolidMonster* wolf = t.Monster(300, {11, 10}, u"Wolf");
         TestCorpse* corpse = t.AddCorpse(900, {11, 10}, CursorWorldTest::kHeroId);
         corpse->name = u"Wolf corpse";
         t.Open({{wolf, CursorActions::Attack}, {corpse, CursorActions::Loot}});
         ASSERT_EQ(t.Rows(), 2u);
         EXPECT_EQ(t.FocusedRow(), 0);
         EXPECT_EQ(t.window().focused_slot_index, 0);
         EXPECT_EQ(t.Name(0), u"Wolf");
         EXPECT_EQ(t.Name(1), u"Wolf corpse");
         const TargetBlock& first = *t.window().targets_blocks[0];
         const TargetBlock& second = *t.window().targets_blocks[1];
         // Row ids start at 4 and follow the row's index, so row 1 has id 5.
         EXPECT_EQ(first.id, 4);
         EXPECT_EQ(second.id, 5);
         EXPECT_EQ(first.fr_icon.Picture(), t.Picture(GPI_ICON_TARGET_ATTACK));
         EXPECT_EQ(second.fr_icon.Picture(), t.Picture(GPI_ICON_TARGET_CORPSE));
         // 17-pixel rows left of the slider's track; the icon border (16 x 16) one border height in
         EXPECT_EQ(std::vector<i16>({second.x, second.y, second.width, second.height}),
                   std::vector<i16>({0, 17, 150 - 16, 17}));
         // The icon starts one border width in, at 16, and the name three in, at 48.
         EXPECT_EQ(std::vector<i16>({first.fr_icon.x, first.fr_icon.y, first.lb_name.x}),
                   std::vector<i16>({16, 0, 48}));
         // Two rows take 34 pixels, less than the view's height, so the slider has no steps.
         EXPECT_EQ(t.window().sl_scroll.max_value, 0);
         t.Step();
         EXPECT_EQ(t.Panel(), wolf);
     }},
    {"a_corpse_row_clears_the_panel",
     [](TargetsWindowTest& t) {
         SolidMonster* wolf = t.Monster(300, {11, 10}, u"Wolf");
         TestCorpse* corpse = t.AddCorpse(900, {11, 10}, CursorWorldTest::kHeroId);
         t.Open({{wolf, CursorActions::Attack}, {corpse, CursorActions::Loot}});
         t.Step();
         ASSERT_EQ(t.Panel(), wolf);
         // Moving the focus alone does not touch the panel; the Step after it does.
         t.Input(Key(lumora::Down));
         EXPECT_EQ(t.FocusedRow(), 1);
         t.Step();
         EXPECT_EQ(t.Panel(), nullptr);
         t.Input(Key(lumora::Up));
         t.Step();
         EXPECT_EQ(t.Panel(), wolf);
     }},
    {"a_tap_focuses_a_second_tap_chooses",
     [](TargetsWindowTest& t) {
         SolidMonster* wolf = t.Monster(300, {11, 10}, u"Wolf");
         TestCorpse* corpse = t.AddCorpse(900, {11, 10}, CursorWorldTest::kHeroId);
         t.Open({{wolf, CursorActions::Attack}, {corpse, CursorActions::Loot}});
         // Row 0 has the focus on opening, so this tap only moves it. Tapping the row that already
         // has the focus is the choice.
         t.TapRow(1);
         EXPECT_EQ(t.FocusedRow(), 1);
         EXPECT_TRUE(t.window().Visible());
         t.TapRow(1);  // the row's own Click closes the window and deletes the rows
         EXPECT_FALSE(t.window().Visible());
         EXPECT_EQ(t.Rows(), 0u);
         EXPECT_EQ(t.window().focused_slot_index, -1);
         EXPECT_EQ(t.SentType(10), kClpLoot);
     }},
    {"fire_chooses_the_focused_row",
     [](TargetsWindowTest& t) {
         SolidMonster* wolf = t.Monster(300, {11, 10}, u"Wolf");
         TestCorpse* corpse = t.AddCorpse(900, {11, 10}, CursorWorldTest::kHeroId);
         t.Open({{wolf, CursorActions::Attack}, {corpse, CursorActions::Loot}});
         t.Input(Key(lumora::Fire));
         EXPECT_FALSE(t.window().Visible());
         // Attacking the wolf starts with a move packet to the server.
         EXPECT_EQ(t.SentType(12), kClpMove);
     }},
    {"the_focused_target_removed_gives_the_focus_to_the_row_in_its_place",
     [](TargetsWindowTest& t) {
         SolidMonster* a = t.Monster(300, {11, 10}, u"A");
         SolidMonster* b = t.Monster(301, {11, 10}, u"B");
         TestCorpse* corpse = t.AddCorpse(900, {11, 10}, CursorWorldTest::kHeroId);
         t.Open({{a, CursorActions::Attack}, {b, CursorActions::Attack}, {corpse, CursorActions::Loot}});
         t.Input(Key(lumora::Down));
         t.Step();
         ASSERT_EQ(t.Panel(), b);
         // The focus was on index 1 of three. The corpse moves up from index 2 into that place,
         // gets the focus there, and its id goes from 6 to 5.
         t.play_.RemoveActor(301, false);
         ASSERT_EQ(t.Rows(), 2u);
         EXPECT_EQ(t.FocusedRow(), 1);
         EXPECT_EQ(t.Object(1), corpse);
         EXPECT_EQ(t.window().targets_blocks[1]->id, 5);
         t.Step();
         EXPECT_EQ(t.Panel(), nullptr);
         // a row before the focused one: the focus stays on the corpse
         t.play_.RemoveActor(300, false);
         ASSERT_EQ(t.Rows(), 1u);
         EXPECT_EQ(t.FocusedRow(), 0);
         EXPECT_EQ(t.window().targets_blocks[0]->id, 4);
         t.Step();
         // The corpse is the last row: without rows the window closes by itself. The Step after it
         // runs one update with nothing left to show.
         t.play_.RemoveCorpse(corpse);
         EXPECT_FALSE(t.window().Visible());
         t.Step();
     }},
    {"the_last_row_focused_and_removed_moves_the_focus_back",
     [](TargetsWindowTest& t) {
         SolidMonster* a = t.Monster(300, {11, 10}, u"A");
         SolidMonster* b = t.Monster(301, {11, 10}, u"B");
         t.Open({{a, CursorActions::Attack}, {b, CursorActions::Attack}});
         t.Input(Key(lumora::Down));
         // Index 1 no longer exists with one row left, so the focus falls back to index 0.
         t.play_.RemoveActor(301, false);
         ASSERT_EQ(t.Rows(), 1u);
         EXPECT_EQ(t.FocusedRow(), 0);
         t.Step();
         EXPECT_EQ(t.Panel(), a);
     }},
    {"the_focused_last_row_removed_under_another_window",
     [](TargetsWindowTest& t) {
         SolidMonster* a = t.Monster(300, {11, 10}, u"A");
         SolidMonster* b = t.Monster(301, {11, 10}, u"B");
         t.Open({{a, CursorActions::Attack}, {b, CursorActions::Attack}});
         t.Input(Key(lumora::Down));
         t.window().SetEnabled(false);  // as while a message box is shown over it
         t.play_.RemoveActor(301, false);
         ASSERT_EQ(t.Rows(), 1u);
         // The panel must move to the remaining monster even while the window is disabled; the
         // row's focus is checked only after the window is enabled again.
         t.Step();
         EXPECT_EQ(t.Panel(), a);
         t.window().SetEnabled(true);
         EXPECT_EQ(t.FocusedRow(), 0);
     }},
    {"a_row_before_the_focused_one_leaves_under_a_message_box",
     [](TargetsWindowTest& t) {
         SolidMonster* a = t.Monster(300, {11, 10}, u"A");
         SolidMonster* b = t.Monster(301, {11, 10}, u"B");
         SolidMonster* c = t.Monster(302, {11, 10}, u"C");
         SolidMonster* d = t.Monster(303, {11, 10}, u"D");
         t.Open({{a, CursorActions::Attack},
                 {b, CursorActions::Attack},
                 {c, CursorActions::Attack},
                 {d, CursorActions::Attack}});
         t.Input(Key(lumora::Down));
         t.Input(Key(lumora::Down));
         ASSERT_EQ(t.FocusedRow(), 2);
         t.Cover();
         // C is focused at index 2 when A leaves, so the remembered index has to drop to 1. Left
         // at 2 it would point at D, and both the panel and the focus returning on Uncover would
         // be wrong.
         t.play_.RemoveActor(300, false);
         t.Step();
         EXPECT_EQ(t.Panel(), c);
         t.Uncover();
         ASSERT_EQ(t.Rows(), 3u);
         EXPECT_EQ(t.FocusedRow(), 1);
         EXPECT_EQ(t.Object(1), c);
         t.Step();
         EXPECT_EQ(t.Panel(), c);
     }},
    {"the_focused_monster_made_invisible_goes",
     [](TargetsWindowTest& t) {
         SolidMonster* a = t.Monster(300, {11, 10}, u"A");
         SolidMonster* b = t.Monster(301, {11, 10}, u"B");
         t.Open({{a, CursorActions::Attack}, {b, CursorActions::Attack}});
         t.Step();
         // Here the monster is hidden by a server packet and not removed by a call, but its row
         // has to go just the same.
         t.Hide(300);
         ASSERT_EQ(t.Rows(), 1u);
         EXPECT_EQ(t.Object(0), b);
         EXPECT_EQ(t.FocusedRow(), 0);
         t.Step();
         EXPECT_EQ(t.Panel(), b);
         t.Hide(301);
         EXPECT_FALSE(t.window().Visible());
     }},
    {"a_location_exit_row",
     [](TargetsWindowTest& t) {
         SolidMonster* wolf = t.Monster(300, {11, 10}, u"Wolf");
         // The exit marker belongs to the cursor and is not an actor: its row takes its name from
         // a GUI string and leaves the panel empty.
         t.Open({{&t.cursor().exit_marker, CursorActions::ExitRight}, {wolf, CursorActions::Attack}});
         EXPECT_EQ(t.Name(0), t.GuiText(83));
         // Without this check the comparison above would also pass if both texts were empty.
         EXPECT_FALSE(t.Name(0).empty());
         EXPECT_EQ(t.window().targets_blocks[0]->fr_icon.Picture(), t.Picture(GPI_ICON_TARGET_LOC_EXIT));
         t.Step();
         EXPECT_EQ(t.Panel(), nullptr);
         t.Input(Key(lumora::Down));
         t.Step();
         EXPECT_EQ(t.Panel(), wolf);
     }},
    {"more_rows_than_fit_scroll_by_whole_rows",
     [](TargetsWindowTest& t) {
         std::vector<SolidMonster*> monsters;
         for (int i = 0; i < 8; ++i)
             monsters.push_back(t.Monster(300 + i, {11, 10}, u"M"));
         // Filled by hand, since Open takes an initializer list, which cannot be made from a
         // vector built in a loop.
         t.cursor().targets.clear();
         for (SolidMonster* monster : monsters)
             t.cursor().targets.push_back(CursorTarget{monster, CursorActions::Attack});
         t.screen().ShowForm(&t.window());
         // 8 rows of 17 in a view of 106: 30 pixels beyond it, two steps
         EXPECT_EQ(t.window().scroll_range, 30);
         EXPECT_EQ(t.window().sl_scroll.max_value, 2);
         // The slider counts down: its maximum is the top of the list and 0 the end.
         EXPECT_EQ(t.window().sl_scroll.value, 2);
         EXPECT_EQ(t.window().w_rows.y, 0);
         for (int i = 0; i < 7; ++i)
             t.Input(Key(lumora::Down));
         EXPECT_EQ(t.FocusedRow(), 7);
         EXPECT_EQ(t.window().sl_scroll.value, 0);
         // Two whole rows, 2 x 17 = 34, slightly more than the 30 pixels of overflow. Row 7 then
         // ends at 136 - 34 = 102, inside the view of 106.
         EXPECT_EQ(t.window().w_rows.y, -34);
     }},
};

// The case's name is used as the test's suffix, so a new case needs a unique name of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TargetsWindowTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
