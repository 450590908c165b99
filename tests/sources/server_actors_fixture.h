// A game session in the world of an open location, with the demo monsters, dolls, objects and items
// loaded, fed by a loopback game server: the setting of the monster, corpse, object and action packets.
#pragma once

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "sources/Actors/LocalPlayer.h"
#include "sources/LocationLoader.h"
#include "sources/PathFinder.h"
#include "sources/Tables/IAObjectData.h"
#include "sources/Tables/ItemsTable.h"
#include "sources/Tables/MonsterData.h"
#include "sources/Tables/NpcDollData.h"
#include "sources/Tables/StringTable.h"
#include "tests/sources/game_play_fixture.h"
#include "tools/gamedata/game_tables.h"

namespace game_test {

// Ids of the world's table records.
constexpr lumora::u16 kWolf = 1;        // a monster of its own animation, class 3
constexpr lumora::u16 kGuard = 3;       // a monster drawn as a hero with NPC doll 1, class 1
constexpr lumora::u16 kChest = 1;       // an object with an animation
constexpr lumora::u16 kPlainStone = 2;  // an object without one
constexpr lumora::u16 kHeroId = 7;      // the local hero's actor id

// Server records written out at the offsets of their tables; SVP_ADD_MONSTER with 40 of 50 health, 10 of
// 12 energy and attack range 1.
inline master_test::Record AddMonster(uint16_t id, uint16_t type, uint8_t x, uint8_t y, uint8_t dest_x,
                                      uint8_t dest_y, uint32_t speed = 0x10000) {
    return master_test::Record(28, 24)
        .U16(2, id)
        .U32(4, speed)
        .U16(8, type)
        .U8(10, x)
        .U8(11, y)
        .U8(12, dest_x)
        .U8(13, dest_y)
        .U16(14, 40)
        .U16(16, 50)
        .U16(18, 10)
        .U16(20, 12)
        .U8(22, 1);
}
inline std::string Kill(uint16_t actor, uint16_t corpse, uint16_t owner, uint8_t x, uint8_t y) {
    return master_test::Record(10, 27).U16(2, actor).U16(4, corpse).U16(6, owner).U8(8, x).U8(9, y);
}
inline std::string AddCorpse(uint16_t corpse, uint8_t x, uint8_t y, uint16_t type, uint16_t owner) {
    return master_test::Record(12, 28)
        .U16(2, corpse)
        .U8(4, x)
        .U8(5, y)
        .U16(6, type)
        .U16(8, type != 0)
        .U16(10, owner);
}
inline std::string AddObject(uint16_t id, uint16_t type, uint16_t state, uint8_t x, uint8_t y) {
    return master_test::Record(10, 38).U16(2, id).U16(4, type).U16(6, state).U8(8, x).U8(9, y);
}
inline std::string Action(uint16_t caller, uint16_t effects, uint8_t action, uint8_t skill = 0) {
    return master_test::Record(8, 20).U16(2, caller).U16(4, effects).U8(6, action).U8(7, skill);
}
inline std::string Effect(uint16_t actor, uint8_t effect_id, uint8_t first) {
    return master_test::Record(10, 21).U16(2, actor).U8(4, effect_id).U8(5, first);
}
// SVP_EFFECTS of one element per entry, each (actor, effect id, first data byte).
inline std::string Effects(const std::vector<std::array<uint8_t, 3>>& entries) {
    master_test::Record record(static_cast<uint8_t>(4 + 8 * entries.size()), 22);
    record.U16(2, static_cast<uint16_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i)
        record.U16(4 + 8 * i, entries[i][0]).U8(6 + 8 * i, entries[i][1]).U8(7 + 8 * i, entries[i][2]);
    return record;
}

class ServerActorsTest : public GamePlayTest {
protected:
    void SetUp() override {
        GamePlayTest::SetUp();
        gamedata::GameTables tables = gamedata::DemoGameTables();
        tables.monsters.push_back(gamedata::DollMonster(tables, kGuard));
        tables.npc_dolls[0].look = 1;  // the guard's doll is a woman's
        for (gamedata::MonsterRecord& monster : tables.monsters)
            monster.class_icon = 0;  // no item icon table here to hold their portraits
        gamedata::IaObjectRecord stone = tables.ia_objects[0];
        stone.id = kPlainStone;
        stone.animation_tree = 0;
        tables.ia_objects.push_back(stone);

        gamedata::PackBuilder pack;
        gamedata::fixtures::AddItemTables(pack);
        gamedata::fixtures::AddMonsterTrees(pack);
        gamedata::fixtures::AddMonsterAnimations(pack);
        pack.Add("monsters.dat", tables.Write("monsters.dat"));
        pack.Add("iaobjects.dat", tables.Write("iaobjects.dat"));
        pack.Add("npc_dolls.dat", tables.Write("npc_dolls.dat"));
        pack.WritePack(Path("actors.pak"), gamedata::PackWriter::Compression::kStored);
        ASSERT_TRUE(pack_.OpenPack(lumora::WString(u"actors.pak")));
        ASSERT_TRUE(items_.Init(&system_));
        ASSERT_TRUE(monsters_.Init(&system_, "monsters.dat"));
        ASSERT_TRUE(objects_.Init(&system_, "iaobjects.dat"));
        ASSERT_TRUE(dolls_.Init(&system_, "npc_dolls.dat"));
        monster_dts_.Bind(&system_, nullptr);
        ASSERT_TRUE(monster_dts_.LoadTable("monsters_dt.dat"));
        data_.items_table = &items_;
        data_.monster_table = &monsters_;
        data_.ia_object_table = &objects_;
        data_.npc_dolls_table = &dolls_;
        data_.monster_dts = &monster_dts_;
        data_.path_finder = &finder_;
        data_.location_loader = &loader_;
    }
    // Connected and in an open location, with the local hero standing at (3, 3).
    void Enter() {
        Connect();
        play().state = GamePlayState::InGame;
        memset(play().location.scheme, 0x10, sizeof(play().location.scheme));
        hero_ = play().local_player;  // made by the session's Init
        hero_->actor_id = kHeroId;
        hero_->SetFaction(1);
        hero_->RefreshDoll();
        hero_->SetCellPosition({3, 3});
        play().AddActor(hero_);
    }

    BaseCorpse* Corpse(lumora::u32 id) {
        auto it = play().corpses.find(id);
        return it == play().corpses.end() ? nullptr : it->value;
    }
    IAObject* Object(lumora::u16 id) {
        auto it = play().ia_objects.find(id);
        return it == play().ia_objects.end() ? nullptr : it->value;
    }

    ItemsTable items_;
    DataTable<MonsterData> monsters_;
    DataTable<IAObjectData> objects_;
    DataTable<NpcDollData> dolls_;
    StringTable monster_dts_;
    PathFinder finder_;
    LocationLoader loader_;
    LocalPlayer* hero_ = nullptr;
};

}  // namespace game_test
