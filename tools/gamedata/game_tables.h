// GameTables: the records of the demo data's fixed-size tables and the monster tree names.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/gamedata/bytes.h"
#include "tools/gamedata/record_writer.h"

namespace gamedata {

// One table file: its pack name and the size of its records.
struct TableFile {
    const char* name;
    size_t record_size;
};

// The six item files in the order the game loads them.
inline constexpr TableFile kItemFiles[] = {
    {"weapons.dat", kWeaponRecordSize},
    {"armors.dat", kArmorRecordSize},
    {"rings.dat", kRingRecordSize},
    {"quest_items.dat", kQuestItemRecordSize},
    {"craft_items.dat", kCraftItemRecordSize},
    {"usable.dat", kUsableRecordSize},
};
// The seven record tables in the order the game loads them.
inline constexpr TableFile kDataTableFiles[] = {
    {"monsters.dat", MonsterRecord::kSize},  {"iaobjects.dat", IaObjectRecord::kSize},
    {"classes.dat", ClassRecord::kSize},     {"hair_colors.dat", HairColorRecord::kSize},
    {"skills.dat", SkillRecord::kSize},      {"bonuses.dat", BonusRecord::kSize},
    {"npc_dolls.dat", NpcDollRecord::kSize},
};
// The language-independent table of monster tree names.
inline constexpr const char* kMonsterTreesFile = "monsters_dt.dat";

struct GameTables {
    // Per item file, in the order of kItemFiles. Item icons are numbered as the items.
    std::vector<ItemRecord> items[std::size(kItemFiles)];
    std::vector<MonsterRecord> monsters;
    std::vector<IaObjectRecord> ia_objects;
    std::vector<ClassRecord> classes;
    std::vector<HairColorRecord> hair_colors;  // id 0 included: heroes without a colour of their own
    std::vector<SkillRecord> skills;
    std::vector<BonusRecord> bonuses;
    std::vector<NpcDollRecord> npc_dolls;
    // Monster tree names by the monster records' kind ("wolf" stands for the files "monsters/wolf...").
    std::map<uint32_t, std::u16string> monster_trees;

    // The table file of that pack name (one of kItemFiles, kDataTableFiles or kMonsterTreesFile); throws
    // std::invalid_argument for any other name.
    Bytes Write(const std::string& file) const;
};

// The demo's skills: a strike that marks the victim and a shot whose arrow does, both staged by the
// client's skill handlers.
inline constexpr uint16_t kDemoStrikeSkill = 11;
inline constexpr uint16_t kDemoAimedShotSkill = 12;
// The demo's skill ids, ascending: 30 skills that the client stages, the strike and the aimed shot among
// them. The others have the icons kDemoSkillIcons + skill id.
inline constexpr uint16_t kDemoSkillCount = 30;
inline constexpr uint16_t kDemoSkillIds[kDemoSkillCount] = {9,  11, 12, 13, 15, 16, 17, 18, 19, 20,
                                                            21, 22, 25, 26, 27, 29, 30, 31, 32, 33,
                                                            34, 35, 36, 37, 38, 44, 45, 46, 47, 48};
inline constexpr uint32_t kDemoSkillIcons = 200;
// How each demo skill is used (the record's usage type): 0 passive, 1 on the hero itself, 2 on a friend or
// the hero itself, 3 on a foe, 4 on anyone near, 5 on a fresh hero corpse (only skill 18 may be).
uint16_t DemoSkillUsage(uint16_t id);

// The demo's non-player character (quest givers and other townsfolk): a monster record drawn as a hero,
// the old hunter in NPC look 1.
inline constexpr uint16_t kDemoNpcType = 3;
// The demo's other townsfolk, each a character like kDemoNpcType under a name and an NPC look of its own:
// the road warden (look 3), the smith (look 2) and the shopkeeper (look 4).
inline constexpr uint16_t kDemoWardenType = 4;
inline constexpr uint16_t kDemoSmithType = 5;
inline constexpr uint16_t kDemoShopkeeperType = 6;

// The demo world's tables: a few items of every file, the two demo monsters (wolf and slime), the four
// townsfolk from kDemoNpcType to kDemoShopkeeperType, one interactive object, three hero classes and a
// monster class, four hair colours, 30 skills, a bonus and four NPC looks. Every name and description id has
// a text in DemoTexts().
const GameTables& DemoGameTables();
// The demo item of that id from any item file; null when there is none.
const ItemRecord* FindDemoItem(int64_t id);
// A monster of that id drawn as a hero from the demo's NPC look (doll 1), of hero class 1 and named as the
// first demo monster; not in the demo tables, for scenes that add one.
MonsterRecord DollMonster(const GameTables& tables, uint16_t id);

}  // namespace gamedata
