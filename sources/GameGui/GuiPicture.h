// SharedPicture: a picture of the shared GUI graphics by slot, for widgets that are not menus.
#pragma once

#include "sources/GameGraphics.h"
#include "sources/GlobalData.h"
#include "sources/GuiPictureId.h"

// The picture of the slot, or null without the graphics or for a slot outside the table.
inline lumora::Picture* SharedPicture(const GlobalData* g_data, lumora::i32 slot) {
    if (!g_data || !g_data->game_graphics || slot < 0 || slot >= GPI_COUNT)
        return nullptr;
    return g_data->game_graphics->pictures[slot];
}
