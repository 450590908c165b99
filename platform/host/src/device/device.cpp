// The emulated handheld device: profiles, display memory between guard pages, the Game API, the display
// driver's escapes, the OEM text, the shell's full-screen call and browser, and the panel's scan-out.
#include "host/device.h"

#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include "core/device_link.h"
#include "core/journal.h"
#include "core/net/net_hooks.h"
#include "core/window_system.h"
#include "device/device_state.h"
#include "host/present.h"
#include "host/win_user.h"

#ifndef DM_DEVICE_PROFILE
#define DM_DEVICE_PROFILE "qvga-portrait"
#endif

namespace host::device {
namespace {

using win::GUID;

constexpr GUID kWorkDestination = {0x7022E968, 0x5A97, 0x4051, {0xBC, 0x1C, 0xC5, 0x78, 0xE2, 0xFB, 0xA5, 0xD9}};
constexpr GUID kDestinations[] = {kWorkDestination, win::IID_DestNetInternet};
constexpr GUID kWorkOnly[] = {kWorkDestination};

constexpr win::GXKeyList kKeys = {0x26, 0x28, 0x25, 0x27, 0x70, 0x71, 0x72, 0x0D};
constexpr win::GXDisplayProperties kQvga = {240, 320, 2, 480, 16, win::kGxFormat565};
// The turned panels: a step in x is one 320-pixel row down, a step in y one pixel to the left.
constexpr win::GXDisplayProperties kTurnedQvga = {240, 320, 640, -2, 16, win::kGxFormat565};
constexpr uint32_t kQvgaBytes = 240 * 320 * 2;
constexpr RawFrameBuffer kNoRaw = {false, 0, false, false, 0, 0, 0, 0, 0, 0};
constexpr uintptr_t kFixedAddress = 0xAC0755A0;

// A profile like the default one with the given name, layout, raw answer, OEM text and connection.
constexpr Profile Qvga(const char* name, PanelLayout layout, const char16_t* oem) {
    return Profile{name, 240, 320, layout == PanelLayout::Straight ? kQvga : kTurnedQvga, layout, kQvgaBytes, 0, kNoRaw, oem, false, kKeys,
                   kDestinations, 2, 0, win::S_OK, false, 0, true};
}

constexpr Profile MakeVgaRaw() {
    Profile profile = Qvga("vga-raw", PanelLayout::Straight, u"Duskmere Emulated WVGA");
    profile.screen_width = 480;
    profile.screen_height = 800;
    profile.panel_bytes = 480 * 800 * 2;
    profile.raw = RawFrameBuffer{true, 1, true, false, win::FORMAT_565, 16, 2, 960, 480, 800};
    return profile;
}

constexpr Profile MakeFixed() {
    Profile profile = Qvga("compaq-8", PanelLayout::TurnedFixed, u"Compaq Device 800");
    profile.fixed_address = kFixedAddress;
    return profile;
}

constexpr Profile MakeRawZero() {
    Profile profile = Qvga("raw-zero", PanelLayout::Straight, u"Duskmere Emulated QVGA");
    profile.raw = RawFrameBuffer{true, 0, false, false, 0, 0, 0, 0, 0, 0};
    return profile;
}

constexpr Profile MakeOemGarbage() {
    Profile profile = Qvga("oem-garbage", PanelLayout::Straight, nullptr);
    profile.oem_garbage = true;
    return profile;
}

constexpr Profile MakeConnectionError() {
    Profile profile = Qvga("connmgr-error", PanelLayout::Straight, u"Duskmere Emulated QVGA");
    profile.destinations = kWorkOnly;
    profile.destination_count = 1;
    profile.enum_error = win::E_INVALIDARG;
    profile.link_up_at_start = false;
    return profile;
}

constexpr Profile MakeRefuse() {
    Profile profile = Qvga("connmgr-refuse", PanelLayout::Straight, u"Duskmere Emulated QVGA");
    profile.establish_result = win::E_FAIL;
    profile.establish_sets_handle = true;
    profile.link_up_at_start = false;
    return profile;
}

constexpr Profile MakeNoInternet() {
    Profile profile = Qvga("no-internet", PanelLayout::Straight, u"Duskmere Emulated QVGA");
    profile.destinations = kWorkOnly;
    profile.destination_count = 1;
    profile.link_up_at_start = false;
    return profile;
}

constexpr Profile MakeOffline() {
    Profile profile = Qvga("offline", PanelLayout::Straight, u"Duskmere Emulated QVGA");
    profile.link_up_at_start = false;
    return profile;
}

const Profile kProfiles[] = {
    Qvga("qvga-portrait", PanelLayout::Straight, u"Duskmere Emulated QVGA"),
    MakeVgaRaw(),
    Qvga("compaq-6", PanelLayout::TurnedFrame, u"Compaq Device 600"),
    MakeFixed(),
    Qvga("compaq-9", PanelLayout::TurnedFrame, u"Compaq Device 900"),
    Qvga("palmax", PanelLayout::TurnedFrame, u"Palmax Handheld"),
    MakeRawZero(),
    MakeOemGarbage(),
    MakeConnectionError(),
    MakeRefuse(),
    MakeNoInternet(),
    MakeOffline(),
};

DeviceState g_device;

void FreePanel() {
    if (g_device.mapping)
        munmap(g_device.mapping, g_device.mapping_bytes);
    g_device.mapping = nullptr;
    g_device.panel = nullptr;
    g_device.mapping_bytes = 0;
}

// The panel's bytes end right before the trailing guard page; a guard page also precedes the first page.
void AllocatePanel(uint32_t bytes) {
    FreePanel();
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t body = (bytes + page - 1) / page * page;
    const size_t total = body + 2 * page;
    void* mapping = mmap(nullptr, total, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        return;
    auto* base = static_cast<uint8_t*>(mapping);
    if (mprotect(base + page, body, PROT_READ | PROT_WRITE) != 0) {
        munmap(mapping, total);
        return;
    }
    g_device.mapping = mapping;
    g_device.mapping_bytes = total;
    g_device.panel = base + page + (body - bytes);
}

// The picture's size in the window: the raw frame buffer's when the driver offers a larger one, else the
// Game API display's.
void ScanSize(int32_t* width, int32_t* height) {
    const Profile& profile = *g_device.profile;
    *width = static_cast<int32_t>(profile.display.width);
    *height = static_cast<int32_t>(profile.display.height);
    if (profile.raw.supported && profile.raw.fill && profile.raw.result > 0 && profile.raw.width > *width &&
        profile.raw.height > *height) {
        *width = profile.raw.width;
        *height = profile.raw.height;
    }
}

// The panel's unit for picture pixel (x, y), or -1 outside the panel.
int64_t PanelIndex(int32_t x, int32_t y, int32_t width) {
    const Profile& profile = *g_device.profile;
    const int64_t units = profile.panel_bytes / 2;
    int64_t index;
    switch (profile.layout) {
        case PanelLayout::TurnedFrame:
            index = 319 + int64_t{320} * x - y;
            break;
        case PanelLayout::TurnedFixed:
            index = int64_t{320} * 239 + y - int64_t{320} * x;
            break;
        case PanelLayout::Straight:
        default:
            index = int64_t{y} * width + x;
            break;
    }
    return index >= 0 && index < units ? index : -1;
}

void Scan() {
    if (!g_device.panel)
        return;
    int32_t width, height;
    ScanSize(&width, &height);
    g_device.picture.resize(static_cast<size_t>(width) * height);
    const auto* units = reinterpret_cast<const uint16_t*>(g_device.panel);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const int64_t index = PanelIndex(x, y, width);
            g_device.picture[static_cast<size_t>(y) * width + x] = index < 0 ? 0 : units[index];
        }
    }
    g_device.picture_width = width;
    g_device.picture_height = height;
}

// The panel into the window that opened the display (or the program's newest window).
void Refresh() {
    win::HWND window = g_device.window;
    if (!window || !WindowDrawable(window))
        return;
    const uint32_t now = win::GetTickCount();
    if (g_device.scanned_once && now - g_device.last_scan < 30)
        return;
    g_device.scanned_once = true;
    g_device.last_scan = now;
    Scan();
    const BitmapInfo info = BitmapInfoFor(g_device.picture_width, g_device.picture_height, 16);
    PresentBitmap(window, info, g_device.picture.data(),
                  win::RECT{0, 0, g_device.picture_width, g_device.picture_height});
}

bool GateOpen() {
    return LinkUp();
}

struct Startup {
    Startup() {
        const Profile* profile = FindProfile(DM_DEVICE_PROFILE);
        Use(profile ? *profile : kProfiles[0]);
        detail::Device().refresh = Refresh;
        detail::GetNetHooks().link_gate = GateOpen;
    }
};
Startup g_startup;

}  // namespace

