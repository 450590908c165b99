// GuiPictureTable: where each picture slot of the shared graphics store comes from.
#pragma once

#include "engine/core/types.h"
#include "sources/GuiPictureId.h"

// The data tree a slot is loaded from.
enum class GuiTree : lumora::u8 {
    kNone,       // the slot never holds a picture
    kMainWnd,    // "ingame/main_wnd"
    kGui,        // "ingame/gui"
    kInGame,     // "ingame/ingame"
    kEffects,    // "fxs/effects"
    kBuffIcons,  // "icons/BuffIcons"
};

enum class GuiSlotKind : lumora::u8 {
    kNone,
    kPicture,      // the first picture of that name in the group's working palette
    kPressedCopy,  // a darker copy of the slot before it; `name` is the member the assertion quotes
    kAnimation,    // the run of that name in the group's animation palette
};

struct GuiPictureSlot {
    GuiTree tree;
    const char* node;  // the node path the picture or animation is exported from
    const char* name;
    GuiSlotKind kind;
};

// Indexed by GuiPictureId.
extern const GuiPictureSlot kGuiPictureSlots[GPI_COUNT];
