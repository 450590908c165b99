// The desktop application shell: start-up, the fixed-step run loop, the window procedure, shutdown, and
// the desktop forms of the services the game reaches through the shell (web site, minimising).
#include "engine/shell/shell.h"

#include <cstring>

#include "engine/core/text.h"
#include "engine/net/socket_manager.h"
#include "engine/pack/pack_dir.h"
#include "engine/render/render2d.h"
#include "engine/render/screen.h"
#include "engine/shell/desktop_display.h"
#include "engine/shell/lm_game.h"
#include "engine/system/assert_observer.h"
#include "engine/system/system.h"
#include "host/gx.h"
#include "host/win_user.h"

namespace lumora {
namespace {

constexpr i32 kScreenWidth = 320;
constexpr i32 kScreenHeight = 240;
constexpr win::DWORD kWindowStyle = 0x8A0008;
constexpr win::WPARAM kKeyWindows = 0x5B;
constexpr win::WPARAM kKeyIgnored = 0x84;
constexpr win::WPARAM kKeyRotate = 0x74;  // F5
constexpr u32 kSleepMs = 10;
constexpr i32 kMaxStepsPerPass = 11;
// The bzip2 entries the game names as start-up's reads are unpacked on worker threads while the window
// opens and the game starts, up to this many unpacked bytes (about 630 KB of the demo pack). Four workers
// have the first entries ready sooner than two; at the lowest priority they take no processor the window
// system or the game wants.
constexpr u32 kPrefetchBytes = 4u << 20;
constexpr u32 kPrefetchThreads = 4;

ShellState& g_shell = Shell();

// Virtual key to logical key for the game's events.
struct KeyTranslation {
    i16 key;
    i16 logical;
};
constexpr KeyTranslation kTranslations[] = {
    {0x0D, Fire}, {0x25, Left}, {0x26, Up}, {0x27, Right}, {0x28, Down}, {0x70, LeftSoft}, {0x71, RightSoft},
};

InputEvent& Event() {
    static InputEvent event;
    return event;
}

void Deliver(InputEvent& event) {
    event.handled = 0;
    if (g_shell.game)
        g_shell.game->OnInput(&event);
}

// F5: the window's client area and the screen swap width and height.
void RotateScreen() {
    win::HWND window = g_shell.window;
    if (window) {
        win::RECT outer{}, client{};
        win::GetWindowRect(window, &outer);
        win::GetClientRect(window, &client);
        const i32 frame = 2 * win::GetSystemMetrics(win::SM_CYDLGFRAME);
        const i32 caption = win::GetSystemMetrics(win::SM_CYCAPTION);
        win::MoveWindow(window, outer.left, outer.top, client.bottom - client.top + frame,
                        client.right - client.left + frame + caption, win::TRUE);
    }
    Render2D* render = g_shell.system ? g_shell.system->render : nullptr;
    if (render)
        render->SetScreen(render->GetHeight(), render->GetWidth(), render->GetRotation());
    DesktopDisplay::SetScreenSize(DesktopDisplay::GetScreenHeight(), DesktopDisplay::GetScreenWidth());
    if (g_shell.game && g_shell.game_initialized) {
        if (render)
            SetRendererFullScreen(render);
        g_shell.game->Relayout();
    }
}

// Stores the raw position turned for the rotation and fills the event with the halved position.
void PenPosition(win::LPARAM lparam, InputEvent& event) {
    i32 x = win::GET_X_LPARAM(lparam);
    i32 y = win::GET_Y_LPARAM(lparam);
    RotatePenCoordinate(&x, &y);
    g_shell.input.mouse_x = x;
    g_shell.input.mouse_y = y;
    event.x = static_cast<i16>(x >> 1);
    event.y = static_cast<i16>(y >> 1);
    event.buttons = 0;
}

// Fixed steps at 1000 / updates_per_second ms from the first, at most eleven per pass; with the quit flag
// set the socket manager shuts down and the loop ends. Ticks wrap, so `next` is compared by the signed
// difference.
void RunLoop() {
    System* system = g_shell.system;
    const u32 step_ms = 1000 / (g_shell.updates_per_second ? g_shell.updates_per_second : 30);
    u32 next = 0;
    while (!g_shell.loop_quit) {
        win::MSG msg{};
        if (win::PeekMessageW(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
            if (msg.message == win::WM_QUIT) {
                g_shell.loop_quit = 1;
                break;
            }
            win::TranslateMessage(&msg);
            win::DispatchMessageW(&msg);
            continue;
        }
        if (system->IsQuitRequested()) {
            if (system->socket_manager)
                system->socket_manager->Shutdown();
            g_shell.loop_quit = 1;
            break;
        }
        const u32 now = win::GetTickCount();
        i32 steps = 0;
        i32 draw = 0;
        while ((next == 0 || static_cast<i32>(now - next) > 0) && !system->IsQuitRequested()) {
            system->update_tick = win::GetTickCount();
            if (g_shell.focus_lost)
                system->ResetInput();
            else
                system->UpdateInput(g_shell.input, g_shell.game);
            if (system->socket_manager)
                system->socket_manager->Update();
            draw = g_shell.game->Update();
            if (system->socket_manager)
                system->socket_manager->Update();
            next = next == 0 ? now + step_ms : next + step_ms;
            if (++steps >= kMaxStepsPerPass) {
                next = win::GetTickCount();
                break;
            }
        }
        if (draw && !system->IsQuitRequested()) {
            if (g_shell.minimized)
                win::Sleep(kSleepMs);
            g_shell.game->Draw();
        }
        win::Sleep(kSleepMs);
    }
}

}  // namespace

void TranslateKey(InputEvent* event) {
    if (event->type != KeyDown && event->type != KeyUp && event->type != Char)
        return;
    for (const KeyTranslation& translation : kTranslations) {
        if (event->x == translation.key) {
            event->x = translation.logical;
            return;
        }
    }
}

void MinimizeWindow() {
    if (g_shell.window)
        win::ShowWindow(g_shell.window, win::SW_MINIMIZE);
}

void OpenUrl(const WString& url) {
    win::ShellExecuteW(nullptr, u"open", url.c_str(), nullptr, nullptr, win::SW_SHOWNORMAL);
}

win::LRESULT WndProc(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    System* system = g_shell.system;
    InputEvent& event = Event();
    switch (message) {
        case win::WM_DESTROY:
            win::PostQuitMessage(0);
            return 0;
        case win::WM_SIZE:
            return 0;
        case win::WM_PAINT:
            win::ValidateRect(window, nullptr);
            return 0;
        case win::WM_SETFOCUS:
            Screen::Resume();
            g_shell.focus_lost = 0;
            g_shell.minimized = 0;
            if (system) {
                system->sound_system.Resume();
                system->ResetInput();
            }
            return 0;
        case win::WM_KILLFOCUS:
            g_shell.focus_lost = 1;
            if (system) {
                system->sound_system.Pause();
                system->ResetInput();
            }
            return 0;
        case win::WM_DISPLAYCHANGE:
            Screen::ReadFormat();
            DesktopDisplay::UpdateDisplayFormat();
            return 0;
        case win::WM_KEYDOWN: {
            const u8 key = static_cast<u8>(wparam & 0xFF);
            if (key == kKeyWindows || key == kKeyIgnored)
                return 0;
            g_shell.input.key_down[key] = 1;
            event.type = KeyDown;
            event.x = key;
            event.y = static_cast<i16>(win::LOWORD(static_cast<uintptr_t>(lparam)));
            TranslateKey(&event);
            Deliver(event);
            return 0;
        }
        case win::WM_KEYUP: {
            const u8 key = static_cast<u8>(wparam & 0xFF);
            if (key == kKeyWindows || key == kKeyIgnored)
                return 0;
            if (key == kKeyRotate)
                RotateScreen();
            g_shell.input.key_down[key] = 0;
            if (system && g_shell.game) {
                event.type = KeyUp;
                event.x = key;
                TranslateKey(&event);
                Deliver(event);
            }
            return 0;
        }
        case win::WM_CHAR:
            event.type = Char;
            event.x = static_cast<i16>(static_cast<u16>(wparam));
            event.y = static_cast<i16>(win::LOWORD(static_cast<uintptr_t>(lparam)));
            Deliver(event);
            return 0;
        case win::WM_SYSCOMMAND:
            if ((wparam & 0xFFF0) == win::SC_MINIMIZE) {
                if (system)
                    system->ResetInput();
                g_shell.minimized = 1;
            } else if ((wparam & 0xFFF0) == win::SC_MAXIMIZE) {
                if (system)
                    system->ResetInput();
                g_shell.minimized = 0;
            }
            return win::DefWindowProcW(window, message, wparam, lparam);
        case win::WM_MOUSEMOVE: {
            PenPosition(lparam, event);
            event.type = PenMove;
            event.buttons = wparam ? 7 : 0;
            Deliver(event);
            if (system && event.buttons)
                system->SetPenEvent(event.x, event.y, event.buttons);
            return 0;
        }
        case win::WM_LBUTTONDOWN:
            PenPosition(lparam, event);
            g_shell.input.mouse_button = 1;
            event.type = PenDown;
            Deliver(event);
            if (system)
                system->SetPenEvent(event.x, event.y, 1);
            return 0;
        case win::WM_LBUTTONUP:
            PenPosition(lparam, event);
            g_shell.input.mouse_button = 0;
            event.type = PenUp;
            Deliver(event);
            if (system)
                system->ReleasePen();
            return 0;
        default:
            return win::DefWindowProcW(window, message, wparam, lparam);
    }
}

int RunShell(win::HINSTANCE instance, GetAppInfoFunction get_app_info, CreateGameFunction create_game) {
    g_shell = ShellState{};
    Event() = InputEvent{};
    const u32 asserts_before = FailedAssertCount();
    DesktopDisplay::SetScreenSize(kScreenWidth, kScreenHeight);
    g_shell.desktop_width = win::GetSystemMetrics(win::SM_CXSCREEN);
    g_shell.desktop_height = win::GetSystemMetrics(win::SM_CYSCREEN);

    if (!ReadDisplay())
        return kExitFailure;

    AppInfo info;
    get_app_info(info);
    g_shell.updates_per_second = info.updates_per_second;
    char16_t class_name[256];
    char16_t title[256];
    WidenName(info.app_name, class_name);
    WidenName(info.title, title);

    win::HWND existing = win::FindWindowW(class_name, title);
    if (existing) {
        win::SetForegroundWindow(existing);
        return 0;
    }

    System* system = new System;
    const u32 pool = info.pool_size + static_cast<u32>(g_shell.display_width * g_shell.display_height * 4);
    system->Init(info.log_name.c_str(), static_cast<i32>(pool));
    system->log_level = static_cast<i32>(info.log_level);
    g_shell.system = system;

    PackDir* pack_dir = new PackDir(system);
    pack_dir->OpenPack(info.pack_name);
    system->SetPackDir(pack_dir);

    LogAppInfo(system, info);

    // The game names what its start-up reads (SetPrefetchFirst) when it is made, before any load. The workers
    // start after the window system: its start forks a helper, and a fork while a worker holds an allocator
    // lock can leave the child stuck (seen with the sanitizers' allocator).
    LMGame* game = create_game(system);
    g_shell.game = game;
    pack_dir->StartPrefetch(kPrefetchBytes, kPrefetchThreads, true);
    memset(g_shell.input.key_down, 0, sizeof g_shell.input.key_down);

    bool renderer_ready = false;
    if (system->render)
        renderer_ready = system->render->Init(g_shell.red_bits, g_shell.green_bits, g_shell.blue_bits);

    UpdateDisplayRotation();

    win::WNDCLASSW window_class{};
    window_class.style = win::CS_HREDRAW | win::CS_VREDRAW;
    window_class.wnd_proc = WndProc;
    window_class.instance = instance;
    window_class.icon = win::LoadIconW(instance, win::MAKEINTRESOURCEW(101));
    window_class.cursor = win::LoadCursorW(nullptr, win::IDC_ARROW);
    window_class.class_name = class_name;
    bool window_ready = false;
    if (!win::RegisterClassW(&window_class)) {
        system->Log("ERROR: Can't register window class!");
    } else {
        const i32 frame = 2 * win::GetSystemMetrics(win::SM_CYDLGFRAME);
        const i32 caption = win::GetSystemMetrics(win::SM_CYCAPTION);
        g_shell.window = win::CreateWindowExW(0, class_name, title, kWindowStyle, win::CW_USEDEFAULT,
                                              win::CW_USEDEFAULT, 2 * g_shell.display_width + frame,
                                              2 * g_shell.display_height + frame + caption, nullptr, nullptr,
                                              instance, nullptr);
        window_ready = g_shell.window != nullptr;
    }

    if (window_ready) {
        win::ShowWindow(g_shell.window, win::SW_SHOWNORMAL);
        Screen::Open(g_shell.window);
        if (renderer_ready) {
            if (game->Init())
                g_shell.game_initialized = 1;
            else
                g_shell.loop_quit = 1;
            pack_dir->EndPrefetch();
        } else {
            g_shell.loop_quit = 1;
        }
        RunLoop();
        Screen::Close();
        win::DestroyWindow(g_shell.window);
        win::InvalidateRect(nullptr, nullptr, win::TRUE);
    }

    g_shell.game = nullptr;
    g_shell.window = nullptr;
    delete game;
    system->SetPackDir(nullptr);
    delete pack_dir;
    g_shell.system = nullptr;
    system->Shutdown();
    const bool failed = !g_shell.game_initialized || FailedAssertCount() != asserts_before;
    g_shell.game_initialized = 0;
    delete system;
    return failed ? kExitFailure : 0;
}

}  // namespace lumora
