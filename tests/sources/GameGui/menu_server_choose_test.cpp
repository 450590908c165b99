// MenuServerChoose: the rows built from the master session's server list (names, tints, flags, hero
// numbers, offline servers, population bars), live refreshes, the empty list, choosing an offline server,
// the back key, and scrolling to the focused row.
#include "sources/GameGui/MenuServerChoose.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuConnect.h"
#include "sources/GameGui/MenuMain.h"
#include "sources/GameGui/ServerChooseBlock.h"
#include "sources/GameProject.h"
#include "sources/Network/ConnectManager.h"
#include "tests/sources/GameGui/language_menu_fixture.h"

namespace game_test {
namespace {

// One line of input for AddServers. An online of 0 makes the server offline, and its row then
// shows no load or hero numbers whatever the other fields hold.
struct TestServer {
    lumora::u32 srv_id;
    const char16_t* name;
    lumora::u32 online;
    lumora::u32 load;
    lumora::u8 first;
    lumora::u8 second;
};

class MenuServerChooseTest : public LanguageMenuTest {
protected:
    // Leaves 50 pixels for the population bar after 3 pixels on either side, so a fifth of it is
    // 10. The widths expected in the tests below rest on this number.
    static constexpr lumora::i16 kBorderWidth = 56;

    // The population border 56 pixels wide; the terms accepted; an idle master session.
    void SetUp() override {
        LanguageMenuTest::SetUp();
        graphics_->pictures[GPI_FR_POPULATION] = MakePicture(kBorderWidth, 10, kTestGray);
        config_.SetAgreementAccepted();
        // The session exists but is never connected, so it stays Idle until a test chooses a
        // server or ends it.
        data_.connect_manager = new ConnectManager;
        flag_ = MakePicture(18, 12, kTestGray);
    }
    void TearDown() override {
        // Runs before the base fixture goes, since data_ belongs to it. Two tests reach this point
        // with the session already destroyed, so the call must cope with a null connect_manager.
        DestroyConnectManager(&data_);
        LanguageMenuTest::TearDown();
    }

    // Appends to the session's list and keeps what is there, so tests can call it in a loop. It
    // must run before ShowList, because showing the window is what builds the rows.
    void AddServers(const std::vector<TestServer>& servers) {
        for (const TestServer& s : servers) {
            auto* server = new GameServerData;
            server->srv_id = s.srv_id;
            server->name = s.name;
            server->flag = flag_;
            server->online = s.online;
            server->load = s.load;
            server->heroes_first = s.first;
            server->heroes_second = s.second;
            data_.connect_manager->servers.push_back(server);
        }
    }

    // Starts the GUI and shows the list as the session does at the end of the list.
    MenuServerChoose* ShowList() {
        // The GUI starts here and not in SetUp, so that a test can change pictures or servers
        // first.
        InitGui();
        gui_->ShowServerChoose();
        // The window outlives being hidden; tests go on reading its rows through this pointer
        // after Close or ShowMainMenu.
        return gui_->menu_server_choose;
    }

