// The in-game screen over an open 28 x 28 location with a local hero, the cursor, the camera and the skills
// manager of a game session that is wired by hand, and stand-ins for corpses and interactive objects.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/socket_manager.h"
#include "sources/Actors/BaseActor.h"
#include "sources/Actors/BaseCorpse.h"
#include "sources/Console.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GamePlay.h"
#include "sources/InteractiveObjects/InteractiveObject.h"
#include "sources/PathFinder.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/SkillData.h"
#include "tests/platform/host/net/loopback_peer.h"
#include "tests/sources/GameGui/menu_fixture.h"

namespace game_test {

// A corpse as the cursor and the skills see it: any class id, drawn as nothing.
class TestCorpse : public BaseCorpse {
public:
    TestCorpse(lumora::i32 class_id, lumora::u32 id, lumora::u32 owner, lumora::i32 attitude)
        : class_id_(class_id), attitude_(attitude) {
        corpse_id = id;
        owner_id = static_cast<lumora::u16>(owner);
    }
    lumora::i32 GetClassID() const override { return class_id_; }
    lumora::i32 CorpseAttitude() const override { return attitude_; }
    void Draw() override {}

private:
    lumora::i32 class_id_;
    lumora::i32 attitude_;
};

// An interactive object in a state.
class TestObject : public IAObject {
public:
    explicit TestObject(lumora::i32 shown_state) { state = shown_state; }
};

// The local hero, recording the states its attack range was set for.
class TestHero : public LocalPlayer {
public:
    // Without a doll: the cursor tests read its cells, attitude and ranges only.
    void Init(GlobalData* data) override { BaseActor::Init(data); }
    lumora::i32 GetClassID() const override { return ObjectClassID::OCID_LocalPlayer; }
    lumora::i16 UpdateAttackRange(lumora::i32 state) override {
        range_states.push_back(state);
        return attack_range;
    }
    std::vector<lumora::i32> range_states;
};

// The helpers are public so that tables of cases can build their worlds.
class CursorWorldTest : public MenuTest {
public:
    static constexpr lumora::i32 kHeroId = 7;

protected:
    void SetUp() override {
        MenuTest::SetUp();
        SetUpScreen(kLandscape);
        InitGui();
        data_.path_finder = &finder_;
        data_.console = &console_;
        data_.skills_table = &skills_table_;
        play_.location.g_data = &data_;
        play_.actions_manager.g_data = &data_;
        play_.markers_manager.g_data = &data_;
        play_.hits_manager.g_data = &data_;
        play_.skills_manager.g_data = &data_;
        play_.cursor.Init(&data_, &system_);
        play_.camera.g_data = &data_;
        play_.camera.follow = 1;
        memset(play_.location.scheme, 0x10, sizeof(play_.location.scheme));
        play_.location.world_pos = lumora::Vector3s{5, 7, 0};
        data_.game_play = &play_;
        hero_ = new TestHero;
        hero_->Init(&data_);
        hero_->actor_id = kHeroId;
        hero_->attitude = 2;
        hero_->SetCellPosition({10, 10});
        play_.AddActor(hero_);
        play_.local_player = hero_;
        gui_->ShowGameScreen();
    }
    void TearDown() override {
        play_.net_client.Close();
        play_.net_client.g_data = nullptr;
        data_.game_play = nullptr;
        play_.local_player = nullptr;
        MenuTest::TearDown();
    }

public:
    MenuGame& screen() { return *gui_->menu_game; }
    Cursor& cursor() { return play_.cursor; }

    // An actor standing on the cell.
    BaseActor* AddActor(lumora::i32 id, lumora::Point cell, lumora::i32 attitude, lumora::i32 is_npc = 1) {
        auto* actor = new BaseActor;
        actor->Init(&data_);
        actor->actor_id = id;
        actor->attitude = attitude;
        actor->is_npc = is_npc;
        actor->SetCellPosition(cell);
        play_.AddActor(actor);
        return actor;
    }
    TestCorpse* AddCorpse(lumora::u32 id, lumora::Point cell, lumora::u32 owner,
                          lumora::i32 class_id = ObjectClassID::OCID_SolidCorpse, lumora::i32 attitude = 0) {
        auto* corpse = new TestCorpse(class_id, id, owner, attitude);
        corpse->SetCellPosition(cell);
        play_.corpses.insert(id, corpse);
        return corpse;
    }
    TestObject* AddObject(lumora::u16 id, lumora::Point cell, lumora::i32 state = 0) {
        auto* object = new TestObject(state);
        object->SetCellPosition(cell);
        play_.ia_objects.insert(id, object);
        return object;
    }
    void SetCell(lumora::Point cell, lumora::u8 value) {
        play_.location.scheme[SchemeIndex(cell.x, cell.y)] = value;
    }

    // The skills table holds these (id, usage type) records.
    void SetSkills(std::initializer_list<std::pair<lumora::u16, lumora::u16>> skills) {
        gamedata::Bytes bytes;
        for (const auto& [id, usage] : skills) {
            gamedata::Bytes record(SkillData::kSize, 0);
            record[0] = static_cast<lumora::u8>(id);
            record[16] = static_cast<lumora::u8>(usage);
            record[18] = 4;  // range
            bytes.insert(bytes.end(), record.begin(), record.end());
        }
        OpenPack({{"skills.dat", bytes}}, "skills.pak");
        ASSERT_TRUE(skills_table_.Init(&system_, "skills.dat"));
    }

    // The cursor on the cell with the view centred on it, then one cursor step.
    void StepAt(lumora::Point cell) {
        cursor().SetCellPosition(cell);
        play_.camera.x = std::clamp(cell.x * 24 - 148, 0, 672 - 320);
        play_.camera.y = std::clamp(cell.y * 24 - 108, 0, 672 - 240);
        cursor().Update();
    }

    // Connects the session's client to a loopback peer that reads what it writes.
    void Connect() {
        const lumora::u8 loopback[4] = {127, 0, 0, 1};
        ASSERT_TRUE(play_.net_client.Init(loopback, &data_, listener_.port()));
        play_.net_client.ConnectOnce();
        ASSERT_TRUE(nettest::WaitUntil([&] {
            system_.socket_manager->Update();
            play_.net_client.Update();
            system_.socket_manager->Update();
            return play_.net_client.state != NetClientState::Connecting;
        }));
        ASSERT_TRUE(play_.net_client.IsConnected());
        peer_ = listener_.Accept();
        ASSERT_TRUE(peer_.valid());
    }
    // What the peer receives of the next count bytes the client writes.
    std::string Received(size_t count) {
        system_.socket_manager->Update();
        return peer_.Receive(count);
    }

    nettest::NetReset reset_;
    nettest::Listener listener_;
    nettest::Peer peer_;
    PathFinder finder_;
    Console console_;
    DataTable<SkillData> skills_table_;
    GamePlay play_;
    TestHero* hero_ = nullptr;
};

}  // namespace game_test
