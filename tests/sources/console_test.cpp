// The console: switch words, help, teleport parameters, the command line's dispatch, clearing the chat
// window, and the debug overlay's lines.
#include "sources/Console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "sources/DebugInfo.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuChat.h"
#include "sources/GlobalData.h"
#include "tests/sources/GameGui/gui_render_fixture.h"
#include "tests/sources/GameGui/menu_fixture.h"
#include "tests/sources/game_data_fixture.h"

namespace game_test {
namespace {

using lumora::i32;
using lumora::u32;
using lumora::WString;

std::u16string Text(const WString& text) {
    return std::u16string(text.c_str(), text.length());
}

class ConsoleTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        console_.g_data = &global_data_;
        global_data_.console = &console_;
    }

    // Runs a command line; the reply lands in reply_.
    i32 Run(const char16_t* line) { return console_.Execute(WString(line), reply_); }

    GlobalData global_data_;
    Console console_;
    WString reply_;
};

TEST_F(ConsoleTest, StartsWithSoundAndFogOnly) {
    EXPECT_EQ(Console().flags, 0xC0u);
}

struct ToggleCase {
    const char* name;
    const char16_t* line;
    u32 bit;
};

class ConsoleToggle : public ConsoleTest, public testing::WithParamInterface<ToggleCase> {};

TEST_P(ConsoleToggle, FlipsTheSwitchOfTheWordAndBackAgain) {
    WString reply;
    ASSERT_EQ(Console::Toggle(&console_, WString(GetParam().line), reply), 1);
    EXPECT_EQ(console_.flags, 0xC0u ^ GetParam().bit);
    EXPECT_EQ(Text(reply), u"'Toggle' command success.");
    ASSERT_EQ(Console::Toggle(&console_, WString(GetParam().line), reply), 1);
    EXPECT_EQ(console_.flags, 0xC0u);
}

