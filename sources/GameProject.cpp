// GameProject: the game as the engine's run loop sees it, its factory and its application description.
#include "sources/GameProject.h"

#include <cstdint>

#include "build_settings.h"
#include "engine/pack/pack_dir.h"
#include "engine/render/render2d.h"
#include "engine/system/assert.h"
#include "engine/system/system.h"
#include "host/win_user.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuServerChoose.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/GamePlay.h"
#include "sources/Network/ConnectManager.h"
#include "sources/Network/MasterPacketTypes.h"

namespace {

// Tied to the 3000000 in Draw, which is 30 frames times 1000 ms times 100. Changing this count
// alone would scale the reported rate wrongly.
constexpr lumora::u32 kFramesPerMeasurement = 30;
constexpr lumora::u32 kMultiTapCommitMs = 1000;

// A failed start-up step: the assertion with the step's own call as its text, which ends the program.
bool StepFailed(const char* expression, int line) {
    // The caller passes its own __LINE__, since the macro expanded here would name this helper for
    // each failure. The constant true lets the call sit behind && in a start-up condition.
    lumora::ReportAssertFailure(expression, __FILE__, line);
    return true;
}

}  // namespace

// Only wires things together: the record receives the addresses of members that are already built
// but mostly not loaded yet, which Init does later. Those addresses hold for as long as this
// object does, which is why it must not be copied or moved.
GameProject::GameProject(lumora::System* system) : system(system), render(new lumora::Render2D) {
    // Mixes the tick count with the address of the member itself; the product keeps its low 32
    // bits.
    random_seed = win::GetTickCount() * static_cast<lumora::u32>(reinterpret_cast<uintptr_t>(&random_seed));
    system->render = render;
    if (lumora::PackDir* pack = system->GetPackDir())
        pack->SetPrefetchFirst(
            {"fonts/", "ingame/gui", "sounds/env_", "local/", "*.dat", "icons/item_icons"});
    lumora::InitSinCosTables(&sin_cos_tables);
    global_data.system = system;
    global_data.render = render;
    global_data.system2 = system;
    global_data.game_graphics = &game_graphics;
    global_data.hero_animation_db = &hero_animation_db;
    global_data.game_gui = &game_gui;
    global_data.game_config = &game_config;
    global_data.items_table = &items_table;
    global_data.icons_table = &icons_table;
    // The items table gets its own pointer to the icons table besides the record's. It is set
    // here, ahead of both tables' Init calls.
    items_table.icons_table = &icons_table;
    global_data.monster_table = &monster_table;
    global_data.ia_object_table = &ia_object_table;
    global_data.classes_table = &classes_table;
    global_data.hair_colors_table = &hair_colors_table;
    global_data.skills_table = &skills_table;
    global_data.bonuses_table = &bonuses_table;
    global_data.npc_dolls_table = &npc_dolls_table;
    global_data.monster_dts = &monster_dts;
    global_data.path_finder = &path_finder;
    global_data.sin_cos_tables = &sin_cos_tables;
    global_data.location_loader = &location_loader;
    global_data.sound_manager = &sound_manager;
    global_data.help_manager = &help_manager;
    global_data.console = &console;
    global_data.language = &language;
    global_data.kbd_mapper = &kbd_mapper;
    // Shared by address, so code that draws numbers through the record advances this one sequence.
    global_data.random_seed = &random_seed;
    global_data.font_5 = &font_5;
    global_data.font_5b = &font_5b;
    global_data.font_7 = &font_7;
    global_data.font_7b = &font_7b;
    global_data.font_chat = &font_chat;
    global_data.font_digits = &font_digits;
    global_data.color_list = &color_list;
    global_data.bold_font_colors = &bold_font_colors;
}

GameProject::~GameProject() {
    // The game session goes first: it saves the server's hotkeys while everything it uses still exists.
    DestroyGamePlay(g_data);
    // Both sessions hang on raw pointers in the record, so no member destructor would delete them.
    // This body runs before the members are destroyed, so the services the sessions reach through
    // the record are still there.
    DestroyConnectManager(g_data);
}