    lumora::Picture* flag_ = nullptr;
};

TEST_F(MenuServerChooseTest, RowsShowTheServersOfTheSessionsListInItsOrder) {
    // The offline server gets a load of 3 and heroes 9 and 9 on purpose: these values must not
    // reach its row.
    AddServers({{1, u"Northwind", 1, 1, 3, 6}, {2, u"Southmere", 0, 3, 9, 9}});
    MenuServerChoose* list = ShowList();
    // Fatal on failure, because both rows are indexed below.
    ASSERT_EQ(list->blocks.size(), 2u);
    EXPECT_FALSE(list->tb_no_servers.Visible());
    EXPECT_TRUE(list->right_soft_key.Visible());  // the session is idle
    EXPECT_TRUE(list->left_soft_key.Visible());
    EXPECT_EQ(list->right_soft_key.icon, graphics_->pictures[GPI_ICON_REFRESH]);
    EXPECT_EQ(list->left_soft_key.icon, graphics_->pictures[GPI_ICON_CANCEL]);

    const ServerChooseBlock& online = *list->blocks[0];
    // Row i takes the id kFirstBlockId + i, the tab order 1 + i and the position i times kHeight,
    // so the second row below has 5, 2 and kHeight.
    EXPECT_EQ(online.id, 4);
    EXPECT_EQ(online.tab_order, 1);
    EXPECT_EQ(online.y, 0);
    EXPECT_EQ(online.height, ServerChooseBlock::kHeight);
    EXPECT_EQ(U16(online.lb_name.text), u"Northwind");
    // An online name is shifted down in red and blue, which leaves green; an offline one loses
    // green and blue, which leaves red.
    EXPECT_EQ(online.lb_name.tint.r, -125);
    EXPECT_EQ(online.lb_name.tint.g, 0);
    EXPECT_EQ(online.lb_name.tint.b, -125);
    EXPECT_EQ(U16(online.lb_heroes.text), u"3/6");
    EXPECT_EQ(online.fr_flag.Picture(), flag_);
    EXPECT_EQ(online.fr_flag.x, 6);
    EXPECT_EQ(online.fr_flag.width, 18);
    // The name starts after the left margin, the flag and a gap, at 28. A flag of another width
    // would move it.
    EXPECT_EQ(online.lb_name.x, 6 + 18 + 4);
    EXPECT_TRUE(online.fr_population.Visible());
    // Load 1 fills two fifths of the inner 50 pixels: (1 + 1) x 10.
    EXPECT_EQ(online.fr_population.width, 20);

    const ServerChooseBlock& offline = *list->blocks[1];
    EXPECT_EQ(offline.id, 5);
    EXPECT_EQ(offline.tab_order, 2);
    EXPECT_EQ(offline.y, ServerChooseBlock::kHeight);
    EXPECT_EQ(U16(offline.lb_name.text), u"Southmere");
    EXPECT_EQ(offline.lb_name.tint.r, 0);
    EXPECT_EQ(offline.lb_name.tint.g, -125);
    EXPECT_EQ(offline.lb_name.tint.b, -125);
    EXPECT_EQ(U16(offline.lb_heroes.text), u"--/--");
    // An offline row hides the coloured fill but keeps the empty background at the full inner
    // width of 50.
    EXPECT_FALSE(offline.fr_population.Visible());
    EXPECT_TRUE(offline.fr_population_back.Visible());
    EXPECT_EQ(offline.fr_population_back.width, kBorderWidth - 6);
    EXPECT_FALSE(system_.IsQuitRequested()) << testing::PrintToString(Logged());

    // Hiding deletes the rows.
    gui_->ShowMainMenu();
    // The rows are held twice, in the vector and as children of blocks_content. A deleted row left
    // in either would be a dangling pointer.
    EXPECT_TRUE(list->blocks.empty());
    EXPECT_TRUE(list->blocks_content.Children().empty());
}

// A server's load with the width and the colour shift its bar must get.
struct LoadBar {
    lumora::u32 load;
    lumora::i16 width;
    lumora::i32 r, g, b;
};

class MenuServerChooseLoads : public MenuServerChooseTest, public testing::WithParamInterface<LoadBar> {};

// Up to level 4 the width is (load + 1) x 10, so load 2 gives 30. Load 9 would give 100 by that
// formula and has to stop at 50.
TEST_P(MenuServerChooseLoads, FillFifthsOfTheBorderInTheirColour) {
    AddServers({{1, u"Northwind", 1, GetParam().load, 0, 0}});
    const ServerChooseBlock& row = *ShowList()->blocks[0];
    EXPECT_EQ(row.fr_population.width, GetParam().width);
    EXPECT_EQ(row.fr_population.x, row.fr_population_border.x + 3);
    EXPECT_EQ(row.fr_population.tint.r, GetParam().r);
    EXPECT_EQ(row.fr_population.tint.g, GetParam().g);
    EXPECT_EQ(row.fr_population.tint.b, GetParam().b);
    // At its widest the bar ends at 3 + 50 = 53, inside the 56 pixels of the border.
    EXPECT_LE(row.fr_population.x + row.fr_population.width,
              row.fr_population_border.x + row.fr_population_border.width);
}

// A level above 4 fills the whole bar and stays inside its border, untinted.
INSTANTIATE_TEST_SUITE_P(Levels, MenuServerChooseLoads,
                         testing::Values(LoadBar{0, 10, -100, 100, -100}, LoadBar{1, 20, 0, 100, -100},
                                         LoadBar{2, 30, 100, 100, -100}, LoadBar{3, 40, 100, 0, -100},
                                         LoadBar{4, 50, 100, -100, -100}, LoadBar{9, 50, 0, 0, 0}));

TEST_F(MenuServerChooseTest, AnEmptyListShowsOnlyItsText) {
    MenuServerChoose* list = ShowList();
    EXPECT_TRUE(list->blocks.empty());
    EXPECT_TRUE(list->tb_no_servers.Visible());
    EXPECT_EQ(U16(list->tb_no_servers.text), U16(language_.GetGuiString(90)));
    // With no rows there is nothing to scroll, so both the slider and the range stay at 0.
    EXPECT_EQ(list->sl_scroll.max_value, 0);
    EXPECT_EQ(list->scroll_range, 0);
}

TEST_F(MenuServerChooseTest, UpdatesChangeTheRowsOnlyWhileShown) {
    // Starts offline so that the update has to change both the hero text and the visibility of the
    // bar.
    AddServers({{1, u"Northwind", 0, 0, 0, 0}});
    MenuServerChoose* list = ShowList();
    // The test edits the session's own record behind the window; the row changes when
    // RefreshBlocks reads it again.
    GameServerData* server = data_.connect_manager->servers[0];
    server->online = 1;
    server->heroes_first = 2;
    server->heroes_second = 5;
    list->RefreshBlocks();
    EXPECT_EQ(U16(list->blocks[0]->lb_heroes.text), u"2/5");
    EXPECT_TRUE(list->blocks[0]->fr_population.Visible());

    // Closing deletes the rows while the servers stay in the session, so the next refresh must not
    // build them again.
    list->Close();
    list->RefreshBlocks();  // nothing to refresh: the rows are gone
    EXPECT_TRUE(list->blocks.empty());
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(MenuServerChooseTest, ChoosingAnOfflineServerDoesNothing) {
    // The id 7 differs from the 0 of srv_id, so a wrongly accepted choice would show.
    AddServers({{7, u"Southmere", 0, 0, 0, 0}});
    MenuServerChoose* list = ShowList();
    Press(lumora::Fire);
    // Makes sure that Fire went to the row; without focus there the checks below would pass for
    // the wrong reason.
    ASSERT_TRUE(list->blocks[0]->IsFocused());
    EXPECT_EQ(list->srv_id, 0u);
    EXPECT_EQ(data_.connect_manager->state, ConnectManagerState::Idle);
    EXPECT_FALSE(gui_->menu_connect->Visible());
    EXPECT_TRUE(list->right_soft_key.Visible());
}

TEST_F(MenuServerChooseTest, ARowBeyondTheListAsserts) {
    AddServers({{1, u"Northwind", 1, 0, 0, 0}});
    MenuServerChoose* list = ShowList();
    // Index 1 in a list of one row. The command is sent directly, since no key can reach a row
    // that does not exist.
    list->OnCommand(MenuServerChoose::kFirstBlockId + 1, GuiCommands::Click);
    EXPECT_TRUE(Asserted("block_index < blocks.size()"));
    // The call has to leave after the failed check and must not take a server from past the end.
    EXPECT_EQ(list->srv_id, 0u);
}

TEST_F(MenuServerChooseTest, BackEndsTheSessionAndShowsTheMainMenu) {
    AddServers({{1, u"Northwind", 1, 0, 0, 0}});
    MenuServerChoose* list = ShowList();
    // The left key destroys the session as well as hiding the window, so data_.connect_manager
    // must be null afterwards.
    Press(lumora::LeftSoft);
    EXPECT_EQ(data_.connect_manager, nullptr);
    EXPECT_FALSE(list->Visible());
    EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_main);
}

TEST_F(MenuServerChooseTest, WithoutSessionShowingAsserts) {
    // Removes the session made in SetUp. The failed assertion is recorded and does not end the
    // process, so the window must carry on without rows.
    DestroyConnectManager(&data_);
    MenuServerChoose* list = ShowList();
    EXPECT_TRUE(Asserted("g_data->connect_manager"));
    EXPECT_TRUE(list->blocks.empty());
}

// Each row focused by Down lies fully inside the list above the soft keys; the slider moves by thirds of
// a row.
TEST_F(MenuServerChooseTest, DownAndUpScrollTheFocusedRowIntoView) {
    for (lumora::u32 i = 1; i <= 6; ++i)
        AddServers({{i, u"Server", 1, 0, 0, 0}});
    MenuServerChoose* list = ShowList();
    // 6 rows of 46 and soft keys 20 high: 88 pixels past the 208 of the list, two rows of three steps.
    ASSERT_EQ(list->sl_scroll.max_value, 6);
    // The slider runs backwards: its maximum is the top of the list and 0 is the bottom.
    EXPECT_EQ(list->sl_scroll.value, 6);
    // The soft keys cover the lower edge of the list, so a row behind them does not count as
    // visible.
    const lumora::i32 view_bottom = list->vf_blocks.height - list->right_soft_key.height;
    ASSERT_TRUE(list->blocks[0]->IsFocused());
    for (lumora::u32 i = 1; i < 6; ++i) {
        Press(lumora::Down);
        const ServerChooseBlock* row = list->blocks[i];
        ASSERT_TRUE(row->IsFocused()) << i;
        // A row's y is relative to blocks_content, which moves to negative values as the list
        // scrolls. The sum is the row's place in the view.
        EXPECT_GE(list->blocks_content.y + row->y, 0) << i;
        EXPECT_LE(list->blocks_content.y + row->y + row->height, view_bottom) << i;
    }
    EXPECT_EQ(list->sl_scroll.value, 0);
    for (lumora::u32 i = 1; i < 6; ++i)
        Press(lumora::Up);
    ASSERT_TRUE(list->blocks[0]->IsFocused());
    EXPECT_EQ(list->blocks_content.y, 0);
    EXPECT_FALSE(system_.IsQuitRequested());
}

// A list area lower than the 208 pixels the slider's maximum reckons with: four rows give a maximum of 0
// although they do not fit, and scrolling to the last row stops instead of stepping forever.
TEST_F(MenuServerChooseTest, ScrollingStopsWhenTheSliderCannotMove) {
    // Must be set before ShowList, which starts the GUI that lays out the list from this picture.
    graphics_->pictures[GPI_FR_MENU_CUT_2] = MakePicture(176, 100, kTestGray);
    for (lumora::u32 i = 1; i <= 4; ++i)
        AddServers({{i, u"Server", 1, 0, 0, 0}});
    MenuServerChoose* list = ShowList();
    // Four rows of 46 and keys of 20 make 204, which is under 208, so the maximum is 0; the
    // positive scroll_range shows that the real view is too low for them.
    ASSERT_EQ(list->sl_scroll.max_value, 0);
    ASSERT_GT(list->scroll_range, 0);
    // Three steps lead from the first row to the fourth. Focus must still move although the slider
    // is already at its end.
    for (int i = 0; i < 3; ++i)
        Press(lumora::Down);
    EXPECT_TRUE(list->blocks[3]->IsFocused());
    EXPECT_EQ(list->sl_scroll.value, 0);
}

}  // namespace
}  // namespace game_test
