// What the emulated device (src/device) tells the neutral core: the device's screen, its own instance
// endpoints. Inactive in the desktop program and in tests that do not link the device.
#pragma once

#include <cstdint>

namespace host::detail {

struct DeviceLink {
    bool active = false;
    int32_t screen_width = 0;  // SM_CXSCREEN, SM_CYSCREEN while active
    int32_t screen_height = 0;
    // Called at every PeekMessageW: the device's panel is scanned out into its window.
    void (*refresh)() = nullptr;
};

DeviceLink& Device();

}  // namespace host::detail
