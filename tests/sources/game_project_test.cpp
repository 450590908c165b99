// The game object under the desktop shell: the program's description as the shell uses it, start-up on
// generated packs (its first screen, a missing entry ending it), cleared frames, the frame rate, the quit
// flag and the master session's end.
#include "sources/GameProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/render2d.h"
#include "engine/shell/shell.h"
#include "engine/system/system.h"
#include "host/entry.h"
#include "host/testing.h"
#include "sources/GameGui/MenuMain.h"
#include "sources/GameGui/MenuSettings.h"
#include "sources/GameGui/Widget.h"
#include "sources/GamePlay.h"
#include "sources/Network/ConnectManager.h"
#include "tests/sources/program_folder_fixture.h"
#include "tools/gamedata/config_files.h"
#include "tools/gamedata/fixtures.h"

namespace {

const std::string kTitle = std::string("Duskmere Online [") + DM_WEB_SITE_SETTING + "]";

class GameProjectTest : public game_test::ProgramFolderTest {
protected:
    void WriteAcceptedTerms() {
        gamedata::ConfigFile config;
        config.agreement = {0, 4, 4};
        WriteConfig(config);
    }
};

// What the run sees at its presents; every check runs inside the run, where the game object exists.
struct PresentWatch {
    int presents = 0;
    std::vector<uint32_t> first_frame;
    bool second_frame_redrawn = false;
    lumora::i32 measured_rate = -1;  // frame rate x 100 at the 61st present
    lumora::Fixed shown_rate = -1;   // the debug overlay's value then
    lumora::i32 log_level = -1;

