// GalleryGame: the demo game and its servers in one process, stepped on the manual clock.
#include "tools/gallery/gallery_game.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/net/socket_manager.h"
#include "engine/pack/pack_dir.h"
#include "engine/render/render2d.h"
#include "engine/shell/shell.h"
#include "engine/system/system.h"
#include "host/testing.h"
#include "host/testing_net.h"
#include "host/win_user.h"
#include "sources/GameGui/Form.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GamePlay.h"
#include "sources/GameProject.h"
#include "sources/Network/MasterEndpoint.h"
#include "tools/gamedata/config_files.h"
#include "tools/gamedata/fixtures.h"
#include "tools/testserver/server.h"

namespace gallery {

// Runs the game and its test servers in one process and moves them forward only when asked, so a
// run does not depend on real time. Start builds the folder, clock, servers, engine and game in
// that order, and the destructor takes them down. Everything that needs time to pass goes through
// Step, which moves the host's clock and the servers' clock together. Input, screen and language
// changes go straight to the game, while Draw fills the back buffer that Screenshot converts. The
// accessors dereference what Start created, so they need a successful Start first.
GalleryGame::GalleryGame() = default;

// The game goes first, while the engine it runs on still exists, and the pack is detached from the
// system before it is deleted. After a Start that failed early the pointers are still null, which
// the deletes and the check on system_ allow for.
GalleryGame::~GalleryGame() {
    delete game_;
    if (system_) {
        system_->SetPackDir(nullptr);
        delete pack_dir_;
        system_->Shutdown();
        delete system_;
    }
    server_.reset();
    ResetMasterEndpointForTests();
    host::test::ResetNet();
    host::test::ResetAll();
}

bool GalleryGame::Start(const std::string& scenario, std::string& error) {
    host::test::ResetAll();
    folder_ = std::make_unique<host::test::TempProgramFolder>();
    host::test::SetModuleFileName((std::string(folder_->path()) + "program").c_str());
    host::test::SetInstanceNamespace("window-gallery");
    host::test::UseManualClock(true);
    host::test::SetTickBase(1000);
    // The same pictures at every run: the chat windows show the time of day.
    host::test::SetLocalTime({2026, 6, 21, 18, 40, 0});

    gamedata::fixtures::DemoPack().WriteTo(folder_->path());
    gamedata::ConfigFile config;
    config.language_id = 0;
    config.help_hints = 0;
    config.agreement = {0, 4, 4};
    const gamedata::Bytes config_bytes = gamedata::WriteConfigFile(config);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game starts.
    std::ofstream(std::string(folder_->path()) + "dm_common.cfg", std::ios::binary)
        .write(reinterpret_cast<const char*>(config_bytes.data()),
               static_cast<std::streamsize>(config_bytes.size()));

    server_ = std::make_unique<testserver::Server>();
    try {
        server_->LoadText(scenario);
        // The server reads now_ms_, which only Step moves: 500 ms of its time takes 16 steps of 33
        // ms.
        server_->SetClock([this] { return now_ms_; });
        // Port 0 lets the system choose a free port, so MasterPort can be asked for only after
        // this call.
        server_->Listen("127.0.0.1", 0);
    } catch (const std::exception& e) {
        error = std::string("the test server refused the gallery's scenario: ") + e.what();
        return false;
    }
    SetMasterEndpointForTests("127.0.0.1", server_->MasterPort());

    lumora::AppInfo info;
    GetAppInfo(info);
    system_ = new lumora::System;
    system_->Init(info.log_name.c_str(), static_cast<lumora::i32>(info.pool_size + 320 * 240 * 4));
    pack_dir_ = new lumora::PackDir(system_);
    if (!pack_dir_->OpenPack(info.pack_name)) {
        error = "the demo pack does not open";
        return false;
    }
    system_->SetPackDir(pack_dir_);
    game_ = static_cast<GameProject*>(CreateGame(system_));
    // The game is initialised only if the renderer came up. The 5, 6, 5 bits are the layout
    // ScreenPixel unpacks.
    if (!system_->render->Init(5, 6, 5) || game_->Init() != 1) {
        error = "the game's start-up failed:\n" + Errors();
        return false;
    }
    return true;
}

// The servers and sockets run on both sides of the update, so the game sees what has arrived and
// its own sends go out in the same step. The clocks move last, so the whole step sees one time.
void GalleryGame::Step() {
    server_->Poll(0);
    system_->update_tick = win::GetTickCount();
    system_->socket_manager->Update();
    game_->Update();
    system_->socket_manager->Update();
    server_->Poll(0);
    host::test::Advance(kStepMs);
    now_ms_ += kStepMs;
}

void GalleryGame::Steps(int count) {
    for (int i = 0; i < count; ++i)
        Step();
}

// The condition is tested before each step and once after the last, so one that already holds
// costs no step.
bool GalleryGame::RunUntil(const std::function<bool()>& done, int max_steps) {
    for (int i = 0; i < max_steps; ++i) {
        if (done())
            return true;
        Step();
    }
    return done();
}

void GalleryGame::Press(lumora::i32 key) {
    lumora::InputEvent event;
    event.type = lumora::KeyDown;
    event.x = static_cast<lumora::i16>(key);
    game_->OnInput(&event);
    event.type = lumora::KeyUp;
    // The same event is reused for the release, so a mark left by the press must be cleared.
    event.handled = 0;
    game_->OnInput(&event);
    Steps(static_cast<int>(Form::kPressDelayTicks) + 1);
}

void GalleryGame::SetScreen(const Screen& screen) {
    lumora::Render2D* render = game_->render;
    if (render->GetWidth() == screen.width && render->GetHeight() == screen.height)
        return;
    render->SetScreen(screen.width, screen.height, render->GetRotation());
    lumora::SetRendererFullScreen(render);
    game_->Relayout();
}

void GalleryGame::SetLanguage(lumora::i32 language) {
    if (game_->language.current_language_id == language)
        return;
    // The configuration is changed along with the language in use, but the early return above
    // compares only the latter.
    game_->game_config.language_id = static_cast<lumora::u8>(language);
    game_->language.SetLanguage(language);
    if (GamePlay* play = Play()) {
        play->RefreshNames();
        play->quests_manager.LoadQuestTexts();
    }
    Gui().FillContentAll();
    Gui().ApplyInputModeAll();
}

void GalleryGame::Draw() {
    game_->Draw();
}

std::vector<uint32_t> GalleryGame::Screenshot() const {
    const lumora::Render2D& render = *game_->render;
    std::vector<uint32_t> pixels(static_cast<size_t>(render.width) * static_cast<size_t>(render.height));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = ScreenPixel(render.back_buffer[i] & 0xFFFF);
    return pixels;
}

// Copying each channel's top bits into its low ones makes full intensity reach 255: red 31 gives
// 248 | 7. For example, 0x8410 holds 16, 32, 16 and becomes 0x848284.
uint32_t GalleryGame::ScreenPixel(uint32_t rgb565) {
    uint32_t r = rgb565 >> 11 & 31, g = rgb565 >> 5 & 63, b = rgb565 & 31;
    r = r << 3 | r >> 2;
    g = g << 2 | g >> 4;
    b = b << 3 | b >> 2;
    return r << 16 | g << 8 | b;
}

GameGui& GalleryGame::Gui() {
    return game_->game_gui;
}

GlobalData& GalleryGame::Data() {
    return *game_->g_data;
}

GamePlay* GalleryGame::Play() {
    return game_->g_data->game_play;
}

// A file that cannot be opened reads as an empty string, so Errors then reports nothing.
std::string GalleryGame::ReadFile(const std::string& name) const {
    std::ifstream in(std::string(folder_->path()) + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string GalleryGame::Errors() const {
    std::istringstream log(ReadFile("Duskmere_systemlog.txt"));
    std::string errors;
    for (std::string line; std::getline(log, line);) {
        // "ERROR: " must begin the line, while "assert" counts anywhere in it.
        if (line.rfind("ERROR: ", 0) == 0 || line.find("assert") != std::string::npos)
            errors += line + "\n";
    }
    return errors;
}

bool GalleryGame::QuitRequested() const {
    return system_ && system_->IsQuitRequested();
}

std::string GalleryGame::ServerFindings() const {
    std::string text;
    for (const testserver::Finding& finding : server_->Findings())
        text += finding.ToString() + "\n";
    return text;
}

std::string GalleryGame::Transcript() const {
    return server_->Transcript();
}

}  // namespace gallery
