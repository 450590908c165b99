// GameTables: the demo records and their table files.
#include "tools/gamedata/game_tables.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "tools/gamedata/hero_art.h"
#include "tools/gamedata/icon_art.h"
#include "tools/gamedata/string_table_writer.h"
#include "tools/gamedata/text_catalogue.h"

namespace gamedata {
namespace {

ItemRecord Item(uint16_t id, uint8_t item_class, uint8_t kind, int32_t price) {
    ItemRecord item;
    item.id = id;
    item.item_class = item_class;
    item.kind = kind;
    item.name_id = text_id::kItemNames + id;
    item.icon_id = id;
    item.doll_picture_id = id;
    item.price = price;
    return item;
}

// An item the townsfolk wear, drawn by its own doll picture (the item id) in its own colours; in a bag it
// would show the icon of the demo item it is most like.
ItemRecord TownsfolkItem(uint16_t id, uint8_t item_class, uint8_t kind, uint16_t icon_id) {
    ItemRecord item = Item(id, item_class, kind, 0);
    item.icon_id = icon_id;
    return item;
}

GameTables MakeDemoTables() {
    GameTables t;

    ItemRecord sword = Item(1, 0, 0, 12);
    sword.damage = {6, 0, 0, 0, 0};
    sword.attack_time = 1000;
    sword.bonus_ids = {1, 0, 0};
    ItemRecord bow = Item(2, 1, 10, 18);  // sub kind 10: drawn on the bow layer
    bow.damage = {4, 0, 0, 0, 0};
    bow.attack_time = 1500;
    bow.range = 5;
    bow.color = 0x9C7040;
    bow.required_skill_ids = {kDemoAimedShotSkill, 0};
    bow.required_skill_levels = {1, 0};
    // The item information panel's cases: a bow of a quarter-second delay above the hero's rank, a
    // two-handed axe, a dagger that fits either hand and a blade of the special tint.
    ItemRecord longbow = Item(3, 1, 10, 40);
    longbow.doll_picture_id = bow.doll_picture_id;
    longbow.quality = 1;
    longbow.damage = {5, 0, 0, 0, 2};
    longbow.attack_time = 1250;
    longbow.range = 6;
    longbow.color = 0x7A5230;
    longbow.bonus_ids = {1, 0, 0};
    longbow.bonus_values = {2, 0, 0};
    longbow.required_skill_ids = {kDemoAimedShotSkill, 0};
    longbow.required_skill_levels = {2, 0};
    ItemRecord axe = Item(4, 0, 2, 35);
    axe.doll_picture_id = sword.doll_picture_id;
    axe.quality = 2;
    axe.damage = {9, 0, 0, 0, 0};
    axe.attack_time = 2000;
    ItemRecord dagger = Item(5, 0, 1, 8);
    dagger.doll_picture_id = sword.doll_picture_id;
    dagger.damage = {3, 0, 0, 0, 0};
    dagger.attack_time = 1050;
    ItemRecord moon_blade = Item(6, 0, 0, 60);
    moon_blade.doll_picture_id = sword.doll_picture_id;
    moon_blade.special_tint = 1;
    moon_blade.damage = {4, 0, 3, 0, 0};
    moon_blade.attack_time = 1100;
    moon_blade.bonus_ids = {1, 2, 0};
    moon_blade.bonus_values = {1, 1, 0};
    ItemRecord hammer = TownsfolkItem(kDollHammer, 0, 0, 4);
    hammer.damage = {5, 0, 0, 0, 0};
    hammer.attack_time = 1500;
    ItemRecord spear = TownsfolkItem(kDollSpear, 0, 2, 1);  // two-handed, as the axe
    spear.damage = {7, 0, 0, 0, 0};
    spear.attack_time = 1800;
    t.items[0] = {sword, bow, longbow, axe, dagger, moon_blade, hammer, spear};

    ItemRecord jacket = Item(20, 2, 0, 15);
    jacket.damage = {0, 3, 0, 0, 0};
    jacket.dodge = 2;
    jacket.color = 0x8A5A30;
    ItemRecord shield = Item(21, 3, 0, 10);
    shield.damage = {0, 2, 1, 0, 0};
    ItemRecord helmet = Item(22, 5, 0, 14);
    helmet.damage = {0, 2, 0, 0, 0};
    helmet.layer_flags = {1, 1};  // an open helmet: the hair, the ears and the face stay shown under it
    ItemRecord cloak = Item(23, 4, 0, 9);  // drawn by the cloak layer's picture 23
    cloak.damage = {0, 1, 0, 1, 0};
    cloak.dodge = 1;
    ItemRecord mail = Item(24, 2, 0, 80);
    mail.doll_picture_id = jacket.doll_picture_id;
    mail.quality = 3;
    mail.damage = {0, 6, 2, 0, 0};
    mail.dodge = -1;
    ItemRecord great_helm = Item(25, 5, 0, 120);
    great_helm.doll_picture_id = helmet.doll_picture_id;
    great_helm.quality = 4;
    great_helm.damage = {0, 4, 0, 0, 1};
    ItemRecord hood = TownsfolkItem(kDollHood, 5, 0, 22);
    hood.layer_flags = helmet.layer_flags;
    ItemRecord hat = TownsfolkItem(kDollHat, 5, 0, 22);
    hat.layer_flags = helmet.layer_flags;
    t.items[1] = {jacket,
                  shield,
                  helmet,
                  cloak,
                  mail,
                  great_helm,
                  TownsfolkItem(kDollApron, 2, 0, 20),
                  TownsfolkItem(kDollRobe, 2, 0, 20),
                  TownsfolkItem(kDollTabard, 2, 0, 24),
                  hood,
                  hat,
                  TownsfolkItem(kDollHunterCloak, 4, 0, 23)};

    ItemRecord ring = Item(40, 9, 0, 30);
    ring.damage = {1, 0, 0, 0, 0};
    ItemRecord jade_ring = Item(41, 10, 0, 45);  // attack where positive, defence where negative
    jade_ring.damage = {3, -2, 0, 0, 5};
    t.items[2] = {ring, jade_ring};
    t.items[3] = {Item(60, 14, 0, 0)};
    t.items[4] = {Item(70, 16, 0, 2)};
    ItemRecord elixir = Item(81, 11, 0, 25);
    elixir.bonus_ids = {1, 2, 0};
    elixir.bonus_values = {3, 0, 0};
    // 84: a potion of the class that shares the item cooldown.
    t.items[5] = {Item(80, 11, 0, 5), elixir, Item(82, 12, 0, 3), Item(83, 13, 0, 40), Item(84, 13, 0, 12)};

    t.classes = {{0, text_id::kClassNames + 0, 1, 1},
                 {1, text_id::kClassNames + 1, 1, 2},
                 {2, text_id::kClassNames + 2, 1, 3},
                 {3, text_id::kClassNames + 3, 2, 2}};  // monsters: shadow "s2", selection mark "m2"
    t.hair_colors = {{0, 0x5A3A20, 0}, {1, 0x202020, 0}, {2, 0xD0B060, 0}, {3, 0xA03020, 0}};
    // Doll 0: both draw with their own animation, named by their kind in monster_trees. Each shows its own
    // portrait in the target panel.
    t.monsters = {{1, 0, text_id::kMonsterNames + 1, 1, 3, 0, 0, kDemoPortraitIcons + 1},
                  {2, 0, text_id::kMonsterNames + 2, 2, 3, 0, 0, kDemoPortraitIcons + 2}};
    // The townsfolk: drawn as heroes of hero class 1, each from its own NPC look.
    t.monsters.push_back(
        {kDemoNpcType, 1, text_id::kMonsterNames + kDemoNpcType, 0, 1, 0, 0, kDemoPortraitIcons + 3});
    t.monsters.push_back(
        {kDemoWardenType, 3, text_id::kMonsterNames + kDemoWardenType, 0, 1, 0, 0, kDemoPortraitIcons + 6});
    t.monsters.push_back(
        {kDemoSmithType, 2, text_id::kMonsterNames + kDemoSmithType, 0, 1, 0, 0, kDemoPortraitIcons + 4});
    t.monsters.push_back({kDemoShopkeeperType, 4, text_id::kMonsterNames + kDemoShopkeeperType, 0, 1, 0, 0,
                          kDemoPortraitIcons + 5});
    t.ia_objects = {{1, 1, 0, static_cast<uint16_t>(text_id::kObjectNames + 1)}};
    // Used on a foe; icons 1 and 2.
    t.skills = {{kDemoStrikeSkill, text_id::kSkillNames + kDemoStrikeSkill,
                 text_id::kSkillTexts + kDemoStrikeSkill, 1, 3, 1, 0},
                {kDemoAimedShotSkill, text_id::kSkillNames + kDemoAimedShotSkill,
                 text_id::kSkillTexts + kDemoAimedShotSkill, 2, 3, 5, 3}};
    // The others of kDemoSkillIds, used as DemoSkillUsage says: those that fly at one to four cells, the
    // rest at one; icons kDemoSkillIcons + id. Ascending ids.
    for (const uint16_t id : kDemoSkillIds) {
        if (id == kDemoStrikeSkill || id == kDemoAimedShotSkill)
            continue;
        const bool flies = id == 20 || id == 29 || id == 30 || id == 37 || id == 47;
        t.skills.push_back({id, text_id::kSkillNames + id, text_id::kSkillTexts + id, kDemoSkillIcons + id,
                            DemoSkillUsage(id), static_cast<uint16_t>(flies ? 4 : 1), 2});
    }
    std::sort(t.skills.begin(), t.skills.end(),
              [](const SkillRecord& a, const SkillRecord& b) { return a.id < b.id; });
    t.bonuses = {{1, 1, text_id::kBonusNames + 1, text_id::kBonusTexts + 1},
                 {2, 91, text_id::kBonusNames + 2, text_id::kBonusTexts + 2}};
    // The looks, by doll slot (cloak, helmet, main hand, body, off hand, hands, legs); "look" is the gender
    // (1 a man's).
    NpcDollRecord hunter;
    hunter.id = 1;
    hunter.slot_items = {kDollHunterCloak, kDollHood, 0, 20, 21, 0, 0};
    hunter.second_weapon = 1;
    hunter.hair_color_id = 1;
    hunter.look = 1;
    NpcDollRecord smith;
    smith.id = 2;
    smith.slot_items = {0, 0, kDollHammer, kDollApron, 0, 0, 0};
    smith.second_weapon = kDollHammer;
    smith.hair_color_id = 3;
    smith.hair_style = 2;
    smith.look = 1;
    NpcDollRecord warden;
    warden.id = 3;
    warden.slot_items = {0, 22, kDollSpear, kDollTabard, 0, 0, 0};  // the helmet, and the spear in both hands
    warden.second_weapon = kDollSpear;
    warden.hair_color_id = 2;
    warden.hair_style = 5;
    warden.look = 1;
    NpcDollRecord shopkeeper;
    shopkeeper.id = 4;
    shopkeeper.slot_items = {0, kDollHat, 0, kDollRobe, 0, 0, 0};  // no weapon
    shopkeeper.second_weapon = 5;
    shopkeeper.hair_color_id = 2;
    shopkeeper.hair_style = 4;
    t.npc_dolls = {hunter, smith, warden, shopkeeper};
    t.monster_trees = {{1, u"wolf"}, {2, u"slime"}};
    return t;
}

}  // namespace

uint16_t DemoSkillUsage(uint16_t id) {
    switch (id) {
        case 9:
        case 15:
        case 32:
        case 38:
            return 0;
        case 19:
        case 22:
        case 35:
        case 46:
            return 1;
        case 16:
        case 25:
            return 2;
        case 33:
        case 48:
            return 4;
        case 18:
            return 5;
        default:
            return 3;
    }
}

Bytes GameTables::Write(const std::string& file) const {
    for (size_t i = 0; i < std::size(kItemFiles); ++i) {
        if (file == kItemFiles[i].name)
            return WriteItemTable(items[i], kItemFiles[i].record_size);
    }
    if (file == "monsters.dat")
        return WriteTable(monsters);
    if (file == "iaobjects.dat")
        return WriteTable(ia_objects);
    if (file == "classes.dat")
        return WriteTable(classes);
    if (file == "hair_colors.dat")
        return WriteTable(hair_colors);
    if (file == "skills.dat")
        return WriteTable(skills);
    if (file == "bonuses.dat")
        return WriteTable(bonuses);
    if (file == "npc_dolls.dat")
        return WriteTable(npc_dolls);
    if (file == kMonsterTreesFile) {
        StringTableWriter writer;
        for (const auto& [id, tree] : monster_trees)
            writer.Add(id, tree);
        return writer.Write();
    }
    throw std::invalid_argument(file + ": not a table file");
}

const GameTables& DemoGameTables() {
    static const GameTables tables = MakeDemoTables();
    return tables;
}

const ItemRecord* FindDemoItem(int64_t id) {
    for (const auto& file : DemoGameTables().items)
        for (const ItemRecord& item : file)
            if (item.id == id)
                return &item;
    return nullptr;
}

MonsterRecord DollMonster(const GameTables& tables, uint16_t id) {
    MonsterRecord monster;
    monster.id = id;
    monster.doll_id = 1;
    monster.name_id = tables.monsters[0].name_id;
    monster.class_id = 1;
    return monster;
}

}  // namespace gamedata