DeviceState& State() {
    return g_device;
}

const Profile* FindProfile(const char* name) {
    for (const Profile& profile : kProfiles) {
        if (strcmp(profile.name, name) == 0)
            return &profile;
    }
    return nullptr;
}

const Profile& Current() {
    return *g_device.profile;
}

void Use(const Profile& chosen) {
    g_device.copy = chosen;
    const Profile& profile = g_device.copy;
    AllocatePanel(profile.panel_bytes);
    g_device.window = nullptr;
    g_device.display_open = false;
    g_device.scanned_once = false;
    g_device.picture.clear();
    g_device.picture_width = g_device.picture_height = 0;
    g_device.link_requested = false;
    g_device.link_tick = 0;
    g_device.held = 0;
    g_device.next_handle = 0x100;
    g_device.calls = ConnectionCalls{};
    detail::DeviceLink& link = detail::Device();
    link.active = true;
    link.screen_width = profile.screen_width;
    link.screen_height = profile.screen_height;
}

uint8_t* PanelMemory() {
    return g_device.panel;
}

uint32_t PanelBytes() {
    return g_device.panel ? g_device.profile->panel_bytes : 0;
}

void* MapDeviceAddress(uintptr_t address, uint32_t bytes) {
    const Profile& profile = *g_device.profile;
    if (!g_device.panel || profile.layout != PanelLayout::TurnedFixed)
        return nullptr;
    // The fixed address is the last row's first pixel of a frame of 240 rows of 320 pixels.
    const uintptr_t base = profile.fixed_address - 2 * 320 * 239;
    if (address < base || bytes > profile.panel_bytes || address - base > profile.panel_bytes - bytes)
        return nullptr;
    return g_device.panel + (address - base);
}

const uint16_t* ScanOut(bool scan) {
    if (scan)
        Scan();
    return g_device.picture.empty() ? nullptr : g_device.picture.data();
}

}  // namespace host::device
