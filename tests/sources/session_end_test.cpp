// A game session's end under the windows of its server, and the master session's under the server list:
// the windows close with the session, the message box stays, and the world's sounds, which the session
// freed, stay silent in the menus; the shop's building sounds with the session alive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/sound_system.h"
#include "host/kit.h"
#include "host/testing_kit.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuMain.h"
#include "sources/GameGui/MenuRepair.h"
#include "sources/GameGui/MenuServerChoose.h"
#include "sources/GameGui/MenuShop.h"
#include "sources/GameGui/MenuTrade.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/Network/ConnectManager.h"
#include "sources/Sound/SoundManager.h"
#include "tests/sources/game_play_fixture.h"
#include "tools/gamedata/sound_descr_writer.h"
#include "tools/gamedata/wav_writer.h"

namespace game_test {
namespace {

using master_test::Record;

constexpr lumora::i32 kConnectionLostString = 42;

// SVP_SHOP_ENTER at the factors 1.0 and 1.0, SVP_OPEN_TRADE with "Bo", SVP_OPEN_REPAIR.
const std::string kOpenShop = Record(16, 32).U32(4, 0x3F800000).U32(8, 0x3F800000);
const std::string kOpenTrade = Record(12, 66).Bytes(2, "Bo");
const std::string kOpenRepair = Record(2, 65);
// SVP_COMMAND 1: the server closes its windows.
const std::string kCloseWindows = Record(4, 5).U16(2, 1);

// Connected and in the game screen, the hero's bag of 54 slots, in a location of set 1 whose "wind" plays;
// the shop's building has "fire", entered with "bell" and left with "door".
class SessionEndTest : public GamePlayTest {
protected:
    void SetUp() override {
        GamePlayTest::SetUp();
        host::test::UseNullAudio(true);
        const gamedata::Bytes tone = gamedata::ToneWav(host::kit::kOutputRate, 100);
        OpenPack({{kEnvLocationsFile, gamedata::WriteEnvLocations({{"wind", 0, 0, {{1, 0, {}}}, {}, {}}})},
                  {kEnvBuildingsFile,
                   gamedata::WriteEnvBuildings({{"shop", "bell", "door", {{"fire", 0, 0}}, {}, {}}})},
                  {"sounds/wind.wav", tone},
                  {"sounds/fire.wav", tone},
                  {"sounds/bell.wav", tone},
                  {"sounds/door.wav", tone}},
                 "sounds.pak");
        ASSERT_TRUE(sounds_.Init(&data_));
        data_.sound_manager = &sounds_;
        Connect();
        play().local_player->inventory.SetSize(54);
        gui_->ShowGameScreen();
        sounds_.EnterLocation(1, 10, 10, 0);
        ASSERT_EQ(sounds_.active_sounds.size(), 1u);
    }
    void TearDown() override {
        DestroyGamePlay(&data_);
        DestroyConnectManager(&data_);
        gui_->CloseAll();
        sounds_.StopAll();
        data_.sound_manager = nullptr;
        system_.sound_system.Shutdown();
        GamePlayTest::TearDown();
    }

    // The client sees its connection gone, and the game steps the sessions until one ends.
    void LoseConnectionInHeroChoice() {
        play().state = GamePlayState::HeroChoice;
        peer_.Close();
        ASSERT_TRUE(nettest::WaitUntil([&] {
            sockets().Update();
            UpdateSessions(&data_);
            return data_.game_play == nullptr;
        }));
    }
    // The step's output of the null speaker.
    void PullStep() {
        std::vector<int16_t> out(host::kit::kOutputRate / 30);
        host::test::PullAudio(*system_.sound_system.speaker, out.data(), static_cast<int>(out.size()));
    }
    bool Playing(const lumora::Sound* sound) { return sound && system_.sound_system.IsPlaying(sound); }
    // No sound is held: neither the location's nor the building's.
    bool Silent() const {
        return sounds_.active_sounds.empty() && sounds_.building_sounds.empty() && !sounds_.snd_build_in &&
               !sounds_.snd_build_out && system_.sound_system.sounds.empty();
    }

