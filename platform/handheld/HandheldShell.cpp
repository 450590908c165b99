// The handheld application shell: start-up on the device's own display, the fixed-step run loop, the
// window procedure, the key translation, minimising, the browser, and the ordered shutdown.
#include "platform/handheld/HandheldShell.h"

#include <cstring>

#include "engine/core/text.h"
#include "engine/net/socket_manager.h"
#include "engine/pack/pack_dir.h"
#include "engine/render/render2d.h"
#include "engine/render/screen.h"
#include "engine/shell/lm_game.h"
#include "engine/system/assert_observer.h"
#include "engine/system/system.h"
#include "host/win_user.h"
#include "host/wince.h"

namespace lumora {
namespace {

constexpr win::DWORD kWindowStyle = 0x10000000;  // WS_VISIBLE
constexpr win::WPARAM kKeyWindows = 0x5B;
constexpr win::WPARAM kKeyIgnored = 0x84;
constexpr u32 kSleepMs = 10;
constexpr i32 kMaxStepsPerPass = 11;
constexpr win::DWORD kHiddenShellParts[] = {win::SHFS_HIDESTARTICON, win::SHFS_HIDESIPBUTTON, win::SHFS_HIDETASKBAR};

ShellState& g_shell = Shell();
win::GXKeyList g_default_keys{};
InputEvent g_event;
i32 g_screen_width = 0;
i32 g_screen_height = 0;

void Deliver(InputEvent& event) {
    event.handled = 0;
    if (g_shell.game)
        g_shell.game->OnInput(&event);
}

void HideShellParts(win::HWND window) {
    for (win::DWORD part : kHiddenShellParts)
        win::SHFullScreen(window, part);
}

// The stylus position: from screen to display coordinates, then turned for the display rotation.
void PenPosition(win::LPARAM lparam, InputEvent& event) {
    i32 x = static_cast<i16>(win::LOWORD(static_cast<uintptr_t>(lparam)));
    i32 y = static_cast<i16>(win::HIWORD(static_cast<uintptr_t>(lparam)));
    if (g_screen_width > 0)
        x = x * g_shell.display_width / g_screen_width;
    if (g_screen_height > 0)
        y = y * g_shell.display_height / g_screen_height;
    RotatePenCoordinate(&x, &y);
    g_shell.input.mouse_x = x;
    g_shell.input.mouse_y = y;
    event.x = static_cast<i16>(x);
    event.y = static_cast<i16>(y);
    event.buttons = 0;
}

// Fixed steps 1000 / updates_per_second ms apart, at most eleven per pass; ticks wrap, so the schedule is
// compared by the signed difference.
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
            system->socket_manager->Shutdown();
            g_shell.loop_quit = 1;
            break;
        }
        const u32 start = win::GetTickCount();
        i32 redraw = 0;
        i32 steps = 0;
        while (next == 0 || static_cast<i32>(next - start) < 0) {
            if (system->IsQuitRequested())
                break;
            system->update_tick = win::GetTickCount();
            if (g_shell.focus_lost)
                system->ResetInput();
            else
                system->UpdateInput(g_shell.input, g_shell.game);
            system->socket_manager->Update();
            redraw = g_shell.game->Update();
            system->socket_manager->Update();
            next = (next ? next : start) + step_ms;
            if (++steps >= kMaxStepsPerPass) {
                next = win::GetTickCount();
                break;
            }
        }
        if (redraw && !system->IsQuitRequested()) {
            if (g_shell.focus_lost)
                win::Sleep(kSleepMs);
            else
                g_shell.game->Draw();
        }
        win::Sleep(kSleepMs);
    }
}

}  // namespace

win::GXKeyList& DefaultKeys() {
    return g_default_keys;
}

void TranslateKey(InputEvent* event) {
    const bool key = event->type == KeyDown || event->type == KeyUp;
    if (key) {
        const win::GXKeyList& keys = g_default_keys;
        const struct {
            i16 key;
            i16 code;
        } kGameKeys[] = {
            {keys.vkLeft, Left}, {keys.vkRight, Right}, {keys.vkUp, Up},      {keys.vkDown, Down},
            {keys.vkA, LeftSoft}, {keys.vkB, RightSoft}, {keys.vkC, Mode}, {keys.vkStart, Fire},
        };
        for (const auto& game_key : kGameKeys) {
            if (event->x == game_key.key) {
                event->x = game_key.code;
                return;
            }
        }
    }
    if ((key || event->type == Char) && event->x == 27)
        event->x = 8;
}

void MinimizeWindow() {
    win::ShowWindow(g_shell.window, win::SW_MINIMIZE);
    win::SetForegroundWindow(
        reinterpret_cast<win::HWND>(reinterpret_cast<uintptr_t>(win::GetDesktopWindow()) | 1));
}

