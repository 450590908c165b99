// The message loop's calls: taking messages from the queues, translating keys and dispatching.
#include "core/device_link.h"
#include "core/journal.h"
#include "core/window_system.h"
#include "host/win_user.h"

namespace win {

using namespace host::detail;

BOOL PeekMessageW(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
    if (!msg || window || first != 0 || last != 0 || remove != PM_REMOVE) {
        Unexpected("PeekMessageW filter %u..%u remove=%u", first, last, remove);
        return FALSE;
    }
    WindowSystem& system = Windows();
    if (system.started)
        GetBackend().Pump();
    PumpEndpoints();
    if (Device().refresh)
        Device().refresh();
    MSG message{};
    if (!system.posted.Pop(&message) && !system.input.Pop(&message)) {
        if (system.quit_posted) {
            system.quit_posted = false;
            message.message = WM_QUIT;
            message.wparam = static_cast<WPARAM>(system.quit_code);
        } else {
            WindowRecord* invalid = nullptr;
            for (WindowRecord& record : system.windows) {
                if (record.kind == WindowKind::kOwn && record.invalid && record.visible &&
                    !record.minimized) {
                    invalid = &record;
                    break;
                }
            }
            if (!invalid)
                return FALSE;
            message.hwnd = ToHwnd(invalid->handle);
            message.message = WM_PAINT;
        }
    }
    message.time = GetTickCount();
    *msg = message;
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN || msg->ext.count == 0)
        return FALSE;
    WindowSystem& system = Windows();
    uint32_t count = msg->ext.count < 8 ? msg->ext.count : 8;
    for (uint32_t i = 0; i < count; ++i) {
        MSG character{};
        character.hwnd = msg->hwnd;
        character.message = WM_CHAR;
        character.wparam = msg->ext.units[i];
        character.lparam = msg->lparam;
        if (!system.posted.Push(character))
            JournalLine("posted queue full: WM_CHAR dropped");
    }
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg || !msg->hwnd)
        return 0;
    return SendTo(msg->hwnd, msg->message, msg->wparam, msg->lparam);
}

void PostQuitMessage(int32_t exit_code) {
    JournalLine("PostQuitMessage %d", exit_code);
    WindowSystem& system = Windows();
    system.quit_posted = true;
    system.quit_code = exit_code;
}

}  // namespace win