    static void OnPresent(void* user) {
        auto* run = static_cast<PresentWatch*>(user);
        auto* game = static_cast<GameProject*>(lumora::Shell().game);
        ++run->presents;
        host::test::Frame frame{};
        const bool whole = host::test::LastFrame(&frame) && frame.width == 320 && frame.height == 240 &&
                           frame.bits_per_pixel == 32;
        if (run->presents == 1) {
            // White left in the back buffer: the next frame repeats the first only if the game cleared it.
            if (whole)
                run->first_frame.assign(frame.pixels, frame.pixels + 320 * 240);
            lumora::Render2D* render = game->render;
            for (int i = 0; i < render->width * render->height; ++i)
                render->back_buffer[i] = 0xFFFF;
            run->log_level = game->system->log_level;
        }
        if (run->presents == 2)
            run->second_frame_redrawn =
                whole && !run->first_frame.empty() &&
                std::equal(run->first_frame.begin(), run->first_frame.end(), frame.pixels);
        if (run->presents == 61) {
            run->measured_rate = game->frame_rate;
            run->shown_rate = game->g_data->debug_info.frame_rate;
            game->system->RequestQuit();
        }
    }
};

// Steps are due every 33 ms from tick 1000 and run at the first 10 ms pass after: frame 30 is drawn at
// tick 1960, frame 60 at 2950, so the rate measured at frame 60 is 3000000 / 990 and frame 61 shows it.
TEST_F(GameProjectTest, RunsUnderTheShellWithClearedFramesAndItsFrameRate) {
    gamedata::fixtures::StartupPack().WriteTo(folder_.path());
    PresentWatch run;
    host::test::OnPresent(&PresentWatch::OnPresent, &run);
    EXPECT_EQ(lumora::RunShell(host::ProgramInstance(), GetAppInfo, CreateGame), 0);

    EXPECT_EQ(run.presents, 61);
    EXPECT_TRUE(run.second_frame_redrawn);
    EXPECT_EQ(run.measured_rate, 3030);
    EXPECT_EQ(run.shown_rate, 1985740);  // 30.30 in 16.16
    EXPECT_EQ(run.log_level, 4);
    const std::string window = "CreateWindowExW \"Duskmere\" \"" + kTitle + "\" 0x8A0008 646x505";
    EXPECT_GE(host::test::JournalFind(window.c_str()), 0) << window;
    const std::string log = Log();
    for (const std::string& line : {std::string("System memory pool size init : 1413120\n"),
                                    std::string("Opening pack file: duskmere.pak\n"),
                                    "App. name: Duskmere Title: " + kTitle + " Ver: 0.4.4\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "in\n" << log;
}

TEST_F(GameProjectTest, HandsItsRendererToTheSystemAndStopsAtTheQuitFlag) {
    lumora::System system;
    system.Init("Duskmere", 0x159000);
    {
        GameProject game(&system);
        EXPECT_EQ(system.render, game.render);
        EXPECT_EQ(game.g_data->render, game.render);
        system.RequestQuit();
        EXPECT_EQ(game.Update(), 0);
    }
    system.Shutdown();
}

// The help manager reads the read help topics as the game object is built and writes them when it goes.
TEST_F(GameProjectTest, KeepsTheReadHelpTopicsAcrossTheRun) {
    {
        std::ofstream out(std::string(folder_.path()) + "dm_help.hst", std::ios::binary);
        out.write("\0\0\0\0\1\0\0\0\5\14", 10);
    }
    lumora::System system;
    system.Init("Duskmere", 0x159000);
    {
        GameProject game(&system);
        EXPECT_EQ(game.g_data->help_manager, &game.help_manager);
        EXPECT_TRUE(game.help_manager.IsShown(5));
        EXPECT_TRUE(game.help_manager.IsShown(12));
        EXPECT_FALSE(game.help_manager.IsShown(0));
        game.help_manager.shown_topics |= 1;
    }
    system.Shutdown();
    std::ifstream in(std::string(folder_.path()) + "dm_help.hst", std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved, std::string("\0\0\0\0\1\0\0\0\0\5\14", 11));
}

// A master session whose step reports its end is deleted in that step; one still alive goes with the game.
TEST_F(GameProjectTest, DeletesTheMasterSessionThatEnds) {
    lumora::System system;
    system.Init("Duskmere", 0x159000);
    {
        GameProject game(&system);
        game.g_data->game_gui = nullptr;  // not initialised here: the session shows nothing
        game.g_data->connect_manager = new ConnectManager;
        EXPECT_EQ(game.Update(), 1);
        ASSERT_NE(game.g_data->connect_manager, nullptr);  // Idle: nothing to end
        game.g_data->connect_manager->g_data = game.g_data;
        game.g_data->connect_manager->state = ConnectManagerState::InSession;  // with no connection
        EXPECT_EQ(game.Update(), 1);
        EXPECT_EQ(game.g_data->connect_manager, nullptr);
        game.g_data->connect_manager = new ConnectManager;
    }
    system.Shutdown();
}

// A game session that waits for its connection (its step goes on) and a master session whose connection is
// gone (its step ends it); their traffic lines, written as they are deleted, tell them apart.
struct TwoSessions {
    GamePlay* game;
    ConnectManager* master;

    explicit TwoSessions(GlobalData* g_data, bool game_ends)
        : game(new GamePlay), master(new ConnectManager) {
        game->g_data = g_data;
        game->net_client.g_data = g_data;
        game->net_client.bytes_written = 11;
        game->game_server_nick = u"Northwind";
        game->state = game_ends ? GamePlayState::None : GamePlayState::Connecting;
        master->g_data = g_data;
        master->net_client.g_data = g_data;
        master->net_client.bytes_written = 22;
        master->state = game_ends ? ConnectManagerState::Idle : ConnectManagerState::InSession;
        g_data->game_play = game;
        g_data->connect_manager = master;
    }
};

// Where each session's traffic line stands in the log; -1 when it was not written.
std::pair<long, long> TrafficLinePositions(const std::string& log) {
    const auto at = [&](const char* line) {
        const size_t found = log.find(line);
        return found == std::string::npos ? -1L : static_cast<long>(found);
    };
    return {at("Traffic @ Total Read: 0 Total Write: 11"), at("Traffic @ Total Read: 0 Total Write: 22")};
}

class GameProjectSessions : public GameProjectTest, public testing::WithParamInterface<bool> {};

// The session whose step ends it is deleted first, the other right after, in the same step.
TEST_P(GameProjectSessions, ASessionThatEndsTakesTheOtherWithIt) {
    const bool game_ends = GetParam();
    lumora::System system;
    system.Init("Duskmere", 0x159000);
    {
        GameProject game(&system);
        game.g_data->game_gui = nullptr;  // not initialised here: the sessions show nothing
        TwoSessions sessions(game.g_data, game_ends);
        EXPECT_EQ(game.Update(), 1);
        EXPECT_EQ(game.g_data->game_play, nullptr);
        EXPECT_EQ(game.g_data->connect_manager, nullptr);
        const auto [game_line, master_line] = TrafficLinePositions(Log());
        ASSERT_GE(game_line, 0);
        ASSERT_GE(master_line, 0);
        EXPECT_EQ(game_line < master_line, game_ends);
    }
    EXPECT_FALSE(system.IsQuitRequested());
    system.Shutdown();
}

INSTANTIATE_TEST_SUITE_P(Ending, GameProjectSessions, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "game" : "master"); });

// Sessions left at the end go with the game object, the game session first; it saves the server's hotkeys.
TEST_F(GameProjectTest, TheGameObjectDeletesTheGameSessionBeforeTheMasterSession) {
    lumora::System system;
    system.Init("Duskmere", 0x159000);
    {
        GameProject game(&system);
        game.g_data->game_gui = nullptr;
        TwoSessions sessions(game.g_data, false);
    }
    const auto [game_line, master_line] = TrafficLinePositions(Log());
    ASSERT_GE(game_line, 0);
    EXPECT_LT(game_line, master_line);
    EXPECT_FALSE(ReadFile("dm_Northwind.cfg").empty());
    system.Shutdown();
}

// A widget that says when it is deleted.
class DeletionProbe : public Widget {
public:
    explicit DeletionProbe(bool* deleted) : deleted_(deleted) {}
    ~DeletionProbe() override { *deleted_ = true; }

private:
    bool* deleted_;
};

// Widgets handed over while one of their own calls ran go after the GUI's update, and those left at the end
// go with the GUI.
TEST_F(GameProjectTest, DeletesTheHandedOverWidgetsAfterTheGuisUpdateAndAtItsEnd) {
    lumora::System system;
    system.Init("Duskmere", 0x159000);
    bool at_update = false;
    bool at_end = false;
    {
        GameProject game(&system);
        game.g_data->game_gui = nullptr;
        Widget::DeleteLater(new DeletionProbe(&at_update));
        EXPECT_EQ(game.Update(), 1);
        EXPECT_TRUE(at_update);
        Widget::DeleteLater(new DeletionProbe(&at_end));
    }
    EXPECT_TRUE(at_end);
    system.Shutdown();
}

// What the first drawn frame shows; the run ends there.
struct FirstScreen {
    int presents = 0;
    bool settings_first_run = false;  // the settings fill the screen as the foreground window
    bool main_menu = false;           // the main menu is the foreground window