lumora::i32 GameProject::Init() {
    fps_tick = 0;
    frame_count = 0;
    frame_rate = 0;
    render->EnableDirectColor();
    render->SetViewport(0, 0, render->GetWidth(), render->GetHeight());

    lumora::Font::Load("fonts/sorvel_5", &font_5, render);
    lumora::Font::Load("fonts/sorvel_5b", &font_5b, render);
    lumora::Font::Load("fonts/sorvel_7", &font_7, render);
    lumora::Font::Load("fonts/sorvel_7b", &font_7b, render);
    lumora::Font::Load("fonts/chat_7", &font_chat, render);
    lumora::Font::Load("fonts/digits_5b", &font_digits, render);
    // Both bold fonts keep the address of the table, which is still unfilled here; its one colour
    // is added near the end of Init.
    font_5b.tint_exempt = &bold_font_colors;
    font_7b.tint_exempt = &bold_font_colors;

    // The pattern for the checked steps below: && calls StepFailed only when the step returned
    // false, and its true result then takes the early return. A successful step skips both.
    if (!game_graphics.Init(&global_data) && StepFailed("game_graphics.Init(&global_data)", __LINE__))
        return 0;

    location_loader.g_data = &global_data;
    // The handheld program cannot run without its sound.
    sound_manager.require_sound = GetClientKind() == ClientKind::Handheld ? 1 : 0;
    sound_manager.Init(&global_data);
    help_manager.g_data = &global_data;
    kbd_mapper.commit_ms = kMultiTapCommitMs;
    console.g_data = &global_data;
    // The order matters: the settings are loaded before anything uses them, and the volume is
    // applied to a sound manager that has already been initialised.
    game_config.Bind(&global_data);
    game_config.Load();
    game_config.ApplyVolume();
    // The wiring has no failure path of its own, but an assertion inside it (a bad sound description)
    // ends start-up here rather than in a later step.
    if (system->IsQuitRequested())
        return 0;

    if (!language.Init(system) && StepFailed("language.Init(&global_data)", __LINE__))
        return 0;
    // Needs the loaded configuration for the language id and an initialised language object to
    // apply it to.
    language.SetLanguage(game_config.language_id);

    if (!items_table.Init(system) && StepFailed("items_table.Init( &global_data )", __LINE__))
        return 0;
    if (!icons_table.Init(&global_data) && StepFailed("icons_table.Init( &global_data )", __LINE__))
        return 0;
    if (!monster_table.Init(system, "monsters.dat") &&
        StepFailed("monster_table.Init(&global_data, \"monsters.dat\")", __LINE__))
        return 0;
    if (!ia_object_table.Init(system, "iaobjects.dat") &&
        StepFailed("ia_object_table.Init(&global_data, \"iaobjects.dat\")", __LINE__))
        return 0;
    if (!classes_table.Init(system, "classes.dat") &&
        StepFailed("classes_table.Init(&global_data, \"classes.dat\")", __LINE__))
        return 0;
    if (!hair_colors_table.Init(system, "hair_colors.dat") &&
        StepFailed("hair_colors_table.Init(&global_data, \"hair_colors.dat\")", __LINE__))
        return 0;
    if (!skills_table.Init(system, "skills.dat") &&
        StepFailed("skills_table.Init(&global_data, \"skills.dat\")", __LINE__))
        return 0;
    if (!bonuses_table.Init(system, "bonuses.dat") &&
        StepFailed("bonuses_table.Init(&global_data, \"bonuses.dat\")", __LINE__))
        return 0;
    if (!npc_dolls_table.Init(system, "npc_dolls.dat") &&
        StepFailed("npc_dolls_table.Init(&global_data, \"npc_dolls.dat\")", __LINE__))
        return 0;
    monster_dts.Bind(system, nullptr);
    if (!monster_dts.LoadTable("monsters_dt.dat") &&
        StepFailed("monster_dts.LoadTable(\"monsters_dt.dat\")", __LINE__))
        return 0;

    color_list.Resize(4);
    // With the count at 0 the table starts without entries, so FindOrAdd fills it from the
    // beginning.
    color_list.count = 0;
    for (lumora::u32 colour : {0xF01EC0u, 0xF027E0u, 0xF04F46u, 0xF0A8D3u})
        color_list.FindOrAdd(colour);
    bold_font_colors.Resize(1);
    bold_font_colors.count = 0;
    bold_font_colors.FindOrAdd(0xF00000u);

    // Comes after the tables, fonts and language, because the GUI receives the whole record. The
    // text input switch, which points into the GUI's virtual keyboard, is connected between Init
    // and Start.
    game_gui.Init(&global_data);
    language.SetTextInput(&text_input_switch);
    game_gui.Start();
    return 1;
}

