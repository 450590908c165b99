// MenuIgnoreList and MenuHeroIgnore: the rows following the session's ignore list, choosing in both modes,
// the scroll range of a long list, and the name sent to ignore a hero (against bytes laid out by hand).
#include "sources/GameGui/MenuIgnoreList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/GameGui/IgnoreMemberBlock.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuHeroIgnore.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/Network/NetClient.h"
#include "tests/sources/GameGui/gui_probe.h"
#include "tests/sources/cursor_world_fixture.h"

namespace game_test {
namespace {

using lumora::u16;
using lumora::u8;

// Declared early because the two types need each other: IgnoreCase holds a function taking the
// fixture, and the fixture derives from WithParamInterface of IgnoreCase.
class IgnoreWindowsTest;

// One table row. The function gets the running fixture by reference, so the helpers it calls have
// to be public there.
struct IgnoreCase {
    const char* name;
    void (*run)(IgnoreWindowsTest& t);
};

// Takes ints so that values above 127, such as 0xD0, need no cast at the call. Zero bytes are
// appended like the others, so the result can be compared with a whole packet.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

// The fixture behind the table. A case fills the ignore list with Add, opens the window with
// ShowList or the root form, drives it with Input and TapRow, and then compares the rows, the
// session's records and the bytes received at the other end.
class IgnoreWindowsTest : public CursorWorldTest, public testing::WithParamInterface<IgnoreCase> {
public:
    void SetUp() override {
        CursorWorldTest::SetUp();
        // The cases call the manager directly, so it is given the test's data before the first
        // Add.
        play_.ignore_manager.g_data = &data_;
        Connect();
    }
    void TearDown() override {
        // TearDown also runs after a fatal failure in SetUp, when there may be no gui yet. Closing
        // comes first, then the queued widgets are deleted, and the world they belong to goes
        // last.
        if (gui_)
            gui_->CloseAll();
        Widget::DeleteQueued();
        CursorWorldTest::TearDown();
    }