    static void OnPresent(void* user) {
        auto* run = static_cast<FirstScreen*>(user);
        auto* game = static_cast<GameProject*>(lumora::Shell().game);
        if (++run->presents > 1)
            return;
        GameGui& gui = game->game_gui;
        const Form* settings = gui.menu_settings;
        const Form* main_menu = gui.menu_main;
        run->settings_first_run = gui.ForegroundWindow() == settings &&
                                  gui.menu_settings->layout_variant == 1 && !gui.menu_main->Visible();
        run->main_menu = gui.ForegroundWindow() == main_menu && !gui.menu_settings->Visible();
        game->system->RequestQuit();
    }
};

TEST_F(GameProjectTest, AFirstRunShowsTheSettingsInTheirFirstRunForm) {
    gamedata::fixtures::StartupPack().WriteTo(folder_.path());
    FirstScreen run;
    host::test::OnPresent(&FirstScreen::OnPresent, &run);
    EXPECT_EQ(lumora::RunShell(host::ProgramInstance(), GetAppInfo, CreateGame), 0);
    EXPECT_EQ(run.presents, 1);
    EXPECT_TRUE(run.settings_first_run);
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
}

TEST_F(GameProjectTest, AcceptedTermsShowTheMainMenu) {
    gamedata::fixtures::MainMenuPack().WriteTo(folder_.path());
    WriteAcceptedTerms();
    FirstScreen run;
    host::test::OnPresent(&FirstScreen::OnPresent, &run);
    EXPECT_EQ(lumora::RunShell(host::ProgramInstance(), GetAppInfo, CreateGame), 0);
    EXPECT_EQ(run.presents, 1);
    EXPECT_TRUE(run.main_menu);
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
}

struct MissingEntry {
    const char* entry;
    const char* assertion;  // the expression of the assertion line that ends start-up
};

class MissingEntryTest : public GameProjectTest, public testing::WithParamInterface<MissingEntry> {};

// Each required entry taken out of the start-up pack ends start-up with its step's assertion; no frame is
// drawn and no later step runs.
TEST_P(MissingEntryTest, EndsStartUpWithTheStepsAssertion) {
    gamedata::PackBuilder pack = gamedata::fixtures::StartupPack();
    pack.Remove(GetParam().entry);
    pack.WriteTo(folder_.path());
    FirstScreen run;
    host::test::OnPresent(&FirstScreen::OnPresent, &run);
    EXPECT_EQ(lumora::RunShell(host::ProgramInstance(), GetAppInfo, CreateGame), lumora::kExitFailure);
    EXPECT_EQ(run.presents, 0);
    const std::string log = Log();
    const std::string line = std::string("ERROR: assert failed `") + GetParam().assertion + "`";
    const size_t at = log.find(line);
    ASSERT_NE(at, std::string::npos) << line << " in\n" << log;
    EXPECT_EQ(log.find("ERROR: assert failed", at + line.size()), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Entries, MissingEntryTest,
    testing::Values(
        MissingEntry{"ingame/gui.dt", "game_graphics.Init(&global_data)"},
        MissingEntry{"ingame/flags.dt", "game_graphics.Init(&global_data)"},
        MissingEntry{"sounds/env_locations.dat", "LoadEnvLocationsDescr()"},
        MissingEntry{"sounds/env_buildings.dat", "LoadEnvBuildingsDescr()"},
        MissingEntry{"local/languages.dat", "language.Init(&global_data)"},
        MissingEntry{"local/kbd_rus.dat", "language.Init(&global_data)"},
        MissingEntry{"local/menu_rus.dat", "gui_strings.LoadTable(current_language_id, \"local/menu\")"},
        MissingEntry{"weapons.dat", "items_table.Init( &global_data )"},
        MissingEntry{"usable.dat", "items_table.Init( &global_data )"},
        MissingEntry{"icons/item_icons.dt", "icons_table.Init( &global_data )"},
        MissingEntry{"monsters.dat", "monster_table.Init(&global_data, \"monsters.dat\")"},
        MissingEntry{"iaobjects.dat", "ia_object_table.Init(&global_data, \"iaobjects.dat\")"},
        MissingEntry{"classes.dat", "classes_table.Init(&global_data, \"classes.dat\")"},
        MissingEntry{"hair_colors.dat", "hair_colors_table.Init(&global_data, \"hair_colors.dat\")"},
        MissingEntry{"skills.dat", "skills_table.Init(&global_data, \"skills.dat\")"},
        MissingEntry{"bonuses.dat", "bonuses_table.Init(&global_data, \"bonuses.dat\")"},
        MissingEntry{"npc_dolls.dat", "npc_dolls_table.Init(&global_data, \"npc_dolls.dat\")"},
        MissingEntry{"monsters_dt.dat", "monster_dts.LoadTable(\"monsters_dt.dat\")"}));

}  // namespace
