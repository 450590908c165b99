// IconsTable: the item and skill icons of "icons/item_icons", by icon id.
#pragma once

#include "engine/core/map.h"
#include "engine/core/types.h"
#include "engine/data/dt_resource.h"
#include "engine/data/palette.h"

struct GlobalData;

// The pictures belong to the table's resource and stay valid for the table's lifetime.
class IconsTable {
public:
    IconsTable() = default;
    IconsTable(const IconsTable&) = delete;
    IconsTable& operator=(const IconsTable&) = delete;

    // Exports the first node below the tree's root and maps every picture named by a decimal number
    // other than 0 to that number (a repeated number keeps the later picture). False without g_data, when
    // the tree cannot be read, or at the first name that is not a number (the icons mapped before it
    // stay).
    bool Init(GlobalData* g_data);
    // The icon, or null.
    lumora::Picture* GetIcon(lumora::u32 id) const;

    GlobalData* g_data = nullptr;
    lumora::DtResource resource;
    lumora::Palette palette;
    lumora::Map<lumora::u32, lumora::Picture*> icons;
};
