// The chat display: the console's push-up, fixed bottom edge and fading lives, and the chat block's
// element colours, extra markers and link stepping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/render2d.h"
#include "sources/Chat/Chat.h"
#include "sources/Chat/ChatMessage.h"
#include "sources/GameGui/ChatBlock.h"
#include "sources/GameGui/ChatConsole.h"
#include "sources/GameGui/ChatTextBox.h"
#include "tests/sources/GameGui/gui_probe.h"
#include "tests/sources/GameGui/hud_fixture.h"

namespace game_test {
namespace {

using lumora::ColorShift;
using lumora::i32;

// Follows chat text from the point where it is added to what ends up on screen. In the console,
// AddLine puts the newest text at index 0 and moves older lines to higher indexes, while each
// Update uses up their lives and fades them. In the chat block, markers inside the text switch the
// colour to that of the message's next element, and the tests read the result from the drawn glyph
// items. The last test checks the chat model alone, without a renderer.
std::u16string Text(const ChatTextBox& box) {
    return std::u16string(box.text.c_str(), box.text.length());
}

// --- The console ---

class ChatConsoleTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        console_.Init(&data_);
    }
    // The console grows upwards, so y and height both change with its lines while this sum has to
    // stay the same.
    i32 Bottom() const { return console_.y + console_.height; }
    ChatConsole console_;
};

TEST_F(ChatConsoleTest, StartsWithFourHiddenLinesAboveTheBottomEdge) {
    ASSERT_EQ(console_.lines.size(), 4u);
    EXPECT_EQ(console_.width, render_.GetWidth());
    EXPECT_EQ(Bottom(), render_.GetHeight() - 18);
    EXPECT_FALSE(console_.Enabled());
    EXPECT_FALSE(console_.IsFocusable());
    for (ChatTextBox* line : console_.lines) {
        EXPECT_FALSE(line->Visible());
        EXPECT_EQ(line->width, console_.width);
        EXPECT_EQ(line->tint, (ColorShift{0, 0, -136}));
        EXPECT_EQ(line->name_tint, (ColorShift{-136, 0, 0}));
    }
}

// Four slots take five lines, so the oldest drops out. Index 0 is the newest and lies lowest, at y
// 12 * 3 = 36, index 3 is at y 0, and the four heights of 12 add up to 48.
TEST_F(ChatConsoleTest, FiveLinesPushTheFirstOutAndKeepTheBottomEdge) {
    for (const char16_t* text : {u"one", u"two", u"three", u"four", u"five"})
        console_.AddLine(lumora::WString(text));
    EXPECT_EQ(Text(*console_.lines[0]), u"five");
    EXPECT_EQ(Text(*console_.lines[3]), u"two");  // "one" is gone
    // One wrapped line is line_step - line height + spacing = 10 - 8 + 10 pixels high.
    for (lumora::u32 k = 0; k < 4; ++k) {
        EXPECT_TRUE(console_.lines[k]->Visible());
        EXPECT_EQ(console_.lines[k]->height, 12);
        EXPECT_EQ(console_.lines[k]->y, 12 * (3 - static_cast<i32>(k)));  // the newest at the bottom
        EXPECT_EQ(console_.lines[k]->margin_top, -3);
    }
    EXPECT_EQ(console_.height, 48);
    EXPECT_EQ(Bottom(), render_.GetHeight() - 18);
}

TEST_F(ChatConsoleTest, OlderLinesKeepTheirLivesAndAlphasAsTheyMoveUp) {
    console_.AddLine(lumora::WString(u"old"));
    for (i32 step = 0; step < 200; ++step)
        console_.Update();
    // A new line starts with 240 lives and each update takes one: 240 - 200 = 40, already in the
    // fading range.
    EXPECT_EQ(console_.lives[0], 40);
    const lumora::u8 fading = console_.lines[0]->alpha;
    EXPECT_LT(fading, 255);
    console_.AddLine(lumora::WString(u"new"));
    EXPECT_EQ(console_.lives[1], 40);
    EXPECT_EQ(console_.lines[1]->alpha, fading);
    EXPECT_EQ(Text(*console_.lines[1]), u"old");
    EXPECT_EQ(console_.lives[0], 240);
    EXPECT_EQ(console_.lines[0]->alpha, 255);

    // Forty updates bring the old line from 40 lives to 0, and the next one hides it and leaves
    // -1. The newer line still has 199 and stays visible.
    for (i32 step = 0; step < 41; ++step)
        console_.Update();
    EXPECT_FALSE(console_.lines[1]->Visible());  // hidden at alpha 0
    EXPECT_EQ(console_.lives[1], -1);
    EXPECT_TRUE(console_.lines[0]->Visible());
    console_.Update();
    EXPECT_EQ(console_.lives[1], -1);  // a finished line stays finished
}

// The alpha follows the lives held before the update takes one. Update 151 still sees 90 and gives
// 255, and update 152 sees 89 and gives 252, which is 255 * 89 / 90 rounded down.
TEST_F(ChatConsoleTest, ALineIsOpaqueFor150StepsThenFades) {
    console_.AddLine(lumora::WString(u"hi"));
    for (i32 step = 0; step < 151; ++step)  // lives 240 down to 90
        console_.Update();
    EXPECT_EQ(console_.lines[0]->alpha, 255);
    EXPECT_EQ(console_.lives[0], 89);
    console_.Update();
    EXPECT_EQ(console_.lines[0]->alpha, 252);
}

// --- The chat block ---

class ChatBlockTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Sender, text and item each shift a different channel (red, blue, and green for the items
        // below), so one letter per glyph is enough to tell which element coloured it.
        channel_.sender_shift.Set(-255, 0, 0);
        channel_.text_shift.Set(0, 0, -136);
        block_.Init(&data_);
        block_.SetFont(&font_);
        block_.SetPosition(0, 100);
        block_.SetSize(300, 30);
        block_.SetColors(&channel_);
        block_.SetMessage(&message_);
    }
    void AddElements(std::initializer_list<i32> kinds) {
        for (i32 kind : kinds) {
            if (kind == ChatElementTypes::Sender)
                message_.AddElement(new ChatSenderElement);
            else if (kind == ChatElementTypes::Text)
                message_.AddElement(new ChatTextElement);
            else {
                // An item carries its own shift, whereas senders and text take theirs from the
                // channel colours.
                ChatItemElement* item = new ChatItemElement;
                item->shift.Set(0, 100, 0);
                message_.AddElement(item);
            }
        }
    }
    // The sign of each drawn glyph's tint per channel: "r", "g", "b" for the negative or positive channel,
    // "-" for none.
    std::string GlyphTints() {
        // Items of an earlier draw must go first, or their glyphs would be counted again.
        ClearItems();
        block_.Draw(&render_);
        std::string tints;
        for (const lumora::DrawItem& item : Items()) {
            const lumora::i8* steps = item.item_palette_steps;
            if (steps[0] != 0)
                tints += 'r';
            else if (steps[1] != 0)
                tints += 'g';
            else if (steps[2] != 0)
                tints += 'b';
            else
                tints += '-';
        }
        return tints;
    }
    ChannelColors channel_;
    ChatMessage message_;
    ChatBlock block_;
};

// The nth marker switches to the nth element: "x" stays untinted, "Ann" is red, "hi" blue and
// "sword" green, which makes 1 + 3 + 2 + 5 glyphs.
TEST_F(ChatBlockTest, EachMarkerTakesItsElementsColour) {
    AddElements({ChatElementTypes::Sender, ChatElementTypes::Text, ChatElementTypes::Item});
    block_.SetText(
        u"x\x1f"
        u"Ann\x1f"
        u"hi\x1f"
        u"sword");
    // Before the first marker untinted; the markers draw nothing.
    EXPECT_EQ(GlyphTints(), "-rrrbbggggg");
    EXPECT_FALSE(system_.IsQuitRequested());
}

// Four markers meet a single element. The first one colours "Ann"; the other three find no
// element, so "hi" and "!" keep the sender's red.
TEST_F(ChatBlockTest, MarkersBeyondTheElementsChangeNothing) {
    AddElements({ChatElementTypes::Sender});
    block_.SetText(
        u"\x1f"
        u"Ann\x1f"
        u"hi\x1f\x1f"
        u"!");
    EXPECT_EQ(GlyphTints(), "rrrrrr");
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(ChatBlockTest, LeftAndRightStepTheLinksAndAreAlwaysConsumed) {
    AddElements(
        {ChatElementTypes::Sender, ChatElementTypes::Item, ChatElementTypes::Text, ChatElementTypes::Item});
    struct Step {
        i32 key;
        i32 selected;
    };
    // The selection counts links, not elements: the two items are links 0 and 1 although they are
    // elements 1 and 3. Right wraps from 1 to 0 and Left from 0 to 1.
    for (const Step& step :
         {Step{lumora::KeyCode::Right, 0}, Step{lumora::KeyCode::Right, 1}, Step{lumora::KeyCode::Right, 0},
          Step{lumora::KeyCode::Left, 1}, Step{lumora::KeyCode::Left, 0}}) {
        lumora::InputEvent key = Key(step.key);
        block_.HandleEvent(key);
        EXPECT_EQ(key.handled, 1u);
        EXPECT_EQ(block_.selected_link, step.selected);
    }

    ChatMessage no_links;
    no_links.AddElement(new ChatTextElement);
    block_.SetMessage(&no_links);
    // The steps above left link 0 selected. Starting from -1 shows that a message without links
    // selects nothing, even though the key is consumed.
    block_.selected_link = -1;
    lumora::InputEvent key = Key(lumora::KeyCode::Right);
    block_.HandleEvent(key);
    EXPECT_EQ(key.handled, 1u);
    EXPECT_EQ(block_.selected_link, -1);
    // no_links ends with this test while the block lives on in the fixture, so the block is
    // pointed back at the fixture's message.
    block_.SetMessage(&message_);
}

// Only the margin on the aligned side counts: the top one takes 3 off the line step of 10, and the
// bottom one leaves it as it is.
TEST_F(ChatBlockTest, TextHeightAddsTheMarginOfTheAlignment) {
    block_.SetDefaultMargins();
    block_.SetText(u"one");
    EXPECT_EQ(block_.TextHeight(), 10 - 3);  // AlignTop: the top margin
    block_.align = Alignment::AlignBottom;
    EXPECT_EQ(block_.TextHeight(), 10);
}

// Of the two added elements only the item can be selected, so the count is 1.
TEST(ChatModel, ChannelsAndSelectableCount) {
    Chat chat;
    chat.Reset();
    ASSERT_NE(chat.Channel(0), nullptr);
    EXPECT_EQ(chat.Channel(0)->sender_shift, (ColorShift{-255, 0, 0}));
    EXPECT_EQ(chat.Channel(2)->sender_shift, ColorShift());
    ChatMessage message;
    EXPECT_TRUE(message.IsEmty());
    message.AddElement(new ChatItemElement);
    message.AddElement(new ChatTextElement);
    EXPECT_EQ(message.selectable_count, 1u);
}

}  // namespace
}  // namespace game_test