lumora::i32 GameProject::Update() {
    if (system->IsQuitRequested())
        return 0;
    sound_manager.Update();
    kbd_mapper.Update();
    game_gui.Update();
    // Widgets that left the GUI while one of their own calls ran (this update's or an input event's).
    Widget::DeleteQueued();
    // Runs after the GUI, so what the GUI changed in this step is already in place when the
    // sessions take theirs.
    UpdateSessions(g_data);
    // Cleared last, so a pending tap stays visible to the GUI and session updates of this step but
    // does not carry over into the next.
    if (game_gui.menu_game)  // null while the GUI is not initialised
        game_gui.menu_game->tap_pending = 0;
    return 1;
}

void GameProject::OnInput(lumora::InputEvent* event) {
    // For a key press, x carries the key code; its low 16 bits are kept. This happens before the
    // GUI sees the event, so keys the GUI takes are recorded too.
    if (event->type == lumora::KeyDown)
        global_data.debug_info.last_key = static_cast<lumora::u16>(event->x);
    game_gui.HandleEvent(*event);
    if (event->handled)
        system->ResetInput();
}

void GameProject::Draw() {
    render->SetColor(0x000);
    render->Clear();
    // Turns hundredths of a frame per second into 16.16 fixed point: 2997 gives 2997 * 65536 / 100
    // = 1964113, about 29.97. The product is 64-bit because a rate of 32768 or more would overflow
    // 32 bits. The value shown is that of the last finished measurement.
    global_data.debug_info.frame_rate =
        static_cast<lumora::Fixed>(static_cast<int64_t>(frame_rate) * 65536 / 100);
    game_gui.DrawAll(render);
    render->Present();
    if (++frame_count >= static_cast<lumora::i32>(kFramesPerMeasurement)) {
        // Unsigned subtraction stays correct when the tick counter wraps. With 1001 ms elapsed the
        // rate is 3000000 / 1001 = 2997, that is 29.97 frames per second. The first measurement
        // counts from tick 0, as Init sets fps_tick to 0.
        const lumora::u32 elapsed = system->update_tick - fps_tick;
        // Thirty frames within one tick cannot happen in the run loop; kept from dividing by zero anyway.
        frame_rate = elapsed ? static_cast<lumora::i32>(3000000u / elapsed) : 0;
        fps_tick = system->update_tick;
        frame_count = 0;
    }
}

void GameProject::Relayout() {
    game_gui.LayoutAll();
}

bool CreateConnectManager(GlobalData* g_data, const lumora::String& login, const lumora::String& password) {
    constexpr lumora::i32 kNoManagerString = 51;
    // The pointer is overwritten without deleting what it held, so call this only when no master
    // session exists. It is stored before Init runs, so code reached from Init can already find
    // the session through the record.
    g_data->connect_manager = new ConnectManager;
    if (g_data->connect_manager->Init(login, password, g_data))
        return true;
    ShowErrorMessage(g_data, kNoManagerString, static_cast<lumora::i32>(MessageSeverity::Error));
    if (g_data->system)
        g_data->system->Log("ERROR: Can not initialize connect manager.");
    DestroyConnectManager(g_data);
    return false;
}

