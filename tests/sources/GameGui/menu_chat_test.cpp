// MenuChat: the history text box in its clipping frame, wrapped again to its width when the window shows,
// sized to its lines, and emptied by ClearHistory; the lines added to it with their smileys replaced, its
// trim to the last wrapped lines, the newest one drawn whole, and its scrolling.
#include "sources/GameGui/MenuChat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuWindow.h"
#include "tests/sources/GameGui/gui_probe.h"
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
    EXPECT_EQ(box.height, 4 + box.line_step * static_cast<i32>(box.lines.size()) + 4);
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

struct SmileyCase {
    const char* name;
    const char16_t* line;
    const char16_t* shown;
};

class ChatSmileys : public testing::TestWithParam<SmileyCase> {};

TEST_P(ChatSmileys, BecomeTheirGlyphsInTheTablesOrder) {
    lumora::WString line(GetParam().line);
    MenuChat::ReplaceSmileys(line);
    EXPECT_EQ(std::u16string(line.c_str()), std::u16string(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChatSmileys,
    testing::Values(SmileyCase{"row_0", u":)", u"\uE000"}, SmileyCase{"row_1", u"a :-) b", u"a \uE000 b"},
                    SmileyCase{"every_occurrence", u":):(:)", u"\uE000\uE001\uE000"},
                    SmileyCase{"a_bracket_before_row_1", u"]:-)", u"]\uE000"},
                    SmileyCase{"row_22_alone", u"]:->", u"\uE00B"},
                    SmileyCase{"a_shared_asterisk_goes_to_row_14", u":*hi*", u"\uE007hi*"},
                    SmileyCase{"eight_in_text", u"at 8) or 9", u"at \uE004 or 9"},
                    SmileyCase{"mixed_case_hi_left_alone", u"*Hi*", u"*Hi*"},
                    SmileyCase{"capital_hi", u"*HI*", u"\uE00F"},
                    SmileyCase{"the_last_character", u"a:", u"a:"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each line added is its own entry of the history: the text as received, then a line feed.
std::u16string Entries(int first, int last) {
    std::u16string text;
    for (int i = first; i <= last; ++i) {
        for (char c : "m" + std::to_string(i))
            text += static_cast<char16_t>(c);
        text += u"\n";
    }
    return text;
}

TEST_F(MenuChatTest, AddedLinesShowTheirSmileysWhileTheConsoleKeepsTheCodes) {
    lumora::WString line(u"Ann\x1f hi :)");
    chat_->AddMessage(line);
    EXPECT_EQ(std::u16string(chat_->ctb_history.text.c_str()), u"Ann\x1f hi \uE000\n");
    const ChatConsole& console = gui_->menu_game->chat_console;
    ASSERT_FALSE(console.lines.empty());
    EXPECT_EQ(std::u16string(console.lines[0]->text.c_str()), u"Ann\x1f hi :)");
}

TEST_F(MenuChatTest, TheHistoryKeepsItsLast61WrappedLines) {
    // Every entry ends with a line feed, after which the text box lays out one more, empty line.
    for (int i = 1; i <= 60; ++i) {
        lumora::WString line(Entries(i, i).substr(0, Entries(i, i).size() - 1).c_str());
        chat_->AddMessage(line);
    }
    ASSERT_EQ(chat_->ctb_history.lines.size(), 61u);
    EXPECT_EQ(std::u16string(chat_->ctb_history.text.c_str()), Entries(1, 60));
    lumora::WString line(u"m61");
    chat_->AddMessage(line);
    EXPECT_EQ(chat_->ctb_history.lines.size(), 61u);
    EXPECT_EQ(std::u16string(chat_->ctb_history.text.c_str()), Entries(2, 61));
    EXPECT_EQ(std::u16string(chat_->ctb_history.lines[0].c_str()), u"m2\n");
}

TEST_F(MenuChatTest, AShortHistorySitsAtTheTopWithoutScrolling) {
    lumora::WString line(u"one line");
    chat_->AddMessage(line);
    gui_->root_form->ShowForm(chat_);
    EXPECT_EQ(chat_->scroll_range, 0);
    EXPECT_EQ(chat_->sl_scroll.max_value, 0);
    EXPECT_EQ(chat_->w_history.y, 0);
    EXPECT_EQ(std::u16string(chat_->lb_title.text.c_str()), std::u16string(GuiString(&data_, 80).c_str()));
}

// The pixels of the window's draw.
std::vector<lumora::u32> Drawn(lumora::Render2D& render, Widget& window) {
    render.SetColor(0);
    render.Clear();
    window.Draw(&render);
    render.Flush();
    return std::vector<lumora::u32>(render.back_buffer, render.back_buffer + render.width * render.height);
}

// The newest line, below count - 1 older ones, shows all of its ink: the pixels that change when its
// letters become blanks are as many as the letters draw on an empty screen. From one line to a history
// that scrolls.
TEST_F(MenuChatTest, TheNewestLineIsDrawnWhole) {
    const std::u16string newest = u"Wgjy|Qp_";
    lumora::Font& font = *data_.font_chat;
    i32 ink = 0;
    {
        std::vector<lumora::u32> alone[2];
        for (int pass = 0; pass < 2; ++pass) {
            render_.SetColor(pass == 0 ? 0x1234 : 0xFEDC);
            render_.Clear();
            font.DrawText(newest.c_str(), 40, 40);
            render_.Flush();
            alone[pass].assign(render_.back_buffer, render_.back_buffer + render_.width * render_.height);
        }
        for (size_t i = 0; i < alone[0].size(); ++i)
            ink += (alone[0][i] & 0xFFFF) == (alone[1][i] & 0xFFFF);
    }
    ASSERT_GT(ink, 20);

    for (const int count : {1, 4, 7, 12, 40}) {
        SCOPED_TRACE(count);
        gui_->CloseAll();
        chat_->ClearHistory();
        for (int i = 1; i < count; ++i) {
            lumora::WString line(u"an older line");
            chat_->AddMessage(line);
        }
        lumora::WString line(newest.c_str());
        chat_->AddMessage(line);
        gui_->root_form->ShowForm(chat_);
        const std::vector<lumora::u32> shown = Drawn(render_, *chat_);

        std::u16string blanks = chat_->ctb_history.text.c_str();
        blanks.replace(blanks.size() - 1 - newest.size(), newest.size(), newest.size(), u' ');
        chat_->ctb_history.SetText(blanks.c_str());
        chat_->FillContent();
        const std::vector<lumora::u32> blank = Drawn(render_, *chat_);
        i32 changed = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            changed += (shown[i] & 0xFFFF) != (blank[i] & 0xFFFF);
        EXPECT_EQ(changed, ink);
    }
}

TEST_F(MenuChatTest, UpAndDownScrollTwoLinesAndStopAtTheEnds) {
    for (int i = 1; i <= 40; ++i) {
        lumora::WString line(u"a line of the chat");
        chat_->AddMessage(line);
    }
    gui_->root_form->ShowForm(chat_);
    const Slider& slider = chat_->sl_scroll;
    const i32 line_height = chat_->ctb_history.LineHeight();
    ASSERT_GT(chat_->scroll_range, 0);
    EXPECT_EQ(slider.max_value, chat_->scroll_range / line_height);
    EXPECT_EQ(slider.value, 0);  // the newest text
    EXPECT_EQ(chat_->w_history.y, -chat_->scroll_range);
    PressKey(lumora::Up);
    EXPECT_EQ(slider.value, 2);
    PressKey(lumora::Down);
    PressKey(lumora::Down);
    EXPECT_EQ(slider.value, 0);
    EXPECT_EQ(chat_->w_history.y, -chat_->scroll_range);
    for (int i = 0; i <= slider.max_value / 2; ++i)
        PressKey(lumora::Up);
    EXPECT_EQ(slider.value, slider.max_value);
    EXPECT_EQ(chat_->w_history.y, 0);
    EXPECT_FALSE(system_.IsQuitRequested());
}

}  // namespace
}  // namespace game_test
