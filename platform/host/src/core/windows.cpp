// Window classes and the window table: creating, showing, moving, focusing and destroying windows.
#include <string.h>

#include "core/device_link.h"
#include "core/hook_state.h"
#include "core/journal.h"
#include "core/window_system.h"
#include "host/present.h"
#include "host/win_user.h"

namespace host::detail {

namespace {

// The desktop program's window: a border, system menu and minimise box.
constexpr win::DWORD kBorderedStyle = 0x008A0008;
constexpr int32_t kMaxWindowSize = 8192;

win::LPARAM SizeParam(int32_t width, int32_t height) {
    return static_cast<win::LPARAM>((static_cast<uint32_t>(width) & 0xFFFF) |
                                    ((static_cast<uint32_t>(height) & 0xFFFF) << 16));
}

int32_t FrameWidth(const WindowRecord& window) {
    return window.bordered ? 2 * kDialogFrame : 0;
}
int32_t FrameHeight(const WindowRecord& window) {
    return window.bordered ? 2 * kDialogFrame + kCaptionHeight : 0;
}

bool IsIntegerResource(const char16_t* name) {
    return reinterpret_cast<uintptr_t>(name) <= 0xFFFF;
}

uint32_t NameLength(const char16_t* text) {
    uint32_t n = 0;
    while (text[n])
        ++n;
    return n;
}

// A cleared record of that kind with a new handle and the names, or null when the table is full.
WindowRecord* NewRecord(WindowKind kind, const char16_t* class_name, const char16_t* title) {
    WindowSystem& system = Windows();
    for (WindowRecord& record : system.windows) {
        if (record.kind != WindowKind::kFree)
            continue;
        memset(&record, 0, sizeof record);
        record.endpoint = -1;
        record.kind = kind;
        record.handle = kFirstHandle + 16 * ++system.next_serial;
        CopyName(record.class_name, class_name, kMaxNameUnits);
        CopyName(record.title, title, kMaxNameUnits);
        return &record;
    }
    return nullptr;
}

WindowRecord* Focused() {
    for (WindowRecord& window : Windows().windows) {
        if (window.kind == WindowKind::kOwn && window.focused)
            return &window;
    }
    return nullptr;
}

void ScreenSize(int32_t* width, int32_t* height) {
    auto& hooks = Hooks();
    if (Device().active) {
        *width = Device().screen_width;
        *height = Device().screen_height;
    } else if (hooks.fixed_desktop_size) {
        *width = hooks.desktop_width;
        *height = hooks.desktop_height;
    } else if (EnsureStarted()) {
        GetBackend().DesktopSize(width, height);
    } else {
        *width = *height = 0;
    }
}

void CloseRecord(WindowRecord& window) {
    if (window.kind == WindowKind::kOwn) {
        CloseEndpoint(window);
        if (window.native && Windows().started)
            GetBackend().CloseWindow(window.native);
    }
    memset(&window, 0, sizeof window);
    window.endpoint = -1;
}

}  // namespace

WindowSystem& Windows() {
    static WindowSystem system{};
    return system;
}

bool EnsureStarted() {
    WindowSystem& system = Windows();
    if (system.started)
        return true;
    if (system.start_failed)
        return false;
    if (!GetBackend().Start()) {
        system.start_failed = true;
        JournalLine("window system unavailable");
        return false;
    }
    system.started = true;
    system.known_bits_per_pixel = DesktopBitsPerPixel();
    return true;
}

win::HWND ToHwnd(uintptr_t handle) {
    return reinterpret_cast<win::HWND>(handle);
}

WindowRecord* FindRecord(win::HWND window) {
    uintptr_t handle = reinterpret_cast<uintptr_t>(window) & ~static_cast<uintptr_t>(1);
    if (handle < kFirstHandle)
        return nullptr;
    for (WindowRecord& record : Windows().windows) {
        if (record.kind != WindowKind::kFree && record.handle == handle)
            return &record;
    }
    return nullptr;
}

WindowRecord* FindOwn(win::HWND window) {
    WindowRecord* record = FindRecord(window);
    return record && record->kind == WindowKind::kOwn ? record : nullptr;
}

WindowRecord* FindOwnByNative(NativeWindow native) {
    for (WindowRecord& record : Windows().windows) {
        if (record.kind == WindowKind::kOwn && record.native == native)
            return &record;
    }
    return nullptr;
}

win::LRESULT SendTo(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    WindowRecord* record = FindOwn(window);
    if (!record)
        return 0;
    win::WNDPROC procedure = record->wnd_proc;
    return procedure(ToHwnd(record->handle), message, wparam, lparam);
}

void MoveFocus(win::HWND window) {
    WindowRecord* current = Focused();
    WindowRecord* next = FindOwn(window);
    if (current == next)
        return;
    win::HWND next_handle = next ? ToHwnd(next->handle) : nullptr;
    win::HWND previous = nullptr;
    if (current) {
        previous = ToHwnd(current->handle);
        current->focused = false;
        SendTo(previous, win::WM_KILLFOCUS, reinterpret_cast<win::WPARAM>(next_handle), 0);
    }
    next = FindOwn(next_handle);
    if (next && !next->focused) {
        next->focused = true;
        SendTo(next_handle, win::WM_SETFOCUS, reinterpret_cast<win::WPARAM>(previous), 0);
    }
}

void MinimizeOwn(win::HWND window) {
    WindowRecord* record = FindOwn(window);
    if (!record || record->minimized)
        return;
    record->minimized = true;
    record->visible = true;
    GetBackend().MinimizeWindow(record->native);
    if (record->focused)
        MoveFocus(nullptr);
    SendTo(window, win::WM_SIZE, win::SIZE_MINIMIZED, 0);
}

void RestoreOwn(win::HWND window) {
    WindowRecord* record = FindOwn(window);
    if (!record)
        return;
    bool changed = !record->visible || record->minimized;
    if (changed) {
        if (record->minimized)
            GetBackend().RestoreWindow(record->native);
        GetBackend().ShowWindow(record->native);
        record->visible = true;
        record->minimized = false;
        record->invalid = true;
    }
    if (!record->focused)
        MoveFocus(window);
    record = FindOwn(window);
    if (changed && record) {
        SendTo(window, win::WM_SIZE, win::SIZE_RESTORED,
               SizeParam(record->client_width, record->client_height));
    }
}

void ForegroundOwn(win::HWND window) {
    WindowRecord* record = FindOwn(window);
    if (!record)
        return;
    GetBackend().RaiseWindow(record->native);
    MoveFocus(window);
}

DeviceLink& Device() {
    static DeviceLink link;
    return link;
}

void SetFullScreenOwn(win::HWND window, uint32_t state) {
    WindowRecord* record = FindOwn(window);
    if (!record)
        return;
    constexpr uint32_t kHideFlags = 0x02 | 0x08 | 0x20;
    record->full_screen_flags |= state & kHideFlags;
    record->full_screen_flags &= ~((state << 1) & kHideFlags);
}

void MoveOwn(win::HWND window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint) {
    WindowRecord* record = FindOwn(window);
    if (!record)
        return;
    int32_t client_width = width - FrameWidth(*record);
    int32_t client_height = height - FrameHeight(*record);
    if (client_width < 1)
        client_width = 1;
    if (client_height < 1)
        client_height = 1;
    if (x != record->x || y != record->y) {
        record->x = x;
        record->y = y;
        if (!Device().active)
            GetBackend().MoveWindow(record->native, x, y);
    }
    bool resized = client_width != record->client_width || client_height != record->client_height;
    if (resized) {
        record->client_width = client_width;
        record->client_height = client_height;
        GetBackend().ResizeWindow(record->native, client_width, client_height);
    }
    if (repaint)
        record->invalid = true;
    if (resized)
        SendTo(window, win::WM_SIZE, win::SIZE_RESTORED, SizeParam(client_width, client_height));
}

void CheckDesktopDepth() {
    WindowSystem& system = Windows();
    int32_t bits = DesktopBitsPerPixel();
    if (bits == system.known_bits_per_pixel)
        return;
    system.known_bits_per_pixel = bits;
    int32_t width, height;
    ScreenSize(&width, &height);
    for (WindowRecord& record : system.windows) {
        if (record.kind != WindowKind::kOwn)
            continue;
        win::MSG message{};
        message.hwnd = ToHwnd(record.handle);
        message.message = win::WM_DISPLAYCHANGE;
        message.wparam = static_cast<win::WPARAM>(bits);
        message.lparam = SizeParam(width, height);
        system.input.Push(message);
    }
}

void ResetWindowSystem() {
    WindowSystem& system = Windows();
    for (WindowRecord& record : system.windows)
        CloseRecord(record);
    memset(system.classes, 0, sizeof system.classes);
    system.posted.Clear();
    system.input.Clear();
    system.quit_posted = false;
    system.quit_code = 0;
    memset(system.key_down, 0, sizeof system.key_down);
    ResetEndpoints();
    ResetPresent();
    ResetRegistry();
    if (system.started)
        system.known_bits_per_pixel = DesktopBitsPerPixel();
}

void ShutdownWindowSystem() {
    ResetWindowSystem();
    WindowSystem& system = Windows();
    if (system.started)
        GetBackend().Stop();
    system.started = false;
    system.start_failed = false;
}

bool SameName(const char16_t* a, const char16_t* b) {
    for (;; ++a, ++b) {
        char16_t x = *a >= u'A' && *a <= u'Z' ? static_cast<char16_t>(*a + 0x20) : *a;
        char16_t y = *b >= u'A' && *b <= u'Z' ? static_cast<char16_t>(*b + 0x20) : *b;
        if (x != y)
            return false;
        if (!x)
            return true;
    }
}

void CopyName(char16_t* out, const char16_t* text, uint32_t capacity) {
    uint32_t n = 0;
    for (; text[n] && n + 1 < capacity; ++n)
        out[n] = text[n];
    out[n] = 0;
}

}  // namespace host::detail