    // SVP_IGNORE_ADD: u16 hero id at 2, ten bytes of UTF-8 name at 4.
    void Add(u16 hero_id, const std::string& name) {
        // The bytes not named here start as zero, so a short name is padded with zeros. The id
        // goes low byte first: 0x0142 becomes 0x42, 0x01.
        u8 packet[14] = {14, 70, static_cast<u8>(hero_id), static_cast<u8>(hero_id >> 8)};
        // Stops after ten bytes, the last at index 13, which is the end of the packet. A longer
        // name is cut.
        for (size_t i = 0; i < name.size() && i < 10; ++i)
            packet[4 + i] = static_cast<u8>(name[i]);
        play_.ignore_manager.Add(packet);
    }
    // Mode 1 removes the chosen hero, mode 0 lets the player look. A failed ASSERT here leaves
    // this helper but not the case that called it.
    void ShowList(lumora::u32 mode) {
        gui_->ShowIgnoreList(mode);
        ASSERT_TRUE(list().Visible());
    }
    // A click can close the window and drop its rows while the event is still being handled. The
    // deletion queue is emptied after the handler returns, so the case then sees the settled list.
    void Input(lumora::InputEvent event) {
        gui_->HandleEvent(event);
        Widget::DeleteQueued();
    }
    // Taps 20 right and 8 down from the row's corner, inside its height of 20. The coordinates are
    // copied before the pen goes down, so the row is not read again once the events may have
    // removed it.
    void TapRow(size_t index) {
        const IgnoreMemberBlock& row = *list().members_blocks[static_cast<lumora::u32>(index)];
        const auto x = static_cast<lumora::i16>(row.screen_x + 20);
        const auto y = static_cast<lumora::i16>(row.screen_y + 8);
        Input(Event(lumora::PenDown, x, y));
        Input(Event(lumora::PenUp, x, y));
    }
    // Asks the row widgets themselves rather than focused_index, so a case can check that the two
    // agree. Gives -1 when no row has the focus.
    int FocusedRow() {
        for (size_t i = 0; i < Rows(); ++i) {
            if (list().members_blocks[static_cast<lumora::u32>(i)]->IsFocused())
                return static_cast<int>(i);
        }
        return -1;
    }
    std::u16string Name(size_t index) {
        return list().members_blocks[static_cast<lumora::u32>(index)]->lb_name.text.c_str();
    }
    std::u16string Title() { return list().lb_title.text.c_str(); }
    std::u16string GuiText(int id) { return GuiString(&data_, id).c_str(); }
    size_t Rows() { return list().members_blocks.size(); }
    MenuIgnoreList& list() { return *gui_->menu_ignore_list; }
    GameGui& gui() { return *gui_; }
    MenuHeroIgnore& add_window() { return *gui_->menu_hero_ignore; }
    // rfind with position 0 matches at the start of a line and nowhere else, so this is a prefix
    // test.
    bool Logs(const std::string& prefix) {
        for (const std::string& line : Logged()) {
            if (line.rfind(prefix, 0) == 0)
                return true;
        }
        return false;
    }
};

TEST_P(IgnoreWindowsTest, Case) {
    GetParam().run(*this);
    // A failed assertion in the game code asks the system to quit, so this check catches one that
    // the case itself did not look for.
    EXPECT_FALSE(system_.IsQuitRequested());
}

// Lambdas without captures convert to the plain function pointer. The names become test names, so
// they must be unique and made of letters, digits and underscores.
const IgnoreCase kCases[] = {
    {"remove_mode_on_the_only_row",
     [](IgnoreWindowsTest& t) {
         t.Add(0x0142, "Bram");
         t.ShowList(1);
         EXPECT_EQ(t.Title(), t.GuiText(138));
         ASSERT_EQ(t.Rows(), 1u);
         EXPECT_EQ(t.Name(0), u"Bram");
         EXPECT_EQ(t.FocusedRow(), 0);
         t.Input(Key(lumora::Fire));  // the row's own Click removes it and closes the window
         // The two bytes of the id differ, which makes a swapped byte order visible.
         EXPECT_EQ(t.Received(4), Bytes({4, 36, 0x42, 0x01}));
         // The record is gone although the case has fed no removal from the server.
         EXPECT_TRUE(t.play_.ignore_manager.records.empty());
         EXPECT_EQ(t.Rows(), 0u);
         EXPECT_FALSE(t.list().Visible());
         EXPECT_EQ(t.list().focused_index, -1);
     }},
    {"remove_mode_keeps_the_other_rows",
     [](IgnoreWindowsTest& t) {
         t.Add(1, "Ann");
         t.Add(2, "Bo");
         t.ShowList(1);
         // The first tap moves the focus from row 0 to row 1; the second, on the focused row,
         // chooses it.
         t.TapRow(1);
         t.TapRow(1);
         EXPECT_EQ(t.Received(4), Bytes({4, 36, 2, 0}));
         ASSERT_EQ(t.play_.ignore_manager.records.size(), 1u);
         EXPECT_EQ(t.play_.ignore_manager.records[0].hero_id, 1);
         EXPECT_FALSE(t.list().Visible());
     }},
    {"view_mode_taps_only_focus",
     [](IgnoreWindowsTest& t) {
         t.Add(1, "Ann");
         t.Add(2, "Bo");
         t.ShowList(0);
         EXPECT_EQ(t.Title(), t.GuiText(137));
         // Counted after the window is open, so the comparison below covers just the taps and
         // Fire.
         const lumora::u32 sent = total_packets;
         t.TapRow(1);
         EXPECT_EQ(t.FocusedRow(), 1);
         EXPECT_EQ(t.list().focused_index, 1);
         t.TapRow(1);
         t.Input(Key(lumora::Fire));
         EXPECT_TRUE(t.list().Visible());
         EXPECT_EQ(t.Rows(), 2u);
         EXPECT_EQ(total_packets, sent);
     }},
    {"an_add_while_shown_keeps_the_focus_and_a_duplicate_changes_nothing",
     [](IgnoreWindowsTest& t) {
         t.Add(1, "Ann");
         t.Add(2, "Bo");
         t.Add(3, "Cy");
         t.ShowList(0);
         // Moves off row 0, otherwise a focus reset to the first row would look like a kept one.
         t.Input(Key(lumora::Down));
         ASSERT_EQ(t.FocusedRow(), 1);
         t.Add(4, "Dag");
         ASSERT_EQ(t.Rows(), 4u);
         EXPECT_EQ(t.Name(3), u"Dag");
         EXPECT_EQ(t.FocusedRow(), 1);
         EXPECT_EQ(t.list().focused_index, 1);
         // The same id with another name: the first record and its row stay as they were.
         t.Add(2, "Other");
         ASSERT_EQ(t.Rows(), 4u);
         EXPECT_EQ(t.Name(1), u"Bo");
         EXPECT_EQ(t.FocusedRow(), 1);
     }},
    {"the_focus_stays_on_its_hero_when_an_earlier_one_leaves_under_a_message_box",
     [](IgnoreWindowsTest& t) {
         t.Add(1, "Ann");
         t.Add(2, "Bo");
         t.Add(3, "Cy");
         t.Add(4, "Dag");
         t.ShowList(1);
         t.Input(Key(lumora::Down));
         t.Input(Key(lumora::Down));
         ASSERT_EQ(t.FocusedRow(), 2);
         // The message box disables the list, so the rows change while the window cannot hold the
         // active focus. Cy is at index 2 now and at index 1 once Ann has left.
         t.gui().ShowError(0, 1);
         ASSERT_FALSE(t.list().Enabled());
         const u8 remove_ann[4] = {4, 71, 1, 0};
         ASSERT_EQ(t.play_.OnIgnoreRemove(remove_ann), 1);
         t.gui().menu_error->Close();
         ASSERT_EQ(t.Rows(), 3u);
         EXPECT_EQ(t.Name(1), u"Cy");
         EXPECT_EQ(t.FocusedRow(), 1);
         EXPECT_EQ(t.list().focused_index, 1);
         t.Input(Key(lumora::Fire));
         // Sends Cy's id 3. Going by the old index 2 would have picked Dag, id 4.
         EXPECT_EQ(t.Received(4), Bytes({4, 36, 3, 0}));
     }},
    {"the_servers_removal_of_the_last_hero_leaves_the_list_shown_and_empty",
     [](IgnoreWindowsTest& t) {
         t.Add(1, "Ann");
         t.ShowList(0);
         ASSERT_EQ(t.FocusedRow(), 0);
         const u8 remove_ann[4] = {4, 71, 1, 0};
         // Unlike the player's own removal, the server's leaves the window open.
         ASSERT_EQ(t.play_.OnIgnoreRemove(remove_ann), 1);
         EXPECT_TRUE(t.list().Visible());
         EXPECT_EQ(t.Rows(), 0u);
         EXPECT_TRUE(t.play_.ignore_manager.records.empty());
         // Keys on an empty list must neither close it nor fail, and the next hero added takes the
         // focus as row 0.
         t.Input(Key(lumora::Down));
         t.Input(Key(lumora::Fire));
         EXPECT_TRUE(t.list().Visible());
         t.Add(2, "Bo");
         ASSERT_EQ(t.Rows(), 1u);
         EXPECT_EQ(t.Name(0), u"Bo");
         EXPECT_EQ(t.FocusedRow(), 0);
     }},
    {"a_long_list_scrolls_by_whole_rows",
     [](IgnoreWindowsTest& t) {
         for (u16 id = 1; id <= 10; ++id)
             t.Add(id, "Hero");
         t.ShowList(0);
         // ten rows of 20 in a view of 100 - 19: 119 pixels beyond it, six steps; the first row at the top
         EXPECT_EQ(t.list().scroll_range, 119);
         // 119 / 20 is 5.95, rounded up to 6 steps. The slider counts down: its maximum is the top
         // of the list and 0 the bottom.
         EXPECT_EQ(t.list().sl_scroll.max_value, 6);
         EXPECT_EQ(t.list().sl_scroll.value, 6);
         EXPECT_EQ(t.list().w_rows.y, 0);
         const IgnoreMemberBlock& second = *t.list().members_blocks[1];
         EXPECT_EQ(std::vector<lumora::i16>({second.x, second.y, second.width, second.height}),
                   std::vector<lumora::i16>({0, 20, 150 - 16, 20}));
         for (int i = 0; i < 9; ++i)
             t.Input(Key(lumora::Down));
         EXPECT_EQ(t.FocusedRow(), 9);
         EXPECT_EQ(t.list().sl_scroll.value, 0);
         // Six steps of 20 give 120, one pixel more than the scroll range of 119, because the list
         // moves by whole rows.
         EXPECT_EQ(t.list().w_rows.y, -120);
     }},
    {"beyond_a_thousand_heroes_no_rows",
     [](IgnoreWindowsTest& t) {
         // Written straight into the records, bypassing Add, to reach one hero more than the 1000
         // rows the window makes.
         for (u16 id = 1; id <= 1001; ++id)
             t.play_.ignore_manager.records.push_back(IgnoreRecord{id, lumora::WString(u"H")});
         t.ShowList(1);
         EXPECT_EQ(t.Rows(), 1000u);
         // The last row, index 999, has id 4 + 999 = 1003.
         EXPECT_EQ(t.list().members_blocks[999]->id, 1003);
         EXPECT_TRUE(t.Logs("ERROR: The ignore list holds 1001 heroes"));
     }},
    {"ten_cyrillic_letters_are_sent_as_five",
     [](IgnoreWindowsTest& t) {
         t.gui().root_form->ShowForm(&t.add_window());
         EXPECT_EQ(std::u16string(t.add_window().tb_prompt.text.c_str()), t.GuiText(136));
         t.add_window().tb_name.SetText(u"\u0410\u0411\u0412\u0413\u0414\u0415\u0416\u0417\u0418\u0419");
         EXPECT_EQ(t.add_window().tb_name.text.size(), 10u);
         t.add_window().OnRightSoftKey();
         // Each of these letters takes two bytes in UTF-8, U+0410 being D0 90. The ten letters
         // need 20 bytes and the field has ten, so five whole letters fit.
         EXPECT_EQ(t.Received(12),
                   Bytes({12, 35, 0xD0, 0x90, 0xD0, 0x91, 0xD0, 0x92, 0xD0, 0x93, 0xD0, 0x94}));
         EXPECT_FALSE(t.add_window().Visible());
         // Sending the request adds no record; the list changes when the server's add arrives.
         EXPECT_TRUE(t.play_.ignore_manager.records.empty());
     }},
    {"an_empty_name_is_sent_as_ten_zeros_and_every_show_starts_empty",
     [](IgnoreWindowsTest& t) {
         t.gui().root_form->ShowForm(&t.add_window());
         // Text left in the box at closing, so that the next show has something to clear.
         t.add_window().tb_name.SetText(u"Bram");
         t.add_window().OnLeftSoftKey();
         t.gui().root_form->ShowForm(&t.add_window());
         EXPECT_TRUE(t.add_window().tb_name.text.empty());
         t.add_window().OnRightSoftKey();
         EXPECT_EQ(t.Received(12), Bytes({12, 35, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, IgnoreWindowsTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
