// GameProject: the game as the engine's run loop sees it, its factory and its application description.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/shell/lm_game.h"
#include "engine/shell/shell.h"
#include "sources/GlobalData.h"

namespace lumora {
class Render2D;
class System;
}  // namespace lumora

// The one game object: lives from CreateGame until the shell deletes it after the run loop, and owns every
// long-lived game service, reached by the rest of the game through its global data record.
class GameProject : public lumora::LMGame {
public:
    // Creates the renderer and hands it to the system, which deletes it at shutdown.
    explicit GameProject(lumora::System* system);
    ~GameProject() override;
    GameProject(const GameProject&) = delete;
    GameProject& operator=(const GameProject&) = delete;

    // Sets the renderer up for direct colour over the whole screen; 1 on success.
    lumora::i32 Init() override;
    // One fixed step: 0 once the system's quit flag is set, else 1 (every step asks for a draw).
    lumora::i32 Update() override;
    // Clears the screen to black, presents it, and measures the frame rate every 30 frames.
    void Draw() override;

    lumora::System* system;
    lumora::Render2D* render;     // not owned: the system deletes it
    lumora::u32 fps_tick = 0;     // update tick of the last frame-rate measurement, ms
    lumora::i32 frame_count = 0;  // frames since that measurement, 0..29
    lumora::i32 frame_rate = 0;   // last measured frames per second times 100
    GlobalData global_data;
    GlobalData* g_data = &global_data;
    lumora::u32 random_seed = 0;
};

// The shell's factory: the game object for this system.
lumora::LMGame* CreateGame(lumora::System* system);

// The application description the shell reads before anything else exists.
void GetAppInfo(lumora::AppInfo& info);

// The one way to show the message box: the menu string (or the ready text) with a MessageSeverity, shown on
// top of whatever is on screen.
void ShowErrorMessage(GlobalData* g_data, lumora::i32 string_id, lumora::i32 severity);
void ShowErrorText(GlobalData* g_data, const lumora::WString& text, lumora::i32 severity);

// Deletes the master session, if any, and clears its pointer.
void DestroyConnectManager(GlobalData* g_data);

// The game's random numbers: advances seed and returns a value in 0..n-1; 0 for n = 0.
lumora::u32 GameRandom(lumora::u32 n, lumora::u32& seed);
