// The SMS offer list: its rows, the slider's steps, scrolling to the focused row, and a low list area.
#include <gtest/gtest.h>

#include "engine/core/text.h"
#include "tests/sources/GameGui/sms_windows_fixture.h"

namespace game_test {
namespace {

using lumora::i32;

TEST_F(SmsWindowsTest, ThirtySevenOffersScrollInThirdsOfARowToTheFocusedOne) {
    AddOffers(37);
    MenuSmsChoose* list = ShowList();
    ASSERT_EQ(list->blocks.size(), 37u);
    const i32 key = list->right_soft_key.height;
    const i32 n = 37 * SmsChooseBlock::kHeight + key - 208;
    EXPECT_EQ(list->sl_scroll.max_value, 3 * ((n + 44) / 45));
    EXPECT_EQ(list->sl_scroll.value, list->sl_scroll.max_value);
    const i32 view_bottom = list->vf_blocks.height - key;
    // Showing focuses the first row; Down moves on row by row.
    ASSERT_TRUE(list->blocks[0]->IsFocused());
    for (int row = 1; row < 37; ++row) {
        Press(lumora::Down);
        const SmsChooseBlock* focused = list->blocks[row];
        ASSERT_TRUE(focused->IsFocused()) << "row " << row;
        const i32 top = list->blocks_content.y + focused->y;
        EXPECT_GE(top, 0) << "row " << row;
        EXPECT_LE(top + focused->height, view_bottom) << "row " << row;
    }
    for (int row = 36; row-- > 0;)
        Press(lumora::Up);
    EXPECT_EQ(list->blocks_content.y + list->blocks[0]->y, 0);
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(SmsWindowsTest, AnEmptyListHasNoRowsAndUpSetsTheTop) {
    MenuSmsChoose* list = ShowList();
    EXPECT_TRUE(list->blocks.empty());
    EXPECT_EQ(list->sl_scroll.max_value, 0);
    Press(lumora::Up);
    EXPECT_EQ(list->sl_scroll.value, 0);
}

// A list area lower than the 208 pixels the slider's maximum reckons with: the focused row cannot always
// fit, and the scrolling stops where the slider ends.
TEST_F(SmsWindowsTest, ALowListAreaStillEndsTheScrolling) {
    graphics_->pictures[GPI_FR_MENU_CUT_2] = MakePicture(176, 90, kTestGray);
    AddOffers(6);
    MenuSmsChoose* list = ShowList();
    for (int row = 0; row < 6; ++row)
        Press(lumora::Down);
    EXPECT_TRUE(list->blocks[5]->IsFocused());
    EXPECT_LE(list->sl_scroll.value, list->sl_scroll.max_value);
}

// The offers go with the master session: the list drops its rows and the confirmation its offer, so
// neither reads them afterwards.
TEST_F(SmsWindowsTest, OffersLeavingWithTheSessionLeaveNoRowsBehind) {
    AddOffers(3);
    MenuSmsChoose* list = ShowList();
    ASSERT_EQ(list->blocks.size(), 3u);
    DestroyConnectManager(&data_);
    EXPECT_TRUE(list->blocks.empty());
    list->FillContent();
    Press(lumora::Fire);
    EXPECT_TRUE(list->Visible());

    data_.connect_manager = NewSession();
    AddOffers(2);
    gui_->ShowSmsChoose();
    list->ChooseSms(1);
    MenuSmsConfirm* confirm = gui_->menu_sms_confirm;
    ASSERT_TRUE(confirm->Visible());
    ASSERT_FALSE(confirm->sms_block.IsEmpty());
    DestroyConnectManager(&data_);
    EXPECT_TRUE(confirm->sms_block.IsEmpty());
    EXPECT_FALSE(confirm->sms_block.Visible());
    EXPECT_FALSE(confirm->right_soft_key.Visible());
    confirm->FillContent();
    EXPECT_FALSE(system_.IsQuitRequested());
}

}  // namespace
}  // namespace game_test
