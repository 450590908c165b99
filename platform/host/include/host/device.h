// The emulated handheld device: device profiles, the display memory the Game API hands out (between
// guard pages, so a presenter writing outside it faults at once), its scan-out into the program's window,
// and the state of the Connection Manager's data link. Linked only into the handheld program and its
// tests; the Windows CE calls it answers are in host/wince.h and host/gx.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/wince.h"

namespace host::device {

// How the panel's memory stands in the window: the frame the game writes is scanned out so that a
// correct picture stands upright in a window of the display's size.
enum class PanelLayout : uint8_t {
    Straight,  // display rows of y_pitch bytes, as the Game API reports them
    // 320-pixel rows, 240 of them; the frame pointer is the last pixel of the first row and display pixel
    // (x, y) lies at pointer + 320 x - y
    TurnedFrame,
    // 320-pixel rows, 240 of them, at the fixed address; display pixel (x, y) lies at the address of the
    // last row's first pixel + y - 320 x
    TurnedFixed,
};

// The raw frame buffer the display driver reports through GETRAWFRAMEBUFFER.
struct RawFrameBuffer {
    bool supported;      // QUERYESCSUPPORT answers nonzero
    int32_t result;      // GETRAWFRAMEBUFFER's result
    bool fill;           // the answer record is written (else left as the caller had it)
    bool null_pointer;   // the frame pointer answered is null (else the panel memory)
    win::WORD format;
    win::WORD bpp;
    int32_t x_stride, y_stride, width, height;
};

struct Profile {
    const char* name;
    int32_t screen_width, screen_height;  // GetSystemMetrics: where stylus positions arrive
    win::GXDisplayProperties display;     // GXGetDisplayProperties
    PanelLayout layout;
    uint32_t panel_bytes;       // the display memory
    uintptr_t fixed_address;    // the device address of the fixed frame's last row (TurnedFixed), else 0
    RawFrameBuffer raw;
    const char16_t* oem_text;   // SPI_GETOEMINFO; null: the call fails
    bool oem_garbage;           // a failing call writes garbage into the buffer first
    win::GXKeyList keys;        // GXGetDefaultKeys (GX_NORMALKEYS)
    // Connection Manager: the destinations listed, then E_FAIL, or `enum_error` for every further index
    // when it is not 0.
    const win::GUID* destinations;
    int32_t destination_count;
    win::HRESULT enum_error;
    win::HRESULT establish_result;  // what ConnMgrEstablishConnection answers
    bool establish_sets_handle;     // the handle is written also when the request is refused
    uint32_t link_delay_ms;         // from a taken request until sockets can connect
    bool link_up_at_start;          // sockets connect without a request
};

// The profiles by name: "qvga-portrait" (the build's default unless DM_DEVICE_PROFILE names another),
// "vga-raw" (a 480 x 800 raw frame buffer behind a smaller Game API display), "compaq-6", "compaq-8",
// "compaq-9", "palmax" (the device-specific present modes), and the fault profiles "raw-zero",
// "oem-garbage", "connmgr-error", "connmgr-refuse", "no-internet", "offline" (no link until a request).
const Profile* FindProfile(const char* name);
// The profile in use: the build's default until Use.
const Profile& Current();
// Switches to a copy of a profile (its texts and destination list must outlive it): new display memory, the
// core told the screen size (tests only; the program keeps the build's default).
void Use(const Profile& profile);

// The display memory: panel_bytes between guard pages.
uint8_t* PanelMemory();
uint32_t PanelBytes();
// A device address inside the display memory, mapped into the emulated window: its pointer, or null when
// bytes from it do not fit.
void* MapDeviceAddress(uintptr_t address, uint32_t bytes);

// Whether the data link is up (sockets can connect), and the handles the Connection Manager holds.
bool LinkUp();
uint32_t HeldConnections();
// Counts of Connection Manager calls since Use, for tests.
struct ConnectionCalls {
    uint32_t enumerate, establish, release;
};
ConnectionCalls Calls();

// The window's picture of the panel: display width x height 16-bit pixels, upright, as the last
// GXEndDraw scanned it out (or as now when scan is true).
const uint16_t* ScanOut(bool scan);

}  // namespace host::device
