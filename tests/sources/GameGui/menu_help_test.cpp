// MenuHelp: the window's parts, the rows beside or below their pictures, scrolling, closing with the left
// soft key after the input lock (which marks the topic read) or by other code (which does not), and the
// windows that open their help page the first time they are shown.
#include "sources/GameGui/MenuHelp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sources/GameGui/HelpBlock.h"
#include "sources/GameGui/MenuHeroChoose.h"
#include "sources/GameGui/MenuLogin.h"
#include "sources/GameGui/MenuMain.h"
#include "sources/GameGui/MenuServerChoose.h"
#include "sources/GamePlay.h"
#include "sources/GameProject.h"
#include "sources/Network/ConnectManager.h"
#include "tests/sources/GameGui/help_menu_fixture.h"

namespace game_test {
namespace {

// Opens the login topic's page with these sections over the main menu.
class MenuHelpTest : public HelpMenuTest {
protected:
    // The window cases put a ConnectManager or a GamePlay into the global data with new; both are
    // released here, before the base class takes down what they were used with.
    void TearDown() override {
        DestroyConnectManager(&data_);
        DestroyGamePlay(&data_);
        HelpMenuTest::TearDown();
    }
    // Builds a pack holding the login topic alone, then opens its page. The pack is in place
    // before Start, and anything the sections name, such as an extra picture, has to be added
    // before this call.
    void ShowPage(const std::vector<HelpSection>& sections) {
        OpenPack({{TopicEntry(IDH_LOGIN_WND), TopicFile(sections)}}, "help.pak");
        Start();
        help_->ShowTopic(IDH_LOGIN_WND);
        ASSERT_TRUE(HelpOnTop());
    }
};

TEST_F(MenuHelpTest, PlacesItsPartsOnTheWindowPicture) {
    ShowPage({{u"Text", u"", u""}});
    MenuHelp* help = Help();
    EXPECT_EQ(help->window_frame.Picture(), graphics_->pictures[GPI_MNU_HELP]);
    // Centred on a 320 x 240 screen: 144 / 2 = 72 from the left and 32 / 2 = 16 from the top.
    EXPECT_EQ(help->window_frame.x, (320 - 176) / 2);
    EXPECT_EQ(help->window_frame.y, (240 - 208) / 2);
    EXPECT_EQ(help->window_frame.width, 176);
    EXPECT_EQ(help->window_frame.height, 208);
    EXPECT_EQ(help->viewport.x, 0);
    EXPECT_EQ(help->viewport.y, 16);
    EXPECT_EQ(help->viewport.width, 176);
    // The view starts below the 16 pixel title strip and ends at 16 + 189 = 205, three pixels
    // above the picture's bottom edge.
    EXPECT_EQ(help->viewport.height, 189);
    // From x = 160 with a width of 20 the slider reaches 180, four pixels past the picture's right
    // edge; its height ends exactly at the bottom, 16 + 192 = 208.
    EXPECT_EQ(help->slider.x, 176 - 16);
    EXPECT_EQ(help->slider.y, 16);
    EXPECT_EQ(help->slider.width, 20);
    EXPECT_EQ(help->slider.height, 192);
    // Leaves 7 pixels on both sides of the title: 7 + 162 + 7 = 176.
    EXPECT_EQ(help->lb_title.width, 176 - 14);
    EXPECT_EQ(help->lb_title.x, 7);
    EXPECT_EQ(help->lb_title.y, 0);
    EXPECT_EQ(U16(help->lb_title.text), GuiText(133));
    // Pins the text itself; the comparison above would also hold if both sides were the same wrong
    // string.
    EXPECT_EQ(GuiText(133), u"Help");
    EXPECT_TRUE(help->left_soft_key.Visible());
    EXPECT_EQ(help->left_soft_key.icon, graphics_->pictures[GPI_ICON_CANCEL]);
    EXPECT_FALSE(help->right_soft_key.Visible());
}

// Row width T = 176 - the slider track's 16 = 160. h is the text box's height: its wrapped text + 7.
struct RowExpectation {
    const char* name;
    bool picture_shown;
    // Positions are relative to the row's block, not to the page.
    lumora::i16 text_x, text_y, text_width;  // text_width 0: the text box is hidden
    // A function of h, because the wrapped height of the text is known only once the row is laid
    // out; h is 0 for a row without text.
    std::function<int(int h)> height;
};

TEST_F(MenuHelpTest, RowsPutTheirTextBesideANarrowPictureAndBelowAWideOne) {
    // A missing text or picture is given both as an empty string and as a null pointer, and the
    // two must lay out alike.
    ShowPage({{u"Beside the narrow picture", u"", u"narrow"},
              {u"Below the wide picture", u"", u"wide"},
              {u"No picture", u"", u""},
              {nullptr, nullptr, u"narrow"},
              {nullptr, nullptr, nullptr}});
    // In the order of the sections above, matched by index. The narrow picture is 40 wide and 30
    // high, so its text starts at 4 + 40 = 44 and keeps 160 - 44 = 116 pixels. The wide one is 20
    // high, so its text starts below it at 24 and has the full 160.
    const RowExpectation rows[] = {
        {"narrow", true, 4 + 40, 0, 160 - 44, [](int h) { return std::max(h, 30 + 4) + 4; }},
        {"wide", true, 0, 20 + 4, 160, [](int h) { return 20 + 4 + h + 4; }},
        {"text only", false, 0, 0, 160, [](int h) { return h + 4; }},
        {"picture only", true, 0, 0, 0, [](int) { return 30 + 4 + 4; }},
        {"empty", false, 0, 0, 0, [](int) { return 4; }},
    };
    const MenuHelp* help = Help();
    // Fatal, because the loop indexes the blocks by the rows of the table.
    ASSERT_EQ(help->help_blocks.size(), std::size(rows));
    // Running sum of the heights: a block must start where the one before it ended, and the total
    // is the content's height.
    int y = 0;
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        const HelpBlock* block = help->help_blocks[i];
        EXPECT_EQ(block->Parent(), &help->content);
        EXPECT_EQ(block->x, 0);
        EXPECT_EQ(block->y, y);
        EXPECT_EQ(block->width, 160);
        EXPECT_EQ(block->fr_picture.Visible(), rows[i].picture_shown);
        if (rows[i].picture_shown) {
            EXPECT_EQ(block->fr_picture.x, 4);
            EXPECT_EQ(block->fr_picture.y, 4);
            // Pictures keep their own size; they are not stretched to the row.
            EXPECT_EQ(block->fr_picture.width, block->fr_picture.picture_width);
            EXPECT_EQ(block->fr_picture.height, block->fr_picture.picture_height);
        }
        int h = 0;
        EXPECT_EQ(block->tb_text.Visible(), rows[i].text_width != 0);
        if (rows[i].text_width != 0) {
            EXPECT_EQ(block->tb_text.x, rows[i].text_x);
            EXPECT_EQ(block->tb_text.y, rows[i].text_y);
            EXPECT_EQ(block->tb_text.width, rows[i].text_width);
            // Takes the laid out height as input for the row's formula, after which it is checked
            // on its own against the text plus 7. This keeps font measures out of the table.
            h = block->tb_text.height;
            EXPECT_EQ(h, block->tb_text.TextHeight() + 7);
            // Without this an unfilled text box of height 7 would pass.
            EXPECT_GT(block->tb_text.TextHeight(), 0);
        }
        // For the narrow picture the taller side decides: h = 20 gives max(20, 34) + 4 = 38, h =
        // 50 gives 54. Below the wide picture the heights add up: h = 20 gives 20 + 4 + 20 + 4 =
        // 48.
        EXPECT_EQ(block->height, rows[i].height(h));
        EXPECT_FALSE(block->IsFocusable());
        y += block->height;
    }
    EXPECT_EQ(help->content.height, y);
    // The content spans the whole window width, though its rows stop at 160 to leave room for the
    // slider's track.
    EXPECT_EQ(help->content.width, 176);
    EXPECT_EQ(U16(help->help_blocks[1]->tb_text.text), u"Below the wide picture");
    EXPECT_EQ(help->help_blocks[0]->fr_picture.Picture(), narrow_);
}

// One row of a picture p pixels high is p + 8 high: scroll_range = p + 8 - 189 + the soft key's 20.
struct ScrollCase {
    const char* name;
    lumora::i16 picture_height;
    // Never negative: a picture of 100 gives 100 + 8 - 189 + 20 = -61, which becomes 0.
    lumora::i16 scroll_range;
    // The number of whole fifteens in the range: 29 gives 1, 30 gives 2, 150 gives 10.
    lumora::u16 max;
    // For 150 the slider goes from 10 to 8 and the page moves 2 x 15 = 30. For 29 there is only
    // one step, and it covers the whole range, so the page stops at -29.
    lumora::i16 y_after_down;  // after one Down: two steps down, never below 0
};

class MenuHelpScroll : public MenuHelpTest, public testing::WithParamInterface<ScrollCase> {};

TEST_P(MenuHelpScroll, OneSliderStepIsFifteenPixels) {
    const ScrollCase& c = GetParam();
    // Has to be in the image table before the page that names it is built.
    graphics_->help_images.insert(lumora::String("tall"), MakePicture(16, c.picture_height, kTestGray));
    ShowPage({{nullptr, nullptr, u"tall"}});
    MenuHelp* help = Help();
    EXPECT_EQ(help->scroll_range, c.scroll_range);
    EXPECT_EQ(help->slider.max_value, c.max);
    // The slider counts from the bottom: its maximum is the top of the page and 0 the end.
    EXPECT_EQ(help->slider.value, c.max);
    EXPECT_EQ(help->content.y, 0);
    // Keys pressed during the lock after opening are ignored, so Down would do nothing without
    // this wait.
    WaitInputLock();
    Press(lumora::Down);
    EXPECT_EQ(help->content.y, c.y_after_down);
    Press(lumora::Up);
    EXPECT_EQ(help->slider.value, c.max);
    // Going up returns exactly to the top, with no pixel left over from rounding.
    EXPECT_EQ(help->content.y, 0);
}

INSTANTIATE_TEST_SUITE_P(Pages, MenuHelpScroll,
                         testing::Values(ScrollCase{"ShorterThanTheView", 100, 0, 0, 0},
                                         ScrollCase{"Range29", 190, 29, 1, -29},
                                         ScrollCase{"Range30", 191, 30, 2, -30},
                                         ScrollCase{"Range150", 311, 150, 10, -30}),
                         [](const testing::TestParamInfo<ScrollCase>& info) { return info.param.name; });

TEST_F(MenuHelpTest, LeftSoftKeyAfterTheInputLockClosesAndMarksTheTopic) {
    ShowPage({{u"One", u"", u"narrow"}, {u"Two", u"", u""}});
    Press(lumora::LeftSoft);  // inside the input lock
    EXPECT_TRUE(HelpOnTop());
    // The ignored key must leave no trace either: the topic is not marked and no state is stored.
    EXPECT_FALSE(help_->IsShown(IDH_LOGIN_WND));
    EXPECT_EQ(State(), std::nullopt);

    WaitInputLock();
    Press(lumora::LeftSoft);
    EXPECT_FALSE(Help()->Visible());
    EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_main);
    EXPECT_TRUE(help_->IsShown(IDH_LOGIN_WND));
    // The last byte is the topic's id, 12 for the login page; the window cases below check the
    // same bytes with their own topic.
    EXPECT_EQ(State(), (Bytes{0, 0, 0, 0, 1, 0, 0, 0, 12}));
    // Closing drops the loaded rows, the blocks built from them and the content's list of children
    // together, so none is left pointing at another that is gone.
    EXPECT_TRUE(help_->rows.empty());
    EXPECT_TRUE(Help()->help_blocks.empty());
    EXPECT_TRUE(Help()->content.Children().empty());

