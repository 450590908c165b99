// The desktop program's forms of the pieces each program links its own of: the key map, the display's
// raw frame buffer and present mode, the data connection.
#include <cstdint>

#include "engine/net/socket_manager.h"
#include "engine/render/screen.h"
#include "engine/system/system.h"

namespace lumora {
namespace {

// Desktop keys and the button each drives: 1 left, 2 right, 3 up, 4 down, 5 fire, 6 and 7 soft keys.
struct KeyBinding {
    u8 key;
    u8 button;
};
constexpr KeyBinding kDesktopKeys[] = {
    {0x25, 1}, {0x64, 1}, {0x27, 2}, {0x66, 2}, {0x26, 3}, {0x68, 3}, {0x28, 4}, {0x62, 4}, {0x0D, 5},
    {0x20, 5}, {0x22, 5}, {0x65, 5}, {0x1B, 6}, {0x2E, 6}, {0x67, 6}, {0x23, 7}, {0x69, 7},
};

}  // namespace

const DataConnectionService kDataConnection = {nullptr, nullptr};

void System::InitInput() {
    ClearInput();
    for (const KeyBinding& binding : kDesktopKeys)
        key_map[binding.key] = binding.button;
}

i32 Screen::QueryRawFrameBuffer() {
    DisplayState& display = Display();
    display.raw_properties = win::GXDisplayProperties{};
    display.raw_frame_pointer = nullptr;
    return 0;
}

i32 Screen::DetectPresentMode() {
    return PresentMode::Normal;
}

}  // namespace lumora
