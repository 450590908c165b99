// The desktop application shell: start-up, the fixed-step run loop, the window procedure and shutdown.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/system/input_event.h"
#include "host/win_types.h"

namespace lumora {

class LMGame;
class System;

// The game's application description, read by the shell before anything else exists.
struct AppInfo {
    String app_name;  // window class name and the name logged
    String title;     // window title
    u16 version[3] = {0, 0, 0};
    String log_name;
    WString pack_name;
    u32 pool_size = 0;  // bytes; the shell adds room for the screen buffers
    u32 log_level = 0;
    u32 updates_per_second = 30;
    u32 reserved[2] = {0, 0};
};

// The game's two entry points, as the program hands them to the shell.
using GetAppInfoFunction = void (*)(AppInfo& info);
using CreateGameFunction = LMGame* (*)(System* system);

// The program's exit status when start-up failed or an assertion ended it.
constexpr int kExitFailure = 1;

// The whole life of the desktop program: start-up, the run loop until the game quits or the window
// closes, and the orderly shutdown. Returns 0 after a normal end (or when another instance runs), and
// kExitFailure when a start-up step failed or an assertion ended the program.
int RunShell(win::HINSTANCE instance, GetAppInfoFunction get_app_info, CreateGameFunction create_game);

// The program window's procedure.
win::LRESULT WndProc(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);

// Replaces the virtual-key code in x of a KeyDown, KeyUp or Char event by its logical key (Return, the
// arrows, F1 and F2); other codes and other events stay.
void TranslateKey(InputEvent* event);

// Reads the display rotation from the registry; without it nothing changes.
void UpdateDisplayRotation();

// Turns a raw window position for the display rotation.
void RotatePenCoordinate(i32* x, i32* y);

// Minimises the program window.
void MinimizeWindow();

// Opens an address in the user's browser.
void OpenUrl(const WString& url);

// The shell's state, for the handheld entry and for tests.
struct ShellState {
    i32 display_width = 0;
    i32 display_height = 0;
    i32 rotation = 0;  // degrees, from the registry
    i32 desktop_width = 0;
    i32 desktop_height = 0;
    RawInput input;
    u32 minimized = 0;
    u32 focus_lost = 0;
    u32 loop_quit = 0;
    u32 game_initialized = 0;
    i32 red_bits = 4;
    i32 green_bits = 4;
    i32 blue_bits = 4;
    win::HWND window = nullptr;
    System* system = nullptr;
    LMGame* game = nullptr;
    u32 updates_per_second = 30;
};
ShellState& Shell();

}  // namespace lumora