    // A topic marked as read is refused without an error: the call just leaves the window hidden.
    help_->ShowTopic(IDH_LOGIN_WND);
    EXPECT_FALSE(Help()->Visible());
}

TEST_F(MenuHelpTest, APageClosedByOtherCodeComesAgain) {
    ShowPage({{u"One", u"", u""}});
    // Closes the page without the player's key, so its blocks go but the topic stays unread.
    gui_->CloseAll();
    EXPECT_FALSE(Help()->Visible());
    EXPECT_TRUE(Help()->help_blocks.empty());
    EXPECT_FALSE(help_->IsShown(IDH_LOGIN_WND));
    EXPECT_EQ(State(), std::nullopt);

    help_->ShowTopic(IDH_LOGIN_WND);
    EXPECT_TRUE(HelpOnTop());
    // Exactly one block: the page is built afresh and not added to the rows of the first opening.
    ASSERT_EQ(Help()->help_blocks.size(), 1u);
    EXPECT_EQ(U16(Help()->help_blocks[0]->tb_text.text), u"One");
}

// A window that explains itself: its help page opens on top of it the first time it is shown with help
// hints on, and no more once the player closed the page with the left soft key.
struct HelpWindowCase {
    const char* name;
    lumora::i32 topic;
    // Shows the window and returns it. It runs twice in a test, so it must also work when what it
    // needs already exists.
    std::function<MenuBase*(GlobalData& data, GameGui& gui)> open;
};

