// The application shell. Both programs share the application description, the shell state and the display
// rotation (shell.cpp, in the engine); each program links its own shell with the entry, the window
// procedure, the key translation and the services below (the desktop's in engine/shell/desktop_*.cpp, the
// handheld's in platform/handheld/).
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/system/input_event.h"
#include "host/win_types.h"

namespace lumora {

class LMGame;
class Render2D;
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

// --- Each program's own shell ---

// The program window's procedure.
win::LRESULT WndProc(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);

// Replaces the key code in x of a KeyDown, KeyUp or Char event by its logical key; other codes and other
// events stay. Desktop: Return, the arrows, F1 and F2. Handheld: the Game API's keys and Escape.
void TranslateKey(InputEvent* event);

// Minimises the program window.
void MinimizeWindow();

// Opens an address in the user's browser (the handheld program then leaves the device to the browser).
void OpenUrl(const WString& url);

// --- Shared by both shells ---

// Reads the display rotation from the registry; without it nothing changes.
void UpdateDisplayRotation();

// Turns a raw window position for the display rotation.
void RotatePenCoordinate(i32* x, i32* y);

// The renderer's viewport to its whole screen.
void SetRendererFullScreen(Render2D* render);

// Text in the ANSI code page to UTF-16 with its terminator; empty when it does not fit.
void WidenName(const String& text, char16_t (&out)[256]);
// The red, green and blue widths of the shell state for a display's format flags (444 when none).
void SetChannelWidths(u32 format);
// Reads the display's format: the shell state takes the display's size and channel widths; false when the
// format cannot be read.
bool ReadDisplay();
// The start-up line "App. name: <name> Title: <title> Ver: <a>.<b>.<c>".
void LogAppInfo(System* system, const AppInfo& info);

// The shell's state, for both shells and for tests. The handheld shell reads focus_lost as its paused and
// input-suspended flags, game_initialized as running and loop_quit as loop_done.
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