INSTANTIATE_TEST_SUITE_P(
    Words, ConsoleToggle,
    testing::Values(ToggleCase{"pos", u"/pos", 0x01}, ToggleCase{"grid", u"/grid", 0x02},
                    ToggleCase{"cursor", u"/cursor", 0x04}, ToggleCase{"info", u"/info", 0x08},
                    ToggleCase{"fps", u"/fps", 0x10}, ToggleCase{"flash", u"/flash", 0x20},
                    ToggleCase{"sound", u"/sound", 0x40}, ToggleCase{"fog", u"/fog", 0x80},
                    ToggleCase{"upper_case", u"/FPS", 0x10}, ToggleCase{"ends_at_a_blank", u"/fps now", 0x10},
                    ToggleCase{"without_slash", u"grid", 0x02}, ToggleCase{"after_text", u"say /Fog", 0x80}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleTest, AnUnknownSwitchWordChangesNothing) {
    for (const char16_t* line : {u"/fpsx", u"/", u"", u"/ fps", u"/?"}) {
        WString reply;
        EXPECT_EQ(Console::Toggle(&console_, WString(line), reply), 0);
        EXPECT_EQ(Text(reply), u"ERROR: Wrong command.");
        EXPECT_EQ(console_.flags, 0xC0u);
    }
}

TEST_F(ConsoleTest, HelpListsTheCommandsLineByLine) {
    const std::u16string expected =
        u"Console command format: /<command> [param1] [param2]...\n"
        u"\n"
        u"Commands list:\n"
        u"? - show this message\n"
        u"cls - clear chat log\n"
        u"pos - show/hide local player positions\n"
        u"info - show/hide debug info\n"
        u"grid - show/hide map grid\n"
        u"cursor - show/hide cursor cell position\n"
        u"fps - show/hide FPS\n"
        u"flash - turn on/off 'flashman' mode\n"
        u"sound - turn on/off sound\n"
        u"tlp - teleportation\n"
        u"tlp params:\n"
        u"   <x>:<y>:[z] - new location coordinates\n";
    EXPECT_EQ(Console::Help(&console_, WString(), reply_), 1);
    EXPECT_EQ(Text(reply_), expected);
    EXPECT_EQ(Run(u"/?"), 1);
    EXPECT_EQ(Text(reply_), expected);
    EXPECT_EQ(Run(u"/HELP me"), 1);
    EXPECT_EQ(Text(reply_), expected);
}

struct TeleportCase {
    const char* name;
    const char16_t* params;
    bool valid;
    TeleportTarget target;
};

class ConsoleTeleport : public ConsoleTest, public testing::WithParamInterface<TeleportCase> {};

TEST_P(ConsoleTeleport, ReadsTheTargetOrRefusesTheParameters) {
    TeleportTarget target;
    ASSERT_EQ(ParseTeleportTarget(WString(GetParam().params), target), GetParam().valid);
    if (GetParam().valid) {
        EXPECT_EQ(target.x, GetParam().target.x);
        EXPECT_EQ(target.y, GetParam().target.y);
        EXPECT_EQ(target.z, GetParam().target.z);
        EXPECT_EQ(target.has_z, GetParam().target.has_z);
        return;
    }
    EXPECT_EQ(Console::Teleport(&console_, WString(GetParam().params), reply_), 1);
    EXPECT_EQ(Text(reply_), u"ERROR: bad parameters specified");
}

INSTANTIATE_TEST_SUITE_P(
    Parameters, ConsoleTeleport,
    testing::Values(TeleportCase{"current_layer", u"10:12", true, {10, 12, 0, false}},
                    TeleportCase{"layer_given", u"10:12:3", true, {10, 12, 3, true}},
                    TeleportCase{"empty_layer", u"10:12:", true, {10, 12, 0, false}},
                    TeleportCase{"negative", u"-1:300:7", true, {-1, 300, 7, true}},
                    TeleportCase{"x_only", u"10", false, {}}, TeleportCase{"letters", u"a:b", false, {}},
                    TeleportCase{"empty", u"", false, {}}, TeleportCase{"empty_x", u":5", false, {}},
                    TeleportCase{"empty_y", u"5:", false, {}}, TeleportCase{"bad_layer", u"1:2:x", false, {}},
                    TeleportCase{"fourth_piece", u"1:2:3:4", false, {}},
                    TeleportCase{"blank_inside", u"1: 2", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleTest, TeleportWithoutAGameSessionIsRefused) {
    EXPECT_EQ(Run(u"/tlp   10:12:3"), 0);
    EXPECT_EQ(Text(reply_), u"ERROR: No game session.");
    EXPECT_EQ(Run(u"/tlp 10"), 1);
    EXPECT_EQ(Text(reply_), u"ERROR: bad parameters specified");
}

TEST_F(ConsoleTest, TeleportWithoutGlobalDataRaisesItsAssertion) {
    console_.g_data = nullptr;
    EXPECT_EQ(Console::Teleport(&console_, WString(u"1:2"), reply_), 0);
    EXPECT_TRUE(Asserted("g_data"));
}

TEST_F(ConsoleTest, TheCommandLineReachesEachHandlerByItsWord) {
    std::vector<std::string> calls;
    static std::vector<std::string>* record = nullptr;
    record = &calls;
    console_.toggle = [](Console*, const WString& text, WString&) {
        record->push_back("toggle " + std::string(text.c_str(), text.c_str() + text.length()));
        return 1;
    };
    console_.help = [](Console*, const WString&, WString&) {
        record->push_back("help");
        return 1;
    };
    console_.teleport = [](Console*, const WString& text, WString&) {
        record->push_back("teleport " + std::string(text.c_str(), text.c_str() + text.length()));
        return 1;
    };
    console_.clear_log = [](Console*, const WString&, WString&) {
        record->push_back("clear");
        return 1;
    };
    for (const char16_t* line : {u"/grid on", u"/?", u"/tlp 1:2", u"/CLS", u"/help"})
        EXPECT_EQ(Run(line), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"toggle /grid on", "help", "teleport 1:2", "clear", "help"}));
    EXPECT_EQ(Run(u"/jump 1"), 0);
    EXPECT_EQ(Text(reply_), u"ERROR: No handler registered for this command");
    EXPECT_EQ(calls.size(), 5u);
    record = nullptr;
}

// The clear command empties the chat window's history, refilled at once when the window is shown.
class ConsoleClearLog : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        SetUpScreen(kLandscape);
        InitGui();
        gui_->CloseAll();
        console_.g_data = &data_;
    }
    void TearDown() override {
        if (gui_)
            gui_->CloseAll();
        MenuTest::TearDown();
    }

    Console console_;
};

TEST_F(ConsoleClearLog, EmptiesTheChatWindowsHistory) {
    MenuChat* chat = gui_->menu_chat;
    chat->ctb_history.SetText(u"ann\x1f hello\nbob\x1f hi\n");
    gui_->root_form->ShowForm(chat);
    ASSERT_GT(chat->w_history.height, 0);
    WString reply;
    EXPECT_EQ(console_.Execute(WString(u"/cls"), reply), 1);
    EXPECT_TRUE(chat->ctb_history.text.empty());
    EXPECT_EQ(chat->w_history.height, 0);
}

// --- The debug overlay ---

