// The emulated device's state, shared by its Game API, Connection Manager and library calls.
#pragma once

#include <cstdint>
#include <vector>

#include "host/device.h"

namespace host::device {

struct DeviceState {
    Profile copy{};                      // the profile in use, copied by Use
    const Profile* profile = &copy;
    void* mapping = nullptr;  // guard page, display memory, guard page
    size_t mapping_bytes = 0;
    uint8_t* panel = nullptr;

    win::HWND window = nullptr;  // the window the display was opened on
    bool display_open = false;
    bool scanned_once = false;
    uint32_t last_scan = 0;
    std::vector<uint16_t> picture;
    int32_t picture_width = 0;
    int32_t picture_height = 0;

    bool link_requested = false;  // a connection request was taken
    uint32_t link_tick = 0;       // when it was taken
    uint32_t held = 0;            // connection handles not released
    uintptr_t next_handle = 0x100;
    ConnectionCalls calls{};
};

DeviceState& State();

}  // namespace host::device
