// MenuChat: the history text box in its clipping frame, wrapped again to its width when the window shows,
// sized to its lines, and emptied by ClearHistory.
#include "sources/GameGui/MenuChat.h"

#include <gtest/gtest.h>

#include "sources/GameGui/GameGui.h"
#include "tests/sources/GameGui/menu_fixture.h"

namespace game_test {
namespace {

using lumora::i16;
using lumora::i32;

// The chat window of a started GUI on the landscape screen: 320 x 220 above the soft keys.
class MenuChatTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        SetUpScreen(kLandscape);
        InitGui();
        gui_->CloseAll();
        chat_ = gui_->menu_chat;
        ASSERT_NE(chat_, nullptr);
    }
    void TearDown() override {
        if (gui_)
            gui_->CloseAll();
        MenuTest::TearDown();
    }

    // Some history, long enough to wrap into several lines at the box's width.
    void FillHistory() {
        std::u16string text;
        for (int i = 0; i < 12; ++i)
            text += u"name\x1f some words of a chat line\n";
        chat_->ctb_history.SetText(text.c_str());
    }

    MenuChat* chat_ = nullptr;
};

TEST_F(MenuChatTest, TheHistoryBoxSitsInItsClippingFrameWithTheChatFontAndSenderColour) {
    const ChatTextBox& box = chat_->ctb_history;
    EXPECT_EQ(box.Parent(), &chat_->w_history);
    EXPECT_EQ(chat_->w_history.Parent(), &chat_->vf_history);
    EXPECT_EQ(chat_->vf_history.Parent(), &chat_->window_frame);
    EXPECT_EQ(box.font, data_.font_chat);
    lumora::ColorShift sender;
    sender.Set(0, 0, -255);
    EXPECT_EQ(box.name_tint, sender);
    EXPECT_TRUE(box.tint.IsZero());
    EXPECT_EQ(std::vector<i16>({box.margin_left, box.margin_top, box.margin_right, box.margin_bottom}),
              std::vector<i16>({4, 4, 0, 4}));
    EXPECT_FALSE(box.IsFocusable());
    EXPECT_FALSE(box.Enabled());
    EXPECT_FALSE(chat_->w_history.IsFocusable());
    EXPECT_FALSE(chat_->vf_history.IsFocusable());

    // the history lies below the 22-pixel title, above the 20-pixel edit strip, left of the 16-wide track
    const Widget& frame = chat_->vf_history;
    EXPECT_EQ(std::vector<i16>({frame.x, frame.y, frame.width, frame.height}),
              std::vector<i16>({0, 22, 320, 178}));
    EXPECT_EQ(std::vector<i16>({box.x, box.y, box.width}), std::vector<i16>({2, 0, 302}));
    EXPECT_EQ(chat_->w_history.width, 320);
}

TEST_F(MenuChatTest, ShowingWrapsTheHistoryAgainAndSizesItToItsLines) {
    FillHistory();
    chat_->ctb_history.SetWidth(100);  // a stale wrap, as after a change of screen
    chat_->ctb_history.Rewrap();
    const size_t narrow_lines = chat_->ctb_history.lines.size();
    gui_->root_form->ShowForm(chat_);
    ASSERT_TRUE(chat_->Visible());
    const ChatTextBox& box = chat_->ctb_history;
    EXPECT_EQ(box.width, 302);
    EXPECT_LT(box.lines.size(), narrow_lines);
    EXPECT_GE(box.lines.size(), 12u);
    EXPECT_EQ(box.height, box.LineHeight() * static_cast<i32>(box.lines.size()));
    EXPECT_EQ(chat_->w_history.width, 320);
    EXPECT_EQ(chat_->w_history.height, box.height);
}

TEST_F(MenuChatTest, ClearHistoryEmptiesTheHistoryAndRefillsOnlyAShownWindow) {
    FillHistory();
    gui_->root_form->ShowForm(chat_);
    ASSERT_GT(chat_->w_history.height, 0);
    chat_->ClearHistory();
    EXPECT_TRUE(chat_->ctb_history.text.empty());
    EXPECT_TRUE(chat_->ctb_history.lines.empty());
    EXPECT_EQ(chat_->ctb_history.height, 0);
    EXPECT_EQ(chat_->w_history.height, 0);

    FillHistory();
    chat_->FillContent();
    const i16 filled = chat_->w_history.height;
    gui_->CloseAll();
    ASSERT_FALSE(chat_->Visible());
    chat_->ClearHistory();
    EXPECT_TRUE(chat_->ctb_history.lines.empty());
    EXPECT_EQ(chat_->w_history.height, filled);  // measured again at the next showing
}

}  // namespace
}  // namespace game_test
