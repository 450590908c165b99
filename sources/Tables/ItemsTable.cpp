// Loading the six item files into one index.
#include "sources/Tables/ItemsTable.h"

#include "engine/core/byte_stream.h"
#include "engine/pack/pack_dir.h"
#include "engine/system/assert.h"
#include "engine/system/system.h"
#include "sources/Tables/IconsTable.h"

using namespace lumora;

const ItemsTable::ItemFile ItemsTable::kFiles[kFileCount] = {
    {"weapons.dat", 60},     {"armors.dat", 56},      {"rings.dat", 52},
    {"quest_items.dat", 28}, {"craft_items.dat", 28}, {"usable.dat", 40},
};

bool ItemsTable::Init(System* owner) {
    system = owner;
    items.clear();
    for (Vector<ItemData>& file : files)
        file.clear();
    if (!system)
        return false;
    for (u32 i = 0; i < kFileCount; ++i) {
        if (!LoadFile(i))
            return false;
    }
    return true;
}

bool ItemsTable::LoadFile(u32 index) {
    const ItemFile& file = kFiles[index];
    system->line = "Loading ";
    system->line += file.name;
    system->Log(system->line);
    ByteStream resource;
    PackDir* pack = system->GetPackDir();
    if (!pack || !pack->LoadFile(file.name, resource)) {
        system->Log("load failed");
        return false;
    }
    if (resource.Size() % file.record_size != 0) {
        ReportAssertFailure("(resource.Size() % sizeof( T )) == 0", __FILE__, __LINE__);
        return false;
    }
    Vector<ItemData>& records = files[index];
    records.resize(resource.Size() / file.record_size);
    for (ItemData& record : records) {
        record.Read(resource, file.record_size);
        items.insert(record.id, &record);
    }
    system->Log("Data loaded.");
    return true;
}

const ItemData* ItemsTable::GetItem(u32 id) const {
    auto it = items.find(id);
    return it != items.end() ? it->value : nullptr;
}

lumora::Picture* ItemsTable::GetItemIcon(u32 id) const {
    const ItemData* item = GetItem(id);
    return item && icons_table ? icons_table->GetIcon(item->icon_id) : nullptr;
}
