// A game session in the demo world for the party, party loot and quest log: the local hero 7 on (5, 1) of
// location (10, 10, 0), the items table, and the social windows' calls recorded in order.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "sources/GamePlay.h"
#include "sources/LocationLoader.h"
#include "sources/PathFinder.h"
#include "sources/SocialViews.h"
#include "sources/Tables/ItemsTable.h"
#include "tests/sources/game_play_fixture.h"
#include "tests/sources/hero_packets.h"
#include "tools/gamedata/fixtures.h"

namespace game_test {

// Every call the social models make on their windows, in order; the loot window counts as shown while
// loot_shown is set and the progress window as set to progress_name.
class RecordedSocialViews : public SocialViews {
public:
    void UpdateGroupButtons() override { calls.push_back("group buttons"); }
    void UpdateMapGroupMarks() override { calls.push_back("map marks"); }
    void CloseGroupOptions() override { calls.push_back("close options"); }
    void CloseGroupInfo() override { calls.push_back("close info"); }
    void RefillGroupInfo() override { calls.push_back("refill info"); }
    void CloseGroupMembers() override { calls.push_back("close members"); }
    void CloseLeaderGroupMembers() override { calls.push_back("close leader members"); }
    void RemoveListedMember(const GroupMember*) override { calls.push_back("remove row"); }
    bool IsLootWindowShown() const override { return loot_shown; }
    void RefreshLootWindow() override { calls.push_back("loot window"); }
    void UpdatePrivateLootSlot(lumora::i32 index) override {
        calls.push_back("private " + std::to_string(index));
    }
    void UpdateVoteLootSlot(lumora::i32 index) override { calls.push_back("vote " + std::to_string(index)); }
    void UpdateLeaderLootSlot(lumora::i32 index) override {
        calls.push_back("leader " + std::to_string(index));
    }
    void UpdateLootRightSoftKey() override { calls.push_back("loot soft key"); }
    void CloseVoteRadial(lumora::u32 id) override { calls.push_back("close vote " + std::to_string(id)); }
    void CloseAllotMembers() override { calls.push_back("close allot"); }
    void CloseAllotMembersFor(lumora::u32 id) override {
        calls.push_back("close allot " + std::to_string(id));
    }
    void RefreshQuestList() override { calls.push_back("quest list"); }
    void RefreshQuestProgress() override { calls.push_back("quest progress"); }
    lumora::String ProgressQuestName() const override { return lumora::String(progress_name.c_str()); }
    void CloseQuestOperations(const lumora::String& name) override {
        calls.push_back(std::string("close quest ") + name.c_str());
    }
    void OpenQuestDialog(const lumora::u8 (&record)[96]) override {
        calls.push_back("dialog");
        dialog.assign(record, record + 96);
    }
    void ClearMapQuestMark() override { calls.push_back("clear quest mark"); }

    bool Called(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    std::vector<std::string> calls;
    bool loot_shown = false;
    std::string progress_name;
    std::vector<lumora::u8> dialog;
};

class SocialTest : public GamePlayTest {
protected:
    static constexpr uint16_t kHeroId = 7;

    void SetUp() override {
        GamePlayTest::SetUp();
        gamedata::PackBuilder pack;
        gamedata::fixtures::AddWorld(pack);
        gamedata::fixtures::AddItemTables(pack);
        pack.WritePack(Path("social.pak"), gamedata::PackWriter::Compression::kStored);
        ASSERT_TRUE(pack_.OpenPack(lumora::WString(u"social.pak")));
        ASSERT_TRUE(items_.Init(&system_));
        data_.items_table = &items_;
        loader_.g_data = &data_;
        data_.location_loader = &loader_;
        data_.path_finder = &finder_;
    }
    void TearDown() override {
        gui_->CloseAll();
        GamePlayTest::TearDown();
        data_.location_loader = nullptr;
        data_.path_finder = nullptr;
        data_.items_table = nullptr;
    }

    // Logged in, hero 7 chosen, initialised and standing on (5, 1) of location (10, 10, 0); the windows'
    // calls recorded from here on.
    void Enter() {
        Connect();
        play().main_player_id = kHeroId;
        ASSERT_EQ(Deliver(InitHero(kHeroId) + EnterLocation(5, 1, 10, 10, 0)), 1);
        ASSERT_EQ(play().state, GamePlayState::InGame);
        play().social_views = &views_;
    }
    // The hero of that id known to the cache and standing on (x, 1).
    void BringIntoView(uint16_t id, const std::string& name, uint8_t x) {
        ASSERT_EQ(
            Deliver(PersistentData(id, name) + Appearance(id, 4, 2) + Doll(id, 0) + Status(id, x, 1, x, 1)),
            1);
        ASSERT_NE(play().FindActor(id), nullptr);
    }
    // The packet through its handler at once, outside an update step; the handler's result.
    lumora::i32 Handle(const std::string& packet) {
        const auto* bytes = reinterpret_cast<const lumora::u8*>(packet.data());
        return (play().*play().packet_handlers[bytes[1]])(bytes);
    }
    bool Asserted(const std::string& expression) const {
        return LoggedLine("ERROR: assert failed `" + expression + "`");
    }

    ItemsTable items_;
    LocationLoader loader_;
    PathFinder finder_;
    RecordedSocialViews views_;
};

}  // namespace game_test