void DestroyConnectManager(GlobalData* g_data) {
    // Deleting null does nothing, so a call without a session is harmless. The pointer is cleared
    // only after the destructor has finished; code running inside it still sees the old value.
    delete g_data->connect_manager;
    g_data->connect_manager = nullptr;
}

void DestroyGamePlay(GlobalData* g_data) {
    delete g_data->game_play;
    g_data->game_play = nullptr;
}

void UpdateSessions(GlobalData* g_data) {
    // A session whose step ends it takes the other session with it, the failed one deleted first.
    bool ended = false;
    // If the game session ends, both pointers are null afterwards, so the master session's check
    // below fails on its null test and the deleted object is not updated.
    if (g_data->game_play && !g_data->game_play->Update()) {
        DestroyGamePlay(g_data);
        DestroyConnectManager(g_data);
        ended = true;
    }
    // The master session steps second, and also when there is no game session. If it ends here,
    // the game session has already made its step and is deleted after it.
    if (g_data->connect_manager && !g_data->connect_manager->Update()) {
        DestroyConnectManager(g_data);
        DestroyGamePlay(g_data);
        ended = true;
    }
    // Closed once the sessions are gone, so that nothing they do on closing reaches a session (the shop's
    // building sounds went with the game session).
    GameGui* gui = g_data->game_gui;
    if (!ended || !gui || !gui->menu_game)  // no menus while the GUI is not initialised
        return;
    gui->CloseInteractionMenus();
    if (gui->menu_server_choose->Visible())
        gui->menu_server_choose->Close();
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
    // One Update step is therefore about 33 ms, and a frame-rate measurement of 30 frames takes
    // about a second when each step is drawn.
    info.updates_per_second = 30;
    info.reserved[0] = 0x20001A4D;
    info.reserved[1] = 0x48485431;
}

void ShowErrorMessage(GlobalData* g_data, lumora::i32 string_id, lumora::i32 severity) {
    LM_ASSERT(g_data && g_data->game_gui);
    // ShowError takes the severity first, the reverse of this function's own order. Both are plain
    // integers, so the compiler would not notice a swap.
    g_data->game_gui->ShowError(severity, string_id);
}

void ShowErrorText(GlobalData* g_data, const lumora::WString& text, lumora::i32 severity) {
    LM_ASSERT(g_data && g_data->game_gui);
    g_data->game_gui->ShowErrorText(severity, text);
}

bool IsErrorMessageShown(const GlobalData* g_data) {
    if (!g_data || !g_data->game_gui)
        return false;
    const MenuError* box = g_data->game_gui->menu_error;
    // The box pointer is tested before use, and a visible box with another severity does not
    // count.
    return box && box->Visible() && box->severity == static_cast<lumora::i32>(MessageSeverity::Error);
}

lumora::u32 GameRandom(lumora::u32 n, lumora::u32& seed) {
    // The product wraps at 32 bits before the remainder is taken; computing it in 64 bits would
    // change the sequences. A seed of 0 stays 0 and yields 0 on each call. The seed advances even
    // when n is 0.
    seed = (seed * 48271u) % 0x7FFFFFFFu;
    // The range is widened to 64 bits: n * 128 would wrap for large n, and n = 0 has no value to draw.
    const uint64_t range = static_cast<uint64_t>(n) * 128u;
    if (range == 0)
        return 0;
    // Dropping the seven low bits undoes the factor of 128, which keeps the result below n.
    // Starting from seed 1 with n = 6, the new seed is 48271, the range 768, the remainder 655,
    // and 655 >> 7 gives 5. As the seed stays below 0x7FFFFFFF, no result exceeds 16777215,
    // however large n is.
    return static_cast<lumora::u32>((seed % range) >> 7);
}