class DebugOverlayTest : public GuiRenderTest {
protected:
    void SetUp() override {
        GuiRenderTest::SetUp();
        FillMonospaceFont(font_);
        font_.render = &render_;
        global_data_.font_5b = &font_;
        global_data_.console = &console_;
        console_.g_data = &global_data_;
        font_.DrawText("A", 50, 42);
        first_line_y_ = Items().at(0).item_corners[1];
        render_.Flush();
        ClearItems();
    }

    // The drawn lines, by the screen row of their glyphs, each with its left edge.
    std::map<i32, std::pair<i32, std::string>> Lines() const {
        std::map<i32, std::pair<i32, std::string>> lines;
        for (const lumora::DrawItem& item : Items()) {
            const i32 index = static_cast<i32>(item.item_frame - font_.glyph_frames[0].data());
            auto [entry, added] =
                lines.try_emplace(item.item_corners[1], item.item_corners[0], std::string());
            entry->second.second += static_cast<char>(32 + index);
        }
        return lines;
    }

    // The texts of the lines drawn, top to bottom, checking that they start at x 50 and 10 pixels apart
    // from the overlay's first row.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        i32 row = first_line_y_;
        for (const auto& [y, line] : Lines()) {
            EXPECT_EQ(y, row) << line.second;
            EXPECT_EQ(line.first, 50) << line.second;
            texts.push_back(line.second);
            row += 10;
        }
        return texts;
    }

    lumora::Font font_;
    GlobalData global_data_;
    Console console_;
    i32 first_line_y_ = 0;
};

TEST_F(DebugOverlayTest, TheStartingSwitchesShowNothing) {
    DrawDebugInfo(&global_data_);
    EXPECT_TRUE(Items().empty());
}

TEST_F(DebugOverlayTest, ShowsTheSwitchedOnLinesInWhiteAndPutsTheFontBack) {
    DebugInfo& info = global_data_.debug_info;
    info.frame_rate = (20 << 16) + 0x8000;
    info.location_x = -3;
    info.location_y = 4;
    info.location_z = 1;
    info.last_key = 0xFFFF;
    info.cursor_cell_x = 7;
    info.cursor_cell_y = -2;
    info.cursor_x = (120 << 16) + 0xFFFF;
    info.cursor_y = 96 << 16;
    info.ping = 250;
    info.max_ping = 900;
    info.ping_count = 12;
    info.actor_count = 5;
    info.players_drawn = 3;
    info.chase_range = 6;
    info.buff_count = 2;
    info.effect_count = 9;
    info.buffs_to_remove = 1;
    info.removals_confirmed = 4;
    font_.color = 0x0F0;
    console_.flags = kConsoleFps | kConsolePos | kConsoleInfo;
    DrawDebugInfo(&global_data_);
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"FPS: 20", "LOC: -3:4:1", "VK: 65535", "CUR C: 7:-2", "CUR R: 120:96",
                                        "PING: 250", "MPING: 900", "PING#: 12", "PL#: 5", "PL DRW#: 3",
                                        "CRNG: 6", "BFS#: 2", "FXS#: 9", "BF_R: 1", "BF_C: 4"}));
    EXPECT_EQ(Items().at(0).item_mask, 0xFFFF);
    EXPECT_EQ(font_.color, 0x0F0u);
    EXPECT_EQ(info.players_drawn, 0);
}

struct OverlayCase {
    const char* name;
    u32 flags;
    std::vector<std::string> texts;
};

class DebugOverlayLines : public DebugOverlayTest, public testing::WithParamInterface<OverlayCase> {};

TEST_P(DebugOverlayLines, StackFromTheFirstRow) {
    console_.flags = GetParam().flags;
    DrawDebugInfo(&global_data_);
    std::vector<std::string> texts = Texts();
    texts.resize(std::min(texts.size(), GetParam().texts.size()));
    EXPECT_EQ(texts, GetParam().texts);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, DebugOverlayLines,
    testing::Values(
        OverlayCase{"info_only", kConsoleInfo, {"VK: 0", "CUR C: 0:0"}},
        OverlayCase{"fps_and_info", kConsoleFps | kConsoleInfo, {"FPS: 0", "VK: 0"}},
        OverlayCase{
            "fps_pos_info", kConsoleFps | kConsolePos | kConsoleInfo, {"FPS: 0", "LOC: 0:0:0", "VK: 0"}},
        OverlayCase{"pos_only", kConsolePos, {"LOC: 0:0:0"}},
        OverlayCase{"map_switches_draw_nothing", kConsoleGrid | kConsoleCursor | kConsoleFlash, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