namespace win {

using namespace host::detail;

int32_t GetSystemMetrics(int32_t index) {
    switch (index) {
        case SM_CXSCREEN:
        case SM_CYSCREEN: {
            int32_t width, height;
            ScreenSize(&width, &height);
            return index == SM_CXSCREEN ? width : height;
        }
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return kDialogFrame;
        case SM_CYCAPTION:
            return kCaptionHeight;
        default:
            Unexpected("GetSystemMetrics %d", index);
            return 0;
    }
}

ATOM RegisterClassW(const WNDCLASSW* window_class) {
    if (!window_class || window_class->style != (CS_HREDRAW | CS_VREDRAW) || !window_class->wnd_proc ||
        window_class->cls_extra != 0 || window_class->wnd_extra != 0 || window_class->background ||
        window_class->menu_name || !window_class->class_name || IsIntegerResource(window_class->class_name) ||
        !window_class->class_name[0] || NameLength(window_class->class_name) >= kMaxNameUnits) {
        Unexpected("RegisterClassW style=0x%X", window_class ? window_class->style : 0);
        return 0;
    }
    char name[128];
    JournalLine("RegisterClassW \"%s\"", Utf8For(window_class->class_name, name, sizeof name));
    if (ConsumeFault("RegisterClassW"))
        return 0;
    WindowSystem& system = Windows();
    ClassRecord* free_slot = nullptr;
    for (ClassRecord& record : system.classes) {
        if (record.used && SameName(record.name, window_class->class_name)) {
            JournalLine("RegisterClassW failed: class exists");
            return 0;
        }
        if (!record.used && !free_slot)
            free_slot = &record;
    }
    if (!free_slot) {
        JournalLine("RegisterClassW failed: too many classes");
        return 0;
    }
    free_slot->used = true;
    free_slot->wnd_proc = window_class->wnd_proc;
    CopyName(free_slot->name, window_class->class_name, kMaxNameUnits);
    return static_cast<ATOM>(0xC000 + (free_slot - system.classes));
}

HICON LoadIconW(HINSTANCE, LPCWSTR name) {
    if (!name || !IsIntegerResource(name)) {
        Unexpected("LoadIconW by name");
        return nullptr;
    }
    return reinterpret_cast<HICON>(0x30000 | reinterpret_cast<uintptr_t>(name));
}

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
    if (instance || name != IDC_ARROW) {
        Unexpected("LoadCursorW %lu", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(name)));
        return nullptr;
    }
    return reinterpret_cast<HCURSOR>(0x38000 | reinterpret_cast<uintptr_t>(name));
}

HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR title, DWORD style, int32_t x, int32_t y,
                     int32_t width, int32_t height, HWND parent, HMENU menu, HINSTANCE, void* param) {
    char class8[128], title8[kMaxNameUnits * 3];
    bool bordered = style == kBorderedStyle;
    bool full_screen = style == WS_VISIBLE;
    bool names_ok = class_name && title && !IsIntegerResource(class_name) &&
                    NameLength(class_name) < kMaxNameUnits && NameLength(title) < kMaxNameUnits;
    if (ex_style != 0 || parent || menu || param || !names_ok || !(bordered || full_screen) ||
        (bordered && x != CW_USEDEFAULT) || width <= (bordered ? 2 * kDialogFrame : 0) ||
        height <= (bordered ? 2 * kDialogFrame + kCaptionHeight : 0) || width > kMaxWindowSize ||
        height > kMaxWindowSize) {
        Unexpected("CreateWindowExW ex=0x%X style=0x%X %d %d %d %d", ex_style, style, x, y, width, height);
        return nullptr;
    }
    Utf8For(class_name, class8, sizeof class8);
    Utf8For(title, title8, sizeof title8);
    JournalLine("CreateWindowExW \"%s\" \"%s\" 0x%X %dx%d", class8, title8, style, width, height);
    if (ConsumeFault("CreateWindowExW"))
        return nullptr;
    WindowSystem& system = Windows();
    ClassRecord* window_class = nullptr;
    for (ClassRecord& record : system.classes) {
        if (record.used && SameName(record.name, class_name))
            window_class = &record;
    }
    if (!window_class) {
        JournalLine("CreateWindowExW failed: no such class");
        return nullptr;
    }
    WindowRecord* record = EnsureStarted() ? NewRecord(WindowKind::kOwn, class_name, title) : nullptr;
    if (!record) {
        JournalLine("CreateWindowExW failed: no window");
        return nullptr;
    }
    record->wnd_proc = window_class->wnd_proc;
    record->style = style;
    record->bordered = bordered;
    record->x = bordered ? 0 : x;
    record->y = bordered ? 0 : y;
    record->client_width = width - FrameWidth(*record);
    record->client_height = height - FrameHeight(*record);
    record->native = GetBackend().OpenWindow(title8, record->client_width, record->client_height);
    if (!record->native) {
        record->kind = WindowKind::kFree;
        JournalLine("CreateWindowExW failed: no native window");
        return nullptr;
    }
    // The emulated device's windows stand where the host places them, whatever their device position.
    if (!bordered && !Device().active)
        GetBackend().MoveWindow(record->native, x, y);
    OpenEndpoint(*record);
    HWND window = ToHwnd(record->handle);
    if (SendTo(window, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    record = FindOwn(window);
    if (record) {
        SendTo(window, WM_SIZE, SIZE_RESTORED, SizeParam(record->client_width, record->client_height));
    }
    record = FindOwn(window);
    if (record && full_screen) {
        record->visible = true;
        record->invalid = true;
        GetBackend().ShowWindow(record->native);
        MoveFocus(window);
    }
    return FindOwn(window) ? window : nullptr;
}

BOOL ShowWindow(HWND window, int32_t command) {
    if (command != SW_SHOWNORMAL && command != SW_MINIMIZE) {
        Unexpected("ShowWindow %d", command);
        return FALSE;
    }
    WindowRecord* record = FindRecord(window);
    if (!record)
        return FALSE;
    if (record->kind == WindowKind::kProxy) {
        JournalLine("ShowWindow %d -> other process", command);
        return SendRemoteShow(*record, command) ? TRUE : FALSE;
    }
    JournalLine("ShowWindow %d", command);
    bool was_visible = record->visible;
    if (command == SW_SHOWNORMAL) {
        RestoreOwn(window);
    } else {
        MinimizeOwn(window);
    }
    return was_visible ? TRUE : FALSE;
}

BOOL MoveWindow(HWND window, int32_t x, int32_t y, int32_t width, int32_t height, BOOL repaint) {
    if (width <= 0 || height <= 0 || width > kMaxWindowSize || height > kMaxWindowSize) {
        Unexpected("MoveWindow %d %d %d %d", x, y, width, height);
        return FALSE;
    }
    WindowRecord* record = FindRecord(window);
    if (!record)
        return FALSE;
    if (record->kind == WindowKind::kProxy) {
        JournalLine("MoveWindow %d %d %d %d %d -> other process", x, y, width, height, repaint);
        return SendRemoteMove(*record, x, y, width, height, repaint != FALSE) ? TRUE : FALSE;
    }
    JournalLine("MoveWindow %d %d %d %d %d", x, y, width, height, repaint);
    MoveOwn(window, x, y, width, height, repaint != FALSE);
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    WindowRecord* record = FindOwn(window);
    if (!record || !rect)
        return FALSE;
    *rect = RECT{0, 0, record->client_width, record->client_height};
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    WindowRecord* record = FindOwn(window);
    if (!record || !rect)
        return FALSE;
    *rect = RECT{record->x, record->y, record->x + record->client_width + FrameWidth(*record),
                 record->y + record->client_height + FrameHeight(*record)};
    return TRUE;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(window);
            break;
        case WM_PAINT:
            ValidateRect(window, nullptr);
            break;
        case WM_SYSCOMMAND:
            switch (wparam & 0xFFF0) {
                case SC_MINIMIZE:
                    MinimizeOwn(window);
                    break;
                case SC_RESTORE:
                    RestoreOwn(window);
                    break;
                case SC_CLOSE:
                    SendTo(window, WM_CLOSE, 0, 0);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return 0;
}

BOOL DestroyWindow(HWND window) {
    WindowRecord* record = FindRecord(window);
    if (!record || record->destroying)
        return FALSE;
    if (record->kind == WindowKind::kProxy) {
        CloseRecord(*record);
        return TRUE;
    }
    JournalLine("DestroyWindow");
    window = ToHwnd(record->handle);
    record->destroying = true;
    record->focused = false;
    SendTo(window, WM_DESTROY, 0, 0);
    record = FindOwn(window);
    if (record)
        CloseRecord(*record);
    WindowSystem& system = Windows();
    auto other = [window](const MSG& message) { return message.hwnd != window; };
    system.posted.Filter(other);
    system.input.Filter(other);
    return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
    WindowRecord* record = FindOwn(window);
    if (!record)
        return FALSE;
    if (!rect || (rect->left <= 0 && rect->top <= 0 && rect->right >= record->client_width &&
                  rect->bottom >= record->client_height)) {
        record->invalid = false;
    }
    return TRUE;
}

BOOL InvalidateRect(HWND window, const RECT*, BOOL erase) {
    if (!window) {
        JournalLine("InvalidateRect desktop %d", erase);
        return TRUE;
    }
    WindowRecord* record = FindOwn(window);
    if (!record)
        return FALSE;
    record->invalid = true;
    return TRUE;
}

HWND FindWindowW(LPCWSTR class_name, LPCWSTR title) {
    if (!class_name || !title || IsIntegerResource(class_name)) {
        Unexpected("FindWindowW without class and title");
        return nullptr;
    }
    char class8[128], title8[128];
    JournalLine("FindWindowW \"%s\" \"%s\"", Utf8For(class_name, class8, sizeof class8),
                Utf8For(title, title8, sizeof title8));
    WindowSystem& system = Windows();
    for (WindowRecord& record : system.windows) {
        if (record.kind == WindowKind::kOwn && !record.destroying &&
            SameName(record.class_name, class_name) && SameName(record.title, title)) {
            return ToHwnd(record.handle);
        }
    }
    char address[108];
    uint32_t length;
    if (!ProbeEndpoint(class_name, title, address, &length))
        return nullptr;
    for (WindowRecord& record : system.windows) {
        if (record.kind == WindowKind::kProxy && record.address_length == length &&
            memcmp(record.address, address, length) == 0) {
            return ToHwnd(record.handle);
        }
    }
    WindowRecord* record = NewRecord(WindowKind::kProxy, class_name, title);
    if (!record)
        return nullptr;
    memcpy(record->address, address, length);
    record->address_length = length;
    JournalLine("FindWindowW -> other process");
    return ToHwnd(record->handle);
}

BOOL SetForegroundWindow(HWND window) {
    uintptr_t handle = reinterpret_cast<uintptr_t>(window) & ~static_cast<uintptr_t>(1);
    if (handle == kDesktopHandle) {
        JournalLine("SetForegroundWindow desktop");
        MoveFocus(nullptr);
        return TRUE;
    }
    WindowRecord* record = FindRecord(window);
    if (!record)
        return FALSE;
    if (record->kind == WindowKind::kProxy) {
        JournalLine("SetForegroundWindow -> other process");
        return SendRemoteForeground(*record) ? TRUE : FALSE;
    }
    JournalLine("SetForegroundWindow");
    ForegroundOwn(ToHwnd(record->handle));
    return TRUE;
}

HWND GetDesktopWindow() {
    return ToHwnd(kDesktopHandle);
}

}  // namespace win
