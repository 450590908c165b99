// The game object under the desktop shell: the program's description as the shell uses it, cleared
// frames, the frame rate and the quit flag.
#include "sources/GameProject.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/render2d.h"
#include "engine/shell/shell.h"
#include "engine/system/system.h"
#include "host/entry.h"
#include "host/testing.h"
#include "sources/Network/ConnectManager.h"

namespace {

const std::string kTitle = std::string("Duskmere Online [") + DM_WEB_SITE_SETTING + "]";

class GameProjectTest : public testing::Test {
protected:
    void SetUp() override {
        host::test::ResetAll();
        host::test::SetModuleFileName((std::string(folder_.path()) + "program").c_str());
        host::test::SetInstanceNamespace(testing::UnitTest::GetInstance()->current_test_info()->name());
        host::test::UseManualClock(true);
        host::test::SetTickBase(1000);
    }
    void TearDown() override {
        host::test::OnPresent(nullptr, nullptr);
        host::test::ResetAll();
    }
    std::string Log() const {
        std::ifstream in(std::string(folder_.path()) + "Duskmere_systemlog.txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    host::test::TempProgramFolder folder_;
};

// What the run sees at its presents; every check runs inside the run, where the game object exists.
struct PresentWatch {
    int presents = 0;
    bool second_frame_black = false;
    lumora::i32 measured_rate = -1;  // frame rate x 100 at the 61st present
    lumora::Fixed shown_rate = -1;   // the debug overlay's value then
    lumora::i32 log_level = -1;

    static void OnPresent(void* user) {
        auto* run = static_cast<PresentWatch*>(user);
        auto* game = static_cast<GameProject*>(lumora::Shell().game);
        ++run->presents;
        if (run->presents == 1) {
            // White left in the back buffer: the next frame shows black only if the game cleared it.
            lumora::Render2D* render = game->render;
            for (int i = 0; i < render->width * render->height; ++i)
                render->back_buffer[i] = 0xFFFF;
            run->log_level = game->system->log_level;
        }
        if (run->presents == 2) {
            host::test::Frame frame{};
            run->second_frame_black = host::test::LastFrame(&frame) && frame.width == 320 &&
                                      frame.height == 240 && frame.bits_per_pixel == 32;
            for (int i = 0; run->second_frame_black && i < 320 * 240; ++i)
                run->second_frame_black = frame.pixels[i] == 0;
        }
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
    PresentWatch run;
    host::test::OnPresent(&PresentWatch::OnPresent, &run);
    EXPECT_EQ(lumora::RunShell(host::ProgramInstance(), GetAppInfo, CreateGame), 0);

    EXPECT_EQ(run.presents, 61);
    EXPECT_TRUE(run.second_frame_black);
    EXPECT_EQ(run.measured_rate, 3030);
    EXPECT_EQ(run.shown_rate, 1985740);  // 30.30 in 16.16
    EXPECT_EQ(run.log_level, 4);
    const std::string window = "CreateWindowExW \"Duskmere\" \"" + kTitle + "\" 0x8A0008 646x505";
    EXPECT_GE(host::test::JournalFind(window.c_str()), 0) << window;
    const std::string log = Log();
    for (const std::string& line : {std::string("System memory pool size init : 1413120\n"),
                                    std::string("Opening pack file: duskmere.pak\nERROR: cannot open file\n"),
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
        EXPECT_EQ(game.Update(), 1);
        system.RequestQuit();
        EXPECT_EQ(game.Update(), 0);
    }
    system.Shutdown();
}

// A master session whose step reports its end is deleted in that step; one still alive goes with the game.
TEST_F(GameProjectTest, DeletesTheMasterSessionThatEnds) {
    lumora::System system;
    system.Init("Duskmere", 0x159000);
    {
        GameProject game(&system);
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

}  // namespace
