// The emulated device's Windows CE calls: the Game API, the display driver's escapes, the OEM text, the
// shell's full-screen call and browser, and the Connection Manager.
#include <string.h>

#include "core/device_link.h"
#include "core/journal.h"
#include "core/window_system.h"
#include "device/device_state.h"
#include "host/device.h"
#include "host/win_user.h"
#include "host/wince.h"

namespace {

using host::device::State;
using host::detail::JournalLine;
using host::detail::Unexpected;

win::HDC const kScreenDc = reinterpret_cast<win::HDC>(uintptr_t{0x5C});

}  // namespace

namespace host::device {

bool LinkUp() {
    const DeviceState& device = State();
    if (device.profile->link_up_at_start)
        return true;
    return device.link_requested && win::GetTickCount() - device.link_tick >= device.profile->link_delay_ms;
}

uint32_t HeldConnections() {
    return State().held;
}

ConnectionCalls Calls() {
    return State().calls;
}

}  // namespace host::device

namespace win {

GXDisplayProperties GXGetDisplayProperties() {
    return State().profile->display;
}

int32_t GXOpenDisplay(HWND window, DWORD flags) {
    if (!window || flags != GX_FULLSCREEN) {
        Unexpected("GXOpenDisplay flags=0x%X", flags);
        return 0;
    }
    JournalLine("GXOpenDisplay");
    State().window = window;
    State().display_open = true;
    return 1;
}

int32_t GXCloseDisplay() {
    JournalLine("GXCloseDisplay");
    State().display_open = false;
    return 1;
}

void* GXBeginDraw() {
    host::device::DeviceState& device = State();
    if (!device.display_open || !device.panel)
        return nullptr;
    // The frame-pointer devices hand out the last pixel of the frame's first row.
    if (device.profile->layout == host::device::PanelLayout::TurnedFrame)
        return device.panel + 2 * 319;
    return device.panel;
}

int32_t GXEndDraw() {
    host::device::DeviceState& device = State();
    device.scanned_once = false;
    if (host::detail::Device().refresh)
        host::detail::Device().refresh();
    return 1;
}

int32_t GXOpenInput() {
    JournalLine("GXOpenInput");
    return 1;
}

int32_t GXCloseInput() {
    JournalLine("GXCloseInput");
    return 1;
}

int32_t GXSuspend() {
    JournalLine("GXSuspend");
    return 1;
}

int32_t GXResume() {
    JournalLine("GXResume");
    if (State().window)
        InvalidateRect(State().window, nullptr, FALSE);
    return 1;
}

GXKeyList GXGetDefaultKeys(int32_t options) {
    if (options != GX_NORMALKEYS) {
        Unexpected("GXGetDefaultKeys %d", options);
        return GXKeyList{};
    }
    return State().profile->keys;
}

HDC GetDC(HWND window) {
    if (window) {
        Unexpected("GetDC of a window");
        return nullptr;
    }
    return kScreenDc;
}

int32_t ReleaseDC(HWND window, HDC dc) {
    return !window && dc == kScreenDc ? 1 : 0;
}

int32_t ExtEscape(HDC dc, int32_t escape, int32_t in_size, const char* in, int32_t out_size, char* out) {
    const host::device::RawFrameBuffer& raw = State().profile->raw;
    if (dc != kScreenDc) {
        Unexpected("ExtEscape on another device context");
        return 0;
    }
    if (escape == QUERYESCSUPPORT && in_size == 4 && in && out_size == 0 && !out) {
        int32_t asked;
        memcpy(&asked, in, sizeof asked);
        JournalLine("ExtEscape QUERYESCSUPPORT 0x%X", static_cast<unsigned>(asked));
        return asked == GETRAWFRAMEBUFFER && raw.supported ? 1 : 0;
    }
    if (escape == GETRAWFRAMEBUFFER && in_size == 0 && !in &&
        out_size == static_cast<int32_t>(sizeof(RawFrameBufferInfo)) && out) {
        JournalLine("ExtEscape GETRAWFRAMEBUFFER");
        if (!raw.supported)
            return -1;
        if (raw.fill) {
            RawFrameBufferInfo info{};
            info.wFormat = raw.format;
            info.wBPP = raw.bpp;
            info.pFramePointer = raw.null_pointer ? nullptr : State().panel;
            info.cxStride = raw.x_stride;
            info.cyStride = raw.y_stride;
            info.cxPixels = raw.width;
            info.cyPixels = raw.height;
            memcpy(out, &info, sizeof info);
        }
        return raw.result;
    }
    Unexpected("ExtEscape %d in=%d out=%d", escape, in_size, out_size);
    return 0;
}

BOOL SystemParametersInfoW(UINT action, UINT param, void* buffer, UINT win_ini) {
    if (action != SPI_GETOEMINFO || !buffer || param == 0 || win_ini != 0) {
        Unexpected("SystemParametersInfoW 0x%X", action);
        return FALSE;
    }
    const host::device::Profile& profile = *State().profile;
    auto* out = static_cast<char16_t*>(buffer);
    const uint32_t capacity = param / 2;
    if (!profile.oem_text) {
        if (profile.oem_garbage)
            memset(buffer, 0x5A, param);
        return FALSE;
    }
    uint32_t length = 0;
    while (profile.oem_text[length])
        ++length;
    if (length + 1 > capacity)
        return FALSE;
    memcpy(out, profile.oem_text, 2 * (length + 1));
    return TRUE;
}

BOOL SHFullScreen(HWND window, DWORD state) {
    host::detail::WindowRecord* record = host::detail::FindRecord(window);
    if (!record)
        return FALSE;
    if (record->kind == host::detail::WindowKind::kProxy) {
        JournalLine("SHFullScreen 0x%X -> other process", state);
        return host::detail::SendRemoteFullScreen(*record, state) ? TRUE : FALSE;
    }
    JournalLine("SHFullScreen 0x%X", state);
    host::detail::SetFullScreenOwn(window, state);
    return TRUE;
}

BOOL ShellExecuteEx(SHELLEXECUTEINFO* info) {
    if (!info || info->cbSize != sizeof *info || info->fMask != SEE_MASK_FLAG_NO_UI || info->hwnd ||
        !info->lpVerb || !info->lpFile || info->lpParameters || info->lpDirectory || info->nShow != 1) {
        Unexpected("ShellExecuteEx");
        return FALSE;
    }
    static const char16_t kOpen[] = u"Open";
    for (int i = 0; i < 5; ++i) {
        if (info->lpVerb[i] != kOpen[i]) {
            Unexpected("ShellExecuteEx verb");
            return FALSE;
        }
    }
    HINSTANCE result = ShellExecuteW(nullptr, u"open", info->lpFile, nullptr, nullptr, SW_SHOWNORMAL);
    info->hInstApp = result;
    return reinterpret_cast<uintptr_t>(result) > 32 ? TRUE : FALSE;
}

HRESULT ConnMgrEnumDestinations(int32_t index, CONNMGR_DESTINATION_INFO* info) {
    host::device::DeviceState& device = State();
    ++device.calls.enumerate;
    if (!info || index < 0)
        return E_INVALIDARG;
    const host::device::Profile& profile = *device.profile;
    if (index >= profile.destination_count)
        return profile.enum_error != 0 ? profile.enum_error : E_FAIL;
    memset(info, 0, sizeof *info);
    info->guid = profile.destinations[index];
    static const char16_t kName[] = u"Destination";
    memcpy(info->szDescription, kName, sizeof kName);
    return S_OK;
}

HRESULT ConnMgrEstablishConnection(CONNMGR_CONNECTIONINFO* info, HANDLE* connection) {
    host::device::DeviceState& device = State();
    ++device.calls.establish;
    if (!info || !connection || info->cbSize != sizeof *info || info->dwParams != CONNMGR_PARAM_GUIDDESTNET ||
        info->dwPriority != CONNMGR_PRIORITY_HIPRIBKGND || info->bExclusive || info->bDisabled ||
        info->hWnd || info->uMsg || info->lParam) {
        Unexpected("ConnMgrEstablishConnection");
        return E_INVALIDARG;
    }
    const host::device::Profile& profile = *device.profile;
    bool known = false;
    for (int32_t i = 0; i < profile.destination_count; ++i)
        known = known || profile.destinations[i] == info->guidDestNet;
    const bool taken = known && profile.establish_result == S_OK;
    JournalLine("ConnMgrEstablishConnection %s", taken ? "taken" : "refused");
    if (taken || profile.establish_sets_handle)
        *connection = reinterpret_cast<HANDLE>(device.next_handle++);
    if (!taken)
        return known ? profile.establish_result : E_INVALIDARG;
    ++device.held;
    if (!device.link_requested) {
        device.link_requested = true;
        device.link_tick = GetTickCount();
    }
    return S_OK;
}

HRESULT ConnMgrReleaseConnection(HANDLE connection, int32_t cache) {
    host::device::DeviceState& device = State();
    ++device.calls.release;
    JournalLine("ConnMgrReleaseConnection %d", cache);
    if (!connection || device.held == 0)
        return E_INVALIDARG;
    --device.held;
    return S_OK;
}

}  // namespace win