class WindowHelp : public MenuHelpTest, public testing::WithParamInterface<HelpWindowCase> {};

TEST_P(WindowHelp, OpensItsPageOnTheFirstShowOnly) {
    const HelpWindowCase& c = GetParam();
    OpenPack({{TopicEntry(c.topic), TopicFile({{u"About this window", u"", u""}})}}, "help.pak");
    Start();
    MenuBase* window = c.open(data_, *gui_);
    ASSERT_TRUE(window->Visible());
    // The page comes from showing the window itself; the test never calls ShowTopic.
    EXPECT_TRUE(HelpOnTop());
    EXPECT_EQ(Help()->topic_id, c.topic);
    WaitInputLock();
    Press(lumora::LeftSoft);
    EXPECT_FALSE(Help()->Visible());
    EXPECT_EQ(gui_->ForegroundWindow(), window);
    EXPECT_EQ(State(), (Bytes{0, 0, 0, 0, 1, 0, 0, 0, static_cast<lumora::u8>(c.topic)}));

    // Closed and opened anew, since it is the show that brings the page; the topic now being
    // marked, the window stays in front.
    window->Close();
    window = c.open(data_, *gui_);
    EXPECT_TRUE(window->Visible());
    EXPECT_FALSE(Help()->Visible());
    EXPECT_EQ(gui_->ForegroundWindow(), window);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowHelp,
                         testing::Values(HelpWindowCase{"Login", IDH_LOGIN_WND,
                                                        [](GlobalData&, GameGui& gui) -> MenuBase* {
                                                            gui.ShowLogin(gui.menu_main, 0);
                                                            return gui.menu_login;
                                                        }},
                                         HelpWindowCase{"ServerList", IDH_SERVER_CHOOSE_WND,
                                                        [](GlobalData& data, GameGui& gui) -> MenuBase* {
                                                            // Created on the first opening only: the second
                                                            // finds it in place, and a second new would lose the
                                                            // first one. TearDown releases it.
                                                            if (!data.connect_manager)
                                                                data.connect_manager = new ConnectManager;
                                                            gui.ShowServerChoose();
                                                            return gui.menu_server_choose;
                                                        }},
                                         HelpWindowCase{"HeroChoice", IDH_HERO_CHOOSE_WND,
                                                        [](GlobalData& data, GameGui& gui) -> MenuBase* {
                                                            // As with the connect manager: one session serves
                                                            // both openings and is released in TearDown.
                                                            if (!data.game_play)
                                                                data.game_play = new GamePlay;
                                                            gui.ShowHeroChoose();
                                                            return gui.menu_hero_choose;
                                                        }}),
                         [](const testing::TestParamInfo<HelpWindowCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace game_test
