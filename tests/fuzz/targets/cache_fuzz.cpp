// Fuzz target: a server's hero appearance cache "dm_<server>.cch" in the program folder, loaded with the
// demo's class and item tables as the game session loads it, then used and saved.
#include <cstdlib>
#include <string>

#include "engine/pack/pack_dir.h"
#include "engine/system/system.h"
#include "host/testing.h"
#include "sources/Cache.h"
#include "sources/GlobalData.h"
#include "sources/Tables/ClassData.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/ItemsTable.h"
#include "tests/fuzz/fuzz_support.h"
#include "tools/gamedata/bytes.h"
#include "tools/gamedata/config_files.h"
#include "tools/gamedata/fixtures.h"
#include "tools/gamedata/pack_builder.h"

namespace {

// Each input becomes the cache file in a temporary program folder, which is built once with a pack
// of tables and then reused for the whole process. The entry point starts a system, attaches the
// pack and tables to it and to the global data, and runs the cache on top of them. Nested scopes
// destroy the cache and tables before the pack is closed and the system shut down.
host::test::TempProgramFolder& Folder() {
    static host::test::TempProgramFolder* folder = [] {
        auto* made = new host::test::TempProgramFolder;
        gamedata::PackBuilder pack;
        gamedata::fixtures::AddTables(pack);
        pack.WritePack(std::string(made->path()) + "tables.pak", gamedata::PackWriter::Compression::kStored);
        return made;
    }();
    return *folder;
}

// The middle of the name has to match the server name given to Cache below, or the input would not
// be the file it loads.
const char kCacheFile[] = "dm_Northwind.cch";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = Folder().path();
    // Stopping on a failed write keeps the run from using the file left by the previous input.
    if (!gamedata::WriteFileBytes(folder + kCacheFile, fuzz::Bytes(data, data + size)))
        abort();
    fuzz::AssertTally::BeginInput();
    {
        lumora::System system;
        system.Init("Duskmere", 0x159000);
        lumora::PackDir pack(&system);
        system.SetPackDir(&pack);
        {
            DataTable<ClassData> classes;
            ItemsTable items;
            GlobalData g_data;
            g_data.system = &system;
            if (pack.OpenPack(lumora::WString(u"tables.pak"))) {
                classes.Init(&system, "classes.dat");
                items.Init(&system);
                g_data.classes_table = &classes;
                g_data.items_table = &items;
            }
            Cache cache(lumora::WString(u"Northwind"), &g_data);
            // Each key goes back through Find, so the lookup is exercised along with the hash
            // update.
            for (const auto& entry : cache.records)
                cache.UpdateDollHash(cache.Find(entry.key));
            const lumora::u16 ids[] = {1, 2, 3};
            cache.AddPending(ids, 3);
            cache.Store(5, CacheRecord{}, true, true);
        }
        pack.CloseFiles();
        system.SetPackDir(nullptr);
        system.Shutdown();
    }
    fuzz::AssertTally::EndInput();
    return 0;
}

std::vector<fuzz::Seed> fuzz::Seeds() {
    gamedata::CacheEntry osric;
    osric.hero_id = 7;
    osric.class_id = 1;
    osric.faction = 2;
    osric.item_ids = {1, 20, 0, 21, 40, 0, 999};
    osric.name = {'O', 's', 'r', 'i', 'c'};
    gamedata::CacheEntry wynne = osric;
    // The copy keeps the faction, items and name. The id 0x10000 is 65536, one more than 16 bits
    // can hold.
    wynne.hero_id = 0x10000;
    wynne.class_id = 9;
    return {{"two_heroes", gamedata::WriteCacheFile({osric, wynne})},
            {"empty", gamedata::WriteCacheFile({})},
            {"count_wrapping", gamedata::WriteCacheFile({osric}, 6, 0x10000001)}};
}
