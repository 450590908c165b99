// Fuzz target: the record tables (the six item files, the seven data tables, the monster names) and the
// item rules over what they hold: one table file replaced, every table loaded as start-up loads them.
#include <string>

#include "engine/core/map.h"
#include "sources/Tables/BonusData.h"
#include "sources/Tables/ClassData.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/HairColorData.h"
#include "sources/Tables/IAObjectData.h"
#include "sources/Tables/ItemRules.h"
#include "sources/Tables/ItemsTable.h"
#include "sources/Tables/MonsterData.h"
#include "sources/Tables/NpcDollData.h"
#include "sources/Tables/SkillData.h"
#include "sources/Tables/StringTable.h"
#include "tests/fuzz/reader_world.h"

namespace {

// Loads one table and drops it on return. The result of Init is ignored, so a table that rejects
// the replaced file does not keep the later ones from loading.
template <typename T>
void LoadTable(fuzz::ReaderRun& run, const char* name) {
    DataTable<T> table;
    table.Init(&run.system, name);
}

// The family is a function-local static, built on the first call and returned by reference to
// every later one.
fuzz::ReaderFamily& Family() {
    static fuzz::ReaderFamily family(
        [](const std::string& entry) {
            // Takes top-level .dat names only. The size test comes before the subtraction, which
            // would wrap on a shorter name, and also refuses a bare ".dat"; "monsters.dat" has 12
            // characters, so its tail is compared from 8.
            return entry.find('/') == std::string::npos && entry.size() > 4 &&
                   entry.compare(entry.size() - 4, 4, ".dat") == 0;
        },
        [](fuzz::ReaderRun& run) {
            ItemsTable items;
            // The item rules run only over item files that loaded.
            if (items.Init(&run.system)) {
                lumora::Map<lumora::u8, lumora::u8> skills;
                skills.insert(1, 3);
                for (const lumora::Vector<ItemData>& file : items.files) {
                    for (const ItemData& item : file) {
                        ItemColorShift(item);
                        // Slots 0 to 12 are tried for every item, whatever its kind; the answers
                        // are discarded, since only the reading of the record matters.
                        for (lumora::u32 slot = 0; slot < 13; ++slot)
                            CanEquipInSlot(slot, 10, skills, &item);
                    }
                }
            }
            LoadTable<MonsterData>(run, "monsters.dat");
            LoadTable<IAObjectData>(run, "iaobjects.dat");
            LoadTable<ClassData>(run, "classes.dat");
            LoadTable<HairColorData>(run, "hair_colors.dat");
            LoadTable<SkillData>(run, "skills.dat");
            LoadTable<BonusData>(run, "bonuses.dat");
            LoadTable<NpcDollData>(run, "npc_dolls.dat");
            StringTable monster_dts;
            monster_dts.Bind(&run.system, nullptr);
            if (monster_dts.LoadTable("monsters_dt.dat")) {
                // Asks for ids 0 to 63 whether or not the table holds them, so lookups of absent
                // ids are exercised too.
                for (lumora::i32 id = 0; id < 64; ++id)
                    monster_dts.GetString(id);
            }
        });
    return family;
}

}  // namespace

DM_READER_FUZZ_TARGET(Family)