void OpenUrl(const WString& url) {
    win::SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    info.fMask = win::SEE_MASK_FLAG_NO_UI;
    info.lpVerb = u"Open";
    info.lpFile = url.c_str();
    info.nShow = 1;
    win::ShellExecuteEx(&info);
}

win::LRESULT WndProc(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    System* system = g_shell.system;
    const bool raw = Screen::Display().use_raw_frame_buffer;
    InputEvent& event = g_event;
    switch (message) {
        case win::WM_DESTROY:
            win::PostQuitMessage(0);
            return 0;
        case win::WM_SIZE:
            return 0;
        case win::WM_SETFOCUS:
            if (!raw)
                win::GXResume();
            g_shell.focus_lost = 0;
            if (system) {
                system->sound_system.Resume();
                system->ResetInput();
            }
            return 0;
        case win::WM_KILLFOCUS:
            if (!raw)
                win::GXSuspend();
            g_shell.focus_lost = 1;
            if (system) {
                system->sound_system.Pause();
                system->ResetInput();
            }
            return 0;
        case win::WM_PAINT:
            win::ValidateRect(window, nullptr);
            return 0;
        case win::WM_SETTINGCHANGE:
            UpdateDisplayRotation();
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
            g_shell.input.key_down[key] = 0;
            event.type = KeyUp;
            event.x = key;
            if (system && g_shell.game) {
                TranslateKey(&event);
                Deliver(event);
            }
            return 0;
        }
        case win::WM_CHAR:
            event.type = Char;
            event.x = static_cast<i16>(static_cast<u16>(wparam));
            event.y = static_cast<i16>(win::LOWORD(static_cast<uintptr_t>(lparam)));
            TranslateKey(&event);
            Deliver(event);
            return 0;
        case win::WM_MOUSEMOVE:
            PenPosition(lparam, event);
            event.type = PenMove;
            event.buttons = wparam ? 1 : 0;
            Deliver(event);
            if (system && event.buttons == 1)
                system->SetPenEvent(event.x, event.y, 1);
            return 0;
        case win::WM_LBUTTONDOWN:
            g_shell.input.mouse_button = 1;
            PenPosition(lparam, event);
            event.type = PenDown;
            Deliver(event);
            if (system)
                system->SetPenEvent(event.x, event.y, 1);
            return 0;
        case win::WM_LBUTTONUP:
            g_shell.input.mouse_button = 0;
            PenPosition(lparam, event);
            event.type = PenUp;
            Deliver(event);
            if (system)
                system->ReleasePen();
            return 0;
        default:
            return win::DefWindowProcW(window, message, wparam, lparam);
    }
}

int RunHandheld(win::HINSTANCE instance, GetAppInfoFunction get_app_info, CreateGameFunction create_game) {
    g_shell = ShellState{};
    g_event = InputEvent{};
    const u32 asserts_before = FailedAssertCount();
    g_screen_width = win::GetSystemMetrics(win::SM_CXSCREEN);
    g_screen_height = win::GetSystemMetrics(win::SM_CYSCREEN);
    g_shell.desktop_width = g_screen_width;
    g_shell.desktop_height = g_screen_height;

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
        HideShellParts(existing);
        win::MoveWindow(existing, 0, 0, g_shell.display_width, g_shell.display_height, win::TRUE);
        win::ShowWindow(existing, win::SW_SHOWNORMAL);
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

    LMGame* game = create_game(system);
    g_shell.game = game;
    memset(g_shell.input.key_down, 0, sizeof g_shell.input.key_down);

    bool renderer_ready = false;
    if (system->render) {
        renderer_ready = system->render->Init(g_shell.display_width, g_shell.display_height, g_shell.red_bits,
                                              g_shell.green_bits, g_shell.blue_bits);
    }
    UpdateDisplayRotation();

    win::WNDCLASSW window_class{};
    window_class.style = win::CS_HREDRAW | win::CS_VREDRAW;
    window_class.wnd_proc = WndProc;
    window_class.instance = instance;
    window_class.icon = win::LoadIconW(instance, win::MAKEINTRESOURCEW(101));
    window_class.class_name = class_name;
    if (!win::RegisterClassW(&window_class)) {
        system->Log("ERROR: Can't register window class!");
    } else {
        g_shell.window = win::CreateWindowExW(0, class_name, title, kWindowStyle, 0, 0, g_shell.display_width,
                                              g_shell.display_height, nullptr, nullptr, instance, nullptr);
    }

    if (g_shell.window) {
        HideShellParts(g_shell.window);
        win::MoveWindow(g_shell.window, 0, 0, g_shell.display_width, g_shell.display_height, win::TRUE);
        win::ShowWindow(g_shell.window, win::SW_SHOWNORMAL);
        if (Screen::Open(g_shell.window))
            win::GXOpenInput();
        if (renderer_ready && game->Init()) {
            g_shell.game_initialized = 1;
            RunLoop();
        } else {
            g_shell.loop_quit = 1;
        }
        win::GXCloseInput();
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
