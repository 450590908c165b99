// The party's pending items from the server's packets: the countdowns, the vote that stops one, slots
// emptied in place while the loot window is shown, removal by list, the game screen's mark and the
// packets refused or asserted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuGroupLoot.h"
#include "tests/sources/social_fixture.h"

namespace game_test {
namespace {

using lumora::u32;

constexpr uint16_t kSword = 1;  // an item of the demo tables
constexpr uint16_t kUnknownItem = 999;

// Record takes the packet's size and its number, and the setters take an offset and a value: item
// at 2, seconds at 4, durability 70 at 6 and the loot id at 8.
Record Private(uint32_t loot_id, uint16_t seconds, uint16_t item = kSword) {
    return Record(12, 53).U16(2, item).U16(4, seconds).U8(6, 70).U32(8, loot_id);
}
// A vote of 0 means the user has not decided yet. With another value the slot arrives already
// voted and does not count down.
Record Vote(uint32_t loot_id, uint16_t seconds, uint16_t vote = 0) {
    return Record(16, 55).U16(2, kSword).U16(4, seconds).U8(6, 70).U32(8, loot_id).U16(12, vote);
}
// The local hero 7 and the candidate may receive it.
Record Leader(uint32_t loot_id, uint16_t seconds, uint16_t candidate = 20) {
    return Record(28, 54)
        .U16(2, kSword)
        .U16(4, seconds)
        .U8(6, 70)
        .U32(8, loot_id)
        .U16(12, 7)
        .U16(14, candidate);
}
// The list is 0 for private, 1 for leader and 2 for vote slots.
Record Remove(uint16_t list, uint32_t loot_id) {
    return Record(8, 56).U16(2, list).U32(4, loot_id);
}

class GroupLootTest : public SocialTest {
protected:
    GroupLoot& loot() { return play().group_loot; }
    // The seconds the loot window shows for a countdown.
    static int Shown(lumora::Fixed timeout) { return (timeout >> 16) + 1; }
    // n update steps of the party loot alone.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            loot().Update();
    }
    bool MarkShown() const { return gui_->menu_game->fr_group_loot_mark.Visible(); }
};

// Timeouts are 16.16 fixed point, so one second is 65536 and shows (65536 >> 16) + 1 = 2. The
// first step takes it below 65536, which shows 0 + 1 = 1. After 30 steps the slot is still there,
// and step 31 removes it.
TEST_F(GroupLootTest, ACountdownOfOneSecondShowsTwoThenOneAndEndsAtStepThirtyOne) {
    Enter();
    ASSERT_EQ(Handle(Private(500, 1)), 1);
    ASSERT_EQ(loot().private_slots.size(), 1u);
    // The reference points at the slot held by the list, so it may be read only before the steps
    // that remove the slot.
    const PrivateLootSlot& slot = *loot().private_slots[0];
    EXPECT_EQ(slot.item, items_.GetItem(kSword));
    EXPECT_EQ(slot.durability, 70);
    EXPECT_EQ(Shown(slot.timeout), 2);
    views_.calls.clear();
    Steps(1);
    EXPECT_EQ(Shown(slot.timeout), 1);
    EXPECT_EQ(views_.calls, (std::vector<std::string>{"private 0"}));
    Steps(29);
    EXPECT_EQ(loot().private_slots.size(), 1u);
    Steps(1);
    EXPECT_TRUE(loot().private_slots.empty());
    EXPECT_TRUE(views_.Called("loot window"));
}

struct CountdownCase {
    const char* name;
    uint16_t seconds;
    int still_there_after;  // steps
};

// The three kinds of slot get the same countdown but different loot ids, so the closing calls for
// 501 and 502 can be told apart.
class LootCountdown : public GroupLootTest, public testing::WithParamInterface<CountdownCase> {};

TEST_P(LootCountdown, EndsAtTheNextStep) {
    Enter();
    ASSERT_EQ(Handle(Private(500, GetParam().seconds)), 1);
    ASSERT_EQ(Handle(Leader(501, GetParam().seconds)), 1);
    ASSERT_EQ(Handle(Vote(502, GetParam().seconds)), 1);
    Steps(GetParam().still_there_after);
    EXPECT_EQ(loot().private_slots.size(), 1u);
    EXPECT_EQ(loot().leader_slots.size(), 1u);
    EXPECT_EQ(loot().vote_slots.size(), 1u);
    Steps(1);
    EXPECT_TRUE(loot().private_slots.empty());
    EXPECT_TRUE(loot().leader_slots.empty());
    EXPECT_TRUE(loot().vote_slots.empty());
    EXPECT_TRUE(views_.Called("close vote 502"));
    EXPECT_TRUE(views_.Called("close allot 501"));
}

// One second lasts 30 steps, so ten last 300. A countdown of zero is still listed on arrival and
// ends at the first step.
INSTANTIATE_TEST_SUITE_P(Cases, LootCountdown,
                         testing::Values(CountdownCase{"zero", 0, 0}, CountdownCase{"one", 1, 30},
                                         CountdownCase{"ten", 10, 300}),
                         [](const auto& info) { return info.param.name; });

// Slot 500 arrives voted and 501 is voted here, so both outlast 100 steps, though one second would
// end at step 31. For 502, 65535 seconds times 65536 does not fit a signed 32-bit value, so the
// timeout is held at 0x7FFFFFFF and does not turn negative.
TEST_F(GroupLootTest, AVotedSlotStopsCountingAndALongCountdownSaturates) {
    Enter();
    ASSERT_EQ(Handle(Vote(500, 1, 2)), 1);
    ASSERT_EQ(Handle(Vote(501, 1)), 1);
    ASSERT_EQ(Handle(Private(502, 65535)), 1);
    EXPECT_EQ(loot().private_slots[0]->timeout, 0x7FFFFFFF);
    loot().SetVote(501, 1);
    EXPECT_TRUE(views_.Called("vote 1"));
    Steps(100);
    EXPECT_EQ(loot().vote_slots.size(), 2u);
    EXPECT_EQ(loot().vote_slots[0]->timeout, 65536);
    EXPECT_EQ(loot().private_slots.size(), 1u);
}

// While the window is shown, removing 501 must not shift 502 to another index, so slot 1 stays as
// an empty place and 503 fills it. Compacting later drops the emptied slot 0 and keeps the order:
// 503, 502.
TEST_F(GroupLootTest, WhileTheWindowIsShownSlotsAreEmptiedInPlaceAndReused) {
    Enter();
    ASSERT_EQ(Deliver(Private(500, 5) + Private(501, 5) + Private(502, 5)), 1);
    views_.loot_shown = true;
    ASSERT_EQ(Deliver(Remove(0, 501)), 1);
    ASSERT_EQ(loot().private_slots.size(), 3u);
    EXPECT_TRUE(loot().private_slots[1]->IsEmpty());
    EXPECT_EQ(loot().FirstEmptyPrivateSlot(), 1);
    ASSERT_EQ(Deliver(Private(503, 5)), 1);
    EXPECT_EQ(loot().private_slots[1]->loot_id, 503u);
    ASSERT_EQ(Deliver(Remove(0, 500)), 1);

    // The flag of the test's views is set by hand and compacts nothing, hence the direct call.
    views_.loot_shown = false;
    loot().CompactAll();
    ASSERT_EQ(loot().private_slots.size(), 2u);
    EXPECT_EQ(loot().private_slots[0]->loot_id, 503u);
    EXPECT_EQ(loot().private_slots[1]->loot_id, 502u);
}

TEST_F(GroupLootTest, TheLootWindowCompactsTheListsWhenItHides) {
    Enter();
    // Swaps the recording views for the game's own, so that the real window decides whether slots
    // are emptied in place and compacts them on closing.
    play().social_views = &play().gui_social_views;
    ASSERT_EQ(Deliver(Private(500, 5) + Private(501, 5)), 1);
    gui_->root_form->ShowForm(gui_->menu_group_loot);
    ASSERT_EQ(Deliver(Remove(0, 500)), 1);
    EXPECT_EQ(loot().private_slots.size(), 2u);
    gui_->menu_group_loot->Close();
    ASSERT_EQ(loot().private_slots.size(), 1u);
    EXPECT_EQ(loot().private_slots[0]->loot_id, 501u);
}

// A loot id is unique within one list only, so the removal from list 1 leaves the same id in the
// other two. An unknown id and an unknown list are accepted without effect and do not end the
// game.
TEST_F(GroupLootTest, ARemovalNamesItsListAndOneIdMayWaitInTwo) {
    Enter();
    ASSERT_EQ(Deliver(Private(500, 5) + Leader(500, 5) + Vote(500, 5)), 1);
    ASSERT_EQ(Deliver(Remove(1, 500)), 1);
    EXPECT_TRUE(loot().leader_slots.empty());
    EXPECT_EQ(loot().vote_slots.size(), 1u);
    EXPECT_EQ(loot().private_slots.size(), 1u);
    ASSERT_EQ(Deliver(Remove(2, 500) + Remove(0, 777) + Remove(3, 500)), 1);
    EXPECT_TRUE(loot().vote_slots.empty());
    EXPECT_EQ(loot().private_slots.size(), 1u);
    EXPECT_FALSE(system_.IsQuitRequested());
}

// A private slot or an undecided vote raises the mark, and voting clears it.
TEST_F(GroupLootTest, TheMarkShowsWhileADecisionWaitsForTheUser) {
    Enter();
    gui_->ShowGameScreen();
    EXPECT_FALSE(MarkShown());
    ASSERT_EQ(Deliver(Private(500, 5)), 1);
    EXPECT_TRUE(MarkShown());
    ASSERT_EQ(Deliver(Remove(0, 500) + Vote(501, 5)), 1);
    EXPECT_TRUE(MarkShown());
    loot().SetVote(501, 1);
    EXPECT_FALSE(MarkShown());

    // A leader slot waits for the leader only.
    ASSERT_EQ(
        Deliver(Record(16, 49).U16(2, 20).Bytes(4, "Wynne") + Record(8, 48).U16(2, 20) + Leader(502, 5)), 1);
    // The hero is not the leader at this point. Once the next packet makes him leader, the waiting
    // slot 502 raises the mark without any new loot.
    EXPECT_FALSE(MarkShown());
    ASSERT_EQ(Deliver(Record(8, 48).U16(2, kHeroId)), 1);
    EXPECT_TRUE(MarkShown());
}

struct LootRefusedCase {
    const char* name;
    std::string packet;
    lumora::i32 result;
    const char* logged;
};

class LootRefused : public GroupLootTest, public testing::WithParamInterface<LootRefusedCase> {};

TEST_P(LootRefused, AddsNothing) {
    Enter();
    // This slot must survive the refused packet unchanged, and its id is the one the pending_id
    // case collides with.
    ASSERT_EQ(Deliver(Private(500, 5)), 1);
    EXPECT_EQ(Deliver(GetParam().packet), GetParam().result);
    EXPECT_EQ(loot().private_slots.size(), 1u);
    EXPECT_EQ(loot().private_slots[0]->loot_id, 500u);
    EXPECT_TRUE(LoggedLine(GetParam().logged)) << GetParam().logged;
}

// Sizes must match exactly: 11 bytes is one short of an added private item, and 9 is one more than
// a removal.
INSTANTIATE_TEST_SUITE_P(
    Cases, LootRefused,
    testing::Values(
        LootRefusedCase{"unknown_item", Private(501, 5, kUnknownItem), 0, "ERROR: assert failed `item`"},
        LootRefusedCase{"pending_id", Private(500, 5), 0, "ERROR: assert failed `slot == 0`"},
        LootRefusedCase{"short_add", Record(11, 53), 0,
                        "ERROR: assert failed `packet_in->size == sizeof(SVP_PENDING_LOOT_PRIVATE)`"},
        LootRefusedCase{"long_removal", Record(9, 56), 0,
                        "ERROR: assert failed `packet_in->size == sizeof(SVP_PENDING_LOOT_REMOVE)`"}),
    [](const auto& info) { return info.param.name; });

// Unlike the failed asserts, which give 0, a full list logs an error but still counts the packet
// as handled, so Deliver returns 1.
TEST_F(GroupLootTest, AFullListRefusesTheNextItem) {
    Enter();
    std::string packets;
    for (u32 id = 1; id <= GroupLoot::kMaxSlots; ++id)
        packets += Private(id, 60);
    ASSERT_EQ(Deliver(packets), 1);
    EXPECT_EQ(Deliver(Private(1000, 60)), 1);
    EXPECT_EQ(loot().private_slots.size(), GroupLoot::kMaxSlots);
    EXPECT_TRUE(LoggedLine("ERROR: Packet 53 refused: the loot list is full"));
}

}  // namespace
}  // namespace game_test
