// GameProject: the game as the engine's run loop sees it, its factory and its application description.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/math/trig.h"
#include "engine/render/color_table.h"
#include "engine/render/font.h"
#include "engine/shell/lm_game.h"
#include "engine/shell/shell.h"
#include "sources/Animation/HeroAnimationDB.h"
#include "sources/Console.h"
#include "sources/GameConfig.h"
#include "sources/GameGraphics.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MultiTapInput.h"
#include "sources/GameGui/TextInputSwitch.h"
#include "sources/GlobalData.h"
#include "sources/HelpManager.h"
#include "sources/Language.h"
#include "sources/LocationLoader.h"
#include "sources/PathFinder.h"
#include "sources/Sound/SoundManager.h"
#include "sources/Tables/BonusData.h"
#include "sources/Tables/ClassData.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/HairColorData.h"
#include "sources/Tables/IAObjectData.h"
#include "sources/Tables/IconsTable.h"
#include "sources/Tables/ItemsTable.h"
#include "sources/Tables/MonsterData.h"
#include "sources/Tables/NpcDollData.h"
#include "sources/Tables/SkillData.h"
#include "sources/Tables/StringTable.h"

namespace lumora {
class Render2D;
class System;
}  // namespace lumora

// The one game object: lives from CreateGame until the shell deletes it after the run loop, and owns every
// long-lived game service, reached by the rest of the game through its global data record. Members are
// built in declaration order and destroyed in reverse.
class GameProject : public lumora::LMGame {
public:
    // Creates the renderer and hands it to the system, which deletes it at shutdown; fills the global data
    // record.
    explicit GameProject(lumora::System* system);
    ~GameProject() override;
    GameProject(const GameProject&) = delete;
    GameProject& operator=(const GameProject&) = delete;

    // Start-up in its fixed order; 0 (with an assertion and the quit flag) at the first failing step.
    lumora::i32 Init() override;
    // One fixed step: 0 once the system's quit flag is set, else 1 (every step asks for a draw).
    lumora::i32 Update() override;
    // Stores a pressed key for the debug overlay and hands the event to the GUI; an event the GUI took
    // clears the polled key and pen state.
    void OnInput(lumora::InputEvent* event) override;
    // Clears the screen, draws the GUI, presents, and measures the frame rate every 30 frames.
    void Draw() override;
    // Lays every menu on the GUI root out again after a screen rotation.
    void Relayout() override;

    lumora::System* system;
    lumora::Render2D* render;     // not owned: the system deletes it
    lumora::u32 fps_tick = 0;     // update tick of the last frame-rate measurement, ms
    lumora::i32 frame_count = 0;  // frames since that measurement, 0..29
    lumora::i32 frame_rate = 0;   // last measured frames per second times 100
    lumora::Font font_5;
    lumora::Font font_5b;
    lumora::Font font_7;
    lumora::Font font_7b;
    lumora::Font font_chat;
    lumora::Font font_digits;
    GameGraphics game_graphics;
    HeroAnimationDB hero_animation_db;
    SoundManager sound_manager;
    LocationLoader location_loader;
    HelpManager help_manager;          // reads its state file as it is built
    PathFinder path_finder;
    lumora::SinCosTables sin_cos_tables;
    GameGui game_gui;
    GameConfig game_config;
    GlobalData global_data;
    GlobalData* g_data = &global_data;
    ItemsTable items_table;
    IconsTable icons_table;
    DataTable<ClassData> classes_table;
    DataTable<HairColorData> hair_colors_table;
    DataTable<MonsterData> monster_table;
    DataTable<IAObjectData> ia_object_table;
    DataTable<SkillData> skills_table;
    DataTable<BonusData> bonuses_table;
    DataTable<NpcDollData> npc_dolls_table;
    StringTable monster_dts;
    lumora::u32 random_seed = 0;
    Language language;
    Console console;
    MultiTapInput kbd_mapper;
    lumora::ColorTable color_list;        // four colours; nothing reads them
    lumora::ColorTable bold_font_colors;  // the bold fonts' tint-exempt outline colour
    TextInputSwitch text_input_switch{&kbd_mapper, &game_gui.virtual_kbd};  // what a language switch changes
};

// The shell's factory: the game object for this system.
lumora::LMGame* CreateGame(lumora::System* system);

// The application description the shell reads before anything else exists.
void GetAppInfo(lumora::AppInfo& info);

// The one way to show the message box: the menu string (or the ready text) with a MessageSeverity, shown on
// top of whatever is on screen.
void ShowErrorMessage(GlobalData* g_data, lumora::i32 string_id, lumora::i32 severity);
void ShowErrorText(GlobalData* g_data, const lumora::WString& text, lumora::i32 severity);
// Whether the message box is shown with severity Error; false without a GUI.
bool IsErrorMessageShown(const GlobalData* g_data);

// Creates the master session in g_data->connect_manager and initialises it with the account's texts (UTF-8).
// When that fails the message box shows menu string 51 as an Error, the failure is logged and the session
// is deleted again. True when the session is there.
bool CreateConnectManager(GlobalData* g_data, const lumora::String& login, const lumora::String& password);
// Deletes the master session, if any, and clears its pointer.
void DestroyConnectManager(GlobalData* g_data);
// Deletes the game session, if any, and clears its pointer.
void DestroyGamePlay(GlobalData* g_data);
// One step of both sessions as the game object makes it: a session whose step ends it is deleted, the other
// with it right after, and the windows that work on a session close (the game server's windows as its
// command closes them, and the server list); the message box the ended session showed stays.
void UpdateSessions(GlobalData* g_data);

// The game's random numbers: advances seed and returns a value in 0..n-1; 0 for n = 0.
lumora::u32 GameRandom(lumora::u32 n, lumora::u32& seed);
