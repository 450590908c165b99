// ItemsTable: every item record of the six item files, by item id.
#pragma once

#include "engine/core/map.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/Tables/ItemData.h"

namespace lumora {
class System;
struct Picture;
}  // namespace lumora

class IconsTable;

class ItemsTable {
public:
    // The item files in loading order and their record sizes.
    static constexpr lumora::u32 kFileCount = 6;
    struct ItemFile {
        const char* name;
        lumora::u32 record_size;
    };
    static const ItemFile kFiles[kFileCount];

    ItemsTable() = default;
    ItemsTable(const ItemsTable&) = delete;
    ItemsTable& operator=(const ItemsTable&) = delete;

    // Loads the six files from the system's pack in order, logging "Loading <name>", then "Data loaded."
    // or "load failed"; a later id replaces an earlier one, also across files. False at the first missing
    // file or a size that is not a whole number of records (assertion); the files before it stay loaded.
    bool Init(lumora::System* system);
    // The item, or null (also before Init). Valid for the table's lifetime; the same id always gives the
    // same record.
    const ItemData* GetItem(lumora::u32 id) const;
    // The icon of the item by its icon id in icons_table; null when the item, the table or the icon is
    // missing.
    lumora::Picture* GetItemIcon(lumora::u32 id) const;

    lumora::System* system = nullptr;
    const IconsTable* icons_table = nullptr;  // the item icons; not owned
    lumora::Vector<ItemData>
        files[kFileCount];  // the records of each file in file order; never resized after loading
    lumora::Map<lumora::u32, const ItemData*> items;

private:
    bool LoadFile(lumora::u32 index);
};