    SoundManager sounds_;
};

TEST_F(SessionEndTest, TheShopsBuildingSoundsStartAndStopWithTheShop) {
    ASSERT_EQ(Deliver(kOpenShop), 1);
    ASSERT_TRUE(gui_->menu_shop->Visible());
    EXPECT_TRUE(sounds_.active_sounds.empty());
    EXPECT_EQ(sounds_.building_sounds.size(), 1u);
    EXPECT_TRUE(Playing(sounds_.snd_build_in));

    ASSERT_EQ(Deliver(kCloseWindows), 1);
    EXPECT_FALSE(gui_->menu_shop->Visible());
    EXPECT_EQ(sounds_.active_sounds.size(), 1u);
    EXPECT_TRUE(Playing(sounds_.snd_build_out));
    for (int step = 0; step < 3; ++step) {
        PullStep();
        sounds_.Update();
    }
    EXPECT_TRUE(sounds_.building_sounds.empty());
    EXPECT_EQ(sounds_.snd_build_out, nullptr);
    EXPECT_EQ(sounds_.active_sounds.size(), 1u);
}

// The connection lost under the shop: the message box's OK ends the session, whose end freed the sounds,
// and the main menu hides the shop without bringing the location's sounds back.
TEST_F(SessionEndTest, TheMessageBoxEndingTheSessionUnderTheShopLeavesTheMenusSilent) {
    ASSERT_EQ(Deliver(kOpenShop), 1);
    ASSERT_TRUE(gui_->menu_shop->Visible());
    gui_->ShowError(static_cast<lumora::i32>(MessageSeverity::Error), kConnectionLostString);
    gui_->menu_error->OnLeftSoftKey();
    EXPECT_EQ(data_.game_play, nullptr);
    EXPECT_TRUE(gui_->menu_main->Visible());
    EXPECT_FALSE(gui_->menu_shop->Visible());
    EXPECT_TRUE(Silent());
    EXPECT_FALSE(system_.IsQuitRequested());
}

struct ServerWindowCase {
    const char* name;
    std::string open;
    Form* (*window)(GameGui& gui);
};

class SessionEndUnderWindow : public SessionEndTest, public testing::WithParamInterface<ServerWindowCase> {};

// A step that fails under a window of the server (the connection lost while the heroes are chosen): the
// window goes with the session, the message box stays, and the sounds stay silent.
TEST_P(SessionEndUnderWindow, ClosesTheWindowAndLeavesTheMessageBox) {
    ASSERT_EQ(Deliver(GetParam().open), 1);
    Form* window = GetParam().window(*gui_);
    ASSERT_TRUE(window->Visible());
    LoseConnectionInHeroChoice();
    EXPECT_FALSE(window->Visible());
    EXPECT_TRUE(gui_->menu_error->Visible());
    EXPECT_EQ(gui_->menu_error->string_id, kConnectionLostString);
    EXPECT_EQ(gui_->menu_error->severity, static_cast<lumora::i32>(MessageSeverity::Error));
    EXPECT_TRUE(Silent());
    gui_->menu_error->OnLeftSoftKey();
    EXPECT_TRUE(gui_->menu_main->Visible());
    EXPECT_TRUE(Silent());
    EXPECT_FALSE(system_.IsQuitRequested());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, SessionEndUnderWindow,
    testing::Values(
        ServerWindowCase{"shop", kOpenShop, [](GameGui& gui) -> Form* { return gui.menu_shop; }},
        ServerWindowCase{"trade", kOpenTrade, [](GameGui& gui) -> Form* { return gui.menu_trade; }},
        ServerWindowCase{"smith", kOpenRepair, [](GameGui& gui) -> Form* { return gui.menu_repair; }}),
    [](const auto& info) { return std::string(info.param.name); });

// The master session's connection gone under the server list: the list goes with the session, whose servers
// its rows showed, and the message box stays.
TEST_F(SessionEndTest, TheServerListClosesWithTheMasterSession) {
    DestroyGamePlay(&data_);
    data_.connect_manager = new ConnectManager;
    data_.connect_manager->g_data = &data_;
    gui_->ShowServerChoose();
    ASSERT_TRUE(gui_->menu_server_choose->Visible());
    data_.connect_manager->state = ConnectManagerState::InSession;  // with no connection
    UpdateSessions(&data_);
    EXPECT_EQ(data_.connect_manager, nullptr);
    EXPECT_FALSE(gui_->menu_server_choose->Visible());
    EXPECT_TRUE(gui_->menu_error->Visible());
    EXPECT_FALSE(system_.IsQuitRequested());
}

}  // namespace
}  // namespace game_test
