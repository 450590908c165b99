// GameProject: the game as the engine's run loop sees it, its factory and its application description.
#include "sources/GameProject.h"

#include <cstdint>

#include "build_settings.h"
#include "engine/render/render2d.h"
#include "engine/system/assert.h"
#include "engine/system/system.h"
#include "host/win_user.h"
#include "sources/GameGui/GameGui.h"
#include "sources/Network/ConnectManager.h"

namespace {

constexpr lumora::u32 kFramesPerMeasurement = 30;

}  // namespace

GameProject::GameProject(lumora::System* system) : system(system), render(new lumora::Render2D) {
    random_seed = win::GetTickCount() * static_cast<lumora::u32>(reinterpret_cast<uintptr_t>(&random_seed));
    system->render = render;
    global_data.system = system;
    global_data.render = render;
    global_data.system2 = system;
    global_data.random_seed = &random_seed;
}

GameProject::~GameProject() {
    DestroyConnectManager(g_data);
}

lumora::i32 GameProject::Init() {
    fps_tick = 0;
    frame_count = 0;
    frame_rate = 0;
    render->EnableDirectColor();
    render->SetViewport(0, 0, render->GetWidth(), render->GetHeight());
    return 1;
}

lumora::i32 GameProject::Update() {
    if (system->IsQuitRequested())
        return 0;
    if (global_data.connect_manager && !global_data.connect_manager->Update())
        DestroyConnectManager(g_data);
    return 1;
}

void GameProject::Draw() {
    render->SetColor(0x000);
    render->Clear();
    global_data.debug_info.frame_rate =
        static_cast<lumora::Fixed>(static_cast<int64_t>(frame_rate) * 65536 / 100);
    render->Present();
    if (++frame_count >= static_cast<lumora::i32>(kFramesPerMeasurement)) {
        const lumora::u32 elapsed = system->update_tick - fps_tick;
        // Thirty frames within one tick cannot happen in the run loop; kept from dividing by zero anyway.
        frame_rate = elapsed ? static_cast<lumora::i32>(3000000u / elapsed) : 0;
        fps_tick = system->update_tick;
        frame_count = 0;
    }
}

void DestroyConnectManager(GlobalData* g_data) {
    delete g_data->connect_manager;
    g_data->connect_manager = nullptr;
}

lumora::LMGame* CreateGame(lumora::System* system) {
    return new GameProject(system);
}

void GetAppInfo(lumora::AppInfo& info) {
    info.app_name = "Duskmere";
    info.title = "Duskmere Online [";
    info.title += kBuiltInWebSite;
    info.title += "]";
    info.version[0] = 0;
    info.version[1] = 4;
    info.version[2] = 4;
    info.log_name = "Duskmere";
    info.pack_name = u"duskmere.pak";
    info.pool_size = 0x10E000;
    info.log_level = 4;
    info.updates_per_second = 30;
    info.reserved[0] = 0x20001A4D;
    info.reserved[1] = 0x48485431;
}

void ShowErrorMessage(GlobalData* g_data, lumora::i32 string_id, lumora::i32 severity) {
    LM_ASSERT(g_data && g_data->game_gui);
    g_data->game_gui->ShowError(severity, string_id);
}

void ShowErrorText(GlobalData* g_data, const lumora::WString& text, lumora::i32 severity) {
    LM_ASSERT(g_data && g_data->game_gui);
    g_data->game_gui->ShowErrorText(severity, text);
}

lumora::u32 GameRandom(lumora::u32 n, lumora::u32& seed) {
    seed = (seed * 48271u) % 0x7FFFFFFFu;
    // The range is widened to 64 bits: n * 128 would wrap for large n, and n = 0 has no value to draw.
    const uint64_t range = static_cast<uint64_t>(n) * 128u;
    if (range == 0)
        return 0;
    return static_cast<lumora::u32>((seed % range) >> 7);
}
