// The neutral core's window table, message queues and input state, shared by the core, backends and hooks.
#pragma once

#include <cstdint>

#include "core/backend.h"
#include "core/ring.h"
#include "host/present.h"
#include "host/win_types.h"

namespace host::detail {

constexpr uint32_t kMaxClasses = 8;
constexpr uint32_t kMaxWindows = 16;
constexpr uint32_t kMaxNameUnits = 256;  // with the terminator
constexpr uint32_t kQueueLength = 512;

// Non-client size of a bordered window: a dialog frame on each side and a caption.
constexpr int32_t kDialogFrame = 3;
constexpr int32_t kCaptionHeight = 19;

// The desktop pseudo-window's handle value; real handles are kFirstHandle + 16 * serial.
constexpr uintptr_t kDesktopHandle = 0x10000;
constexpr uintptr_t kFirstHandle = 0x20000;

struct ClassRecord {
    bool used;
    char16_t name[kMaxNameUnits];
    win::WNDPROC wnd_proc;
};

enum class WindowKind : uint8_t {
    kFree,
    kOwn,    // a window of this process
    kProxy,  // a window of another process, reached through its instance endpoint
};

struct WindowRecord {
    WindowKind kind;
    uintptr_t handle;
    char16_t class_name[kMaxNameUnits];
    char16_t title[kMaxNameUnits];

    // Own windows.
    win::WNDPROC wnd_proc;
    uint32_t style;
    bool bordered;  // has the dialog frame and caption
    int32_t x, y;   // the frame's screen position
    int32_t client_width, client_height;
    bool visible, minimized, focused, invalid;
    bool destroying;
    uint32_t full_screen_flags;  // kept for the handheld's full-screen call
    NativeWindow native;
    int endpoint;  // listening socket, or -1

    // Proxy windows: the owner's endpoint address (abstract, without the leading zero byte).
    char address[108];
    uint32_t address_length;
};

struct WindowSystem {
    bool started;
    bool start_failed;
    ClassRecord classes[kMaxClasses];
    WindowRecord windows[kMaxWindows];
    uint32_t next_serial;

    Ring<win::MSG, kQueueLength> posted;  // TranslateMessage output
    Ring<win::MSG, kQueueLength> input;   // window system and test input
    bool quit_posted;
    int32_t quit_code;

    bool key_down[256];
    int32_t known_bits_per_pixel;  // the desktop depth the windows were last told of
};

WindowSystem& Windows();

// Starts the backend on first use; false when there is no window system.
bool EnsureStarted();

win::HWND ToHwnd(uintptr_t handle);
// The live record of a handle (bit 0 ignored), or null.
WindowRecord* FindRecord(win::HWND window);
WindowRecord* FindOwn(win::HWND window);
WindowRecord* FindOwnByNative(NativeWindow native);

// Calls the window procedure (a sent message); 0 when the window does not exist.
win::LRESULT SendTo(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);

// Gives the focus to window (null: to none), sending WM_KILLFOCUS to the window that loses it and
// WM_SETFOCUS to the one that gains it.
void MoveFocus(win::HWND window);
// What ShowWindow, SetForegroundWindow and MoveWindow do to a window of this process, without journal.
void MinimizeOwn(win::HWND window);
void RestoreOwn(win::HWND window);
void ForegroundOwn(win::HWND window);
void MoveOwn(win::HWND window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint);
// The handheld shell's full-screen call on a window of this process: SHFS_HIDE* flags set, SHFS_SHOW* clear.
void SetFullScreenOwn(win::HWND window, uint32_t state);

// Removes every window and class without messages and empties the queues.
void ResetWindowSystem();
// Removes every window without messages and stops the backend.
void ShutdownWindowSystem();

// Tells every window of a change of the desktop's depth (WM_DISPLAYCHANGE, posted) if it changed.
void CheckDesktopDepth();

// Instance endpoints (core/instance.cpp).
void OpenEndpoint(WindowRecord& window);
void CloseEndpoint(WindowRecord& window);
void PumpEndpoints();
// Connects to another process's window; true and the address filled when it exists.
bool ProbeEndpoint(const char16_t* class_name, const char16_t* title, char* address, uint32_t* length);
// Sends a command to the owner of a proxy window; false when it is gone.
bool SendRemoteShow(const WindowRecord& proxy, int32_t command);
bool SendRemoteForeground(const WindowRecord& proxy);
bool SendRemoteMove(const WindowRecord& proxy, int32_t x, int32_t y, int32_t width, int32_t height,
                    bool repaint);
bool SendRemoteFullScreen(const WindowRecord& proxy, uint32_t state);
void ResetEndpoints();

// Present (core/present.cpp).
// The last bitmap presented, kept for repainting and for the test hooks: either the caller's own bits
// (held, see PresentBitmapInPlace) or a copy of them in pixels.
struct PresentedFrame {
    win::HWND window;
    win::RECT dst;
    int32_t width;
    int32_t height;
    int32_t bits_per_pixel;  // 16 or 32
    uint32_t* pixels;        // width x height pixel values, top-down (16-bit values in the low bits)
    uint32_t capacity;       // pixels allocated
    uint32_t count;          // presents since the start or the last reset
    const void* held;        // the caller's bits while they are the last frame, else null
    BitmapInfo info;         // their header
};

PresentedFrame& Presented();
// The last frame's pixel values in pixels (copied from held bits first); false when there are none.
bool PresentedPixels();
// Copies the last presented frame into its window again (after the window system lost its pixels).
void RepresentLastFrame(win::HWND window);
void ResetPresent();

// Registry (core/registry.cpp).
void ResetRegistry();

// Case-insensitive (ASCII letters) comparison of zero-terminated UTF-16 texts.
bool SameName(const char16_t* a, const char16_t* b);
// Copies at most capacity - 1 units and a terminator.
void CopyName(char16_t* out, const char16_t* text, uint32_t capacity);

}  // namespace host::detail
