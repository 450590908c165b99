// The handheld key map: the Game API's default keys and the digit keys drive the game's buttons.
#include "engine/system/system.h"
#include "host/wince.h"
#include "platform/handheld/HandheldShell.h"

namespace lumora {
namespace {

// Button codes: 1 left, 2 right, 3 up, 4 down, 5 fire, 6 and 7 the soft keys.
void MapKey(System& system, i32 key, i32 button) {
    // A device whose key list names a code outside the 256-entry map gets no mapping for it.
    if (key >= 0 && key < 256)
        system.key_map[key] = button;
}

}  // namespace

void System::InitInput() {
    ClearInput();
    win::GXKeyList& keys = DefaultKeys();
    keys = win::GXGetDefaultKeys(win::GX_NORMALKEYS);
    const struct {
        i32 key;
        i32 digit;
        i32 button;
    } kRows[] = {
        {keys.vkLeft, 0x34, 1},  {keys.vkRight, 0x36, 2}, {keys.vkUp, 0x32, 3},    {keys.vkDown, 0x38, 4},
        {keys.vkA, 0x31, 6},     {keys.vkB, 0x33, 7},     {keys.vkStart, -1, 5},   {keys.vkC, 0x35, 5},
    };
    for (const auto& row : kRows) {
        MapKey(*this, row.key, row.button);
        MapKey(*this, row.digit, row.button);
    }
    input_reset = 0;
}

}  // namespace lumora
