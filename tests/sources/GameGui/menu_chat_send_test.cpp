// The chat windows in a game session: the line sent (against bytes laid out by hand) and the player's own
// line in the history, lines that send nothing, console commands typed as lines, and the channel window's
// edit line, channel and blocks.
#include <gtest/gtest.h>

#include <string>

#include "sources/Chat/Chat.h"
#include "sources/Console.h"
#include "sources/GameGui/ChatBlock.h"
#include "sources/GameGui/MenuChat.h"
#include "sources/GameGui/MenuChatNew.h"
#include "sources/GameGui/MenuRadial_Chat1.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/Network/NetClient.h"
#include "tests/sources/GameGui/gui_probe.h"
#include "tests/sources/cursor_world_fixture.h"

namespace game_test {
namespace {

class ChatWindowsTest : public CursorWorldTest {
protected:
    void SetUp() override {
        CursorWorldTest::SetUp();
        Connect();
        hero_->SetName(lumora::WString(u"Aldric"));
        play_.chat.g_data = &data_;
        play_.chat.Reset();
        console_.g_data = &data_;
    }
    void TearDown() override {
        if (gui_)
            gui_->CloseAll();
        Widget::DeleteQueued();
        CursorWorldTest::TearDown();
    }

    // A message of the channel: a sender and a text.
    void AddMessage(lumora::u32 channel, const char* name, const char16_t* line) {
        auto* message = new ChatMessage;
        message->g_data = &data_;
        auto* sender = new ChatSenderElement;
        sender->name = lumora::String(name);
        auto* text = new ChatTextElement;
        text->text = lumora::WString(line);
        message->elements.push_back(sender);
        message->elements.push_back(text);
        play_.chat.messages[channel].push_back(message);
    }
    MenuChat& chat() { return *gui_->menu_chat; }
    MenuChatNew& channels() { return *gui_->menu_chat_new; }
    std::u16string History() { return chat().ctb_history.text.c_str(); }
    std::u16string Title() { return channels().lb_title.text.c_str(); }
    std::u16string GuiText(int id) { return GuiString(&data_, id).c_str(); }
    void Input(lumora::InputEvent event) {
        gui_->HandleEvent(event);
        Widget::DeleteQueued();
    }
};

TEST_F(ChatWindowsTest, SendWritesTheLineAndAddsTheHerosOwnLineToTheHistory) {
    gui_->root_form->ShowForm(&chat());
    chat().eb_message.SetText(u"hi :)");
    PressKey(lumora::Fire);  // through the send key
    // CLP_CHAT_MSG: u16 count of UTF-16 units, then the units
    EXPECT_EQ(Received(14), std::string("\x0e\x0f\x05\x00h\x00i\x00 \x00:\x00)\x00", 14));
    EXPECT_EQ(History(), u"Aldric\x1f hi \uE000\n");
    EXPECT_EQ(chat().ctb_history.name_tint, (lumora::ColorShift{0, 0, -255}));
    EXPECT_TRUE(chat().eb_message.text.empty());
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(ChatWindowsTest, LinesOfNothingButMarkersSendNothingAndMarkersNeverGoOut) {
    gui_->root_form->ShowForm(&chat());
    const lumora::u32 sent = total_packets;
    chat().Send();
    chat().eb_message.SetText(u"\x1f\x1e");
    chat().Send();
    EXPECT_EQ(total_packets, sent);
    EXPECT_TRUE(History().empty());

    hero_->SetName(lumora::WString(u"Al\x1e\x1f"));
    chat().eb_message.SetText(
        u"a\x1f"
        u"b");
    chat().Send();
    EXPECT_EQ(Received(8), std::string("\x08\x0f\x02\x00"
                                       "a\x00"
                                       "b\x00",
                                       8));
    EXPECT_EQ(History(), u"Al\x1f ab\n");
}

TEST_F(ChatWindowsTest, TheChannelWindowSendsWithoutEchoAndTypingGoesToItsEditLine) {
    AddMessage(0, "Ann", u"hi");
    gui_->root_form->ShowForm(&channels());
    EXPECT_TRUE(channels().eb_message.IsFocused());
    EXPECT_EQ(Title(), GuiText(80));
    ASSERT_EQ(channels().blocks.size(), 1u);
    Input(Key(lumora::Up));
    ASSERT_TRUE(channels().blocks[0]->IsFocused());
    ASSERT_FALSE(channels().eb_message.IsFocused());
    Input(Event(lumora::Char, 'x'));
    EXPECT_TRUE(channels().eb_message.IsFocused());
    EXPECT_EQ(std::u16string(channels().eb_message.text.c_str()), u"x");
    channels().Send();
    EXPECT_EQ(Received(6), std::string("\x06\x0f\x01\x00x\x00", 6));
    EXPECT_TRUE(History().empty());
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(ChatWindowsTest, AChannelChosenWhileHiddenShowsAtTheNextShowAndTheRadialRebuildsAShownWindow) {
    channels().SetChannel(2);
    EXPECT_EQ(channels().channel, 2u);
    gui_->root_form->ShowForm(&channels());
    EXPECT_EQ(Title(), GuiText(87));

    AddMessage(1, "Ann", u"hi");
    channels().ShowForm(gui_->menu_radial_chat1);
    PressKey(lumora::Fire);  // the centre: the private channel
    EXPECT_FALSE(gui_->menu_radial_chat1->Visible());
    EXPECT_EQ(channels().channel, 1u);
    EXPECT_EQ(Title(), GuiText(86));
    ASSERT_EQ(channels().blocks.size(), 1u);
    const ChatBlock& block = *channels().blocks[0];
    EXPECT_EQ(block.id, 5);
    EXPECT_EQ(std::u16string(block.text.c_str()),
              u"\x1f"
              u"Ann: \x1fhi");
    EXPECT_EQ(block.colors, play_.chat.Channel(1));
    EXPECT_TRUE(channels().eb_message.IsFocused());
    channels().Close();
    Widget::DeleteQueued();
    EXPECT_TRUE(channels().blocks.empty());
    EXPECT_FALSE(system_.IsQuitRequested());
}

// The channel window's right edge line runs down beside the send button to the window's bottom edge and
// no further.
TEST_F(ChatWindowsTest, TheChannelWindowsRightLineEndsAtItsBottomEdge) {
    gui_->root_form->ShowForm(&channels());
    const Frame& right = channels().decoration[7];
    EXPECT_EQ(right.picture, graphics_->pictures[GPI_FRAME_SLIM_RIGHT]);
    EXPECT_EQ(right.y + right.height, channels().window_frame.height);
}

struct ConsoleLineCase {
    const char* name;
    const char16_t* line;
    std::u16string history;  // after the history "Ann\x1f hi\n"
    lumora::u32 flags;       // the console's switches afterwards; 0xC0 at the start
};

class ChatConsoleLines : public ChatWindowsTest, public testing::WithParamInterface<ConsoleLineCase> {};

// A line that begins with "/" is a console command, from either chat window: it runs, its reply ends the
// chat history, and nothing goes to the server; the edit line is emptied.
TEST_P(ChatConsoleLines, RunInTheConsoleWithTheReplyInTheHistory) {
    for (const bool channel_window : {false, true}) {
        SCOPED_TRACE(channel_window ? "channel window" : "chat window");
        console_.flags = 0xC0;
        chat().ClearHistory();
        lumora::WString earlier(u"Ann\x1f hi");
        chat().AddMessage(earlier);
        EditBox& edit = channel_window ? channels().eb_message : chat().eb_message;
        gui_->root_form->ShowForm(channel_window ? static_cast<Form*>(&channels()) : &chat());
        edit.SetText(GetParam().line);
        const lumora::u32 sent = total_packets;
        if (channel_window)
            channels().Send();
        else
            chat().Send();
        EXPECT_EQ(total_packets, sent);
        EXPECT_EQ(History(), GetParam().history);
        EXPECT_EQ(console_.flags, GetParam().flags);
        EXPECT_TRUE(edit.text.empty());
        gui_->CloseAll();
    }
    EXPECT_FALSE(system_.IsQuitRequested());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ChatConsoleLines,
    testing::Values(ConsoleLineCase{"switch", u"/FPS", u"Ann\x1f hi\n'Toggle' command success.\n", 0xD0},
                    ConsoleLineCase{"unknown_word", u"/dance",
                                    u"Ann\x1f hi\nERROR: No handler registered for this command\n", 0xC0},
                    ConsoleLineCase{"slash_alone", u"/",
                                    u"Ann\x1f hi\nERROR: No handler registered for this command\n", 0xC0},
                    ConsoleLineCase{"bad_teleport", u"/tlp 10",
                                    u"Ann\x1f hi\nERROR: bad parameters specified\n", 0xC0},
                    ConsoleLineCase{"clear", u"/cls", u"", 0xC0}),
    [](const auto& info) { return std::string(info.param.name); });

// The help's lines go to the history as the console writes them: "<x>:<y>:[z]" keeps its bracket where a
// chat line would show a smiley.
TEST_F(ChatWindowsTest, TheConsolesHelpEndsTheHistoryAsWritten) {
    gui_->root_form->ShowForm(&chat());
    chat().eb_message.SetText(u"/help");
    chat().Send();
    lumora::WString help;
    Console::Help(&console_, lumora::WString(), help);
    EXPECT_EQ(History(), std::u16string(help.c_str()));
    EXPECT_NE(History().find(u"   <x>:<y>:[z] - new location coordinates\n"), std::u16string::npos);
}

// A teleport typed into the chat asks the game server for the location change and sends no chat line; a
// line with the slash further in is chat.
TEST_F(ChatWindowsTest, ATeleportTypedIntoTheChatAsksForTheLocationAndAnInnerSlashIsChat) {
    gui_->root_form->ShowForm(&chat());
    chat().eb_message.SetText(u"/tlp 10:12");
    chat().Send();
    const lumora::Point cell = hero_->CellPosition();
    // CLP_CHANGE_LOCATION: the hero's cell, then the location x, y and the current layer
    EXPECT_EQ(Received(7), std::string({'\x07', '\x07', static_cast<char>(cell.x), static_cast<char>(cell.y),
                                        '\x0a', '\x0c', static_cast<char>(play_.location.world_pos.z)}));
    EXPECT_EQ(History(), u"'Teleport' command success!\n");

    chat().eb_message.SetText(u" /fps");
    chat().Send();
    EXPECT_EQ(Received(14), std::string("\x0e\x0f\x05\x00 \x00/\x00"
                                        "f\x00p\x00s\x00",
                                        14));
    EXPECT_EQ(console_.flags, 0xC0u);
    EXPECT_FALSE(system_.IsQuitRequested());
}

}  // namespace
}  // namespace game_test
