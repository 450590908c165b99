// The hero's inventory over loopback: sent after the hero's description, items put on and taken off with
// bag updates, the shops dealing from the same bag, and the semantic findings of impossible moves.
#include "tools/testserver/hero_inventory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/testserver/world_session.h"
#include "tools/gamedata/game_tables.h"

namespace testserver {
namespace {

// Drives a hero's worn slots and bag through client packets and compares the bag updates that come
// back. The scenario text fills the inventory, a WorldSession enters the world with hero 7, and
// the helpers below build the requests. A bag update is eight bytes: length, type 19 (hex), item,
// count, slot and the fourth number of the scenario's entry. Valid moves are checked by their
// updates and by the hero's items array, impossible ones by a finding and the absence of updates.
constexpr uint16_t kInventoryShopkeeper = 300;

// ---- the client's item packets, written from their tables

Bytes UseItem(uint8_t slot, uint8_t target_slot, uint16_t item_id) {
    // Offsets count from the start of the packet, so fields begin at 2, after length and type. A
    // target slot of 255 leaves the choice of worn slot to the server, and is also what the tests
    // send for potions.
    return ClientPacket(6, 11).U8(2, slot).U8(3, target_slot).U16(4, item_id);
}
Bytes MoveItem(uint8_t slot, uint16_t item_id) {
    return ClientPacket(6, 12).U8(2, slot).U16(4, item_id);
}
Bytes SellRequest(uint16_t count, uint16_t item_id, uint8_t inv_index) {
    return ClientPacket(8, 17).U16(2, count).U16(4, item_id).U8(6, inv_index);
}
Bytes DiscardItem(uint8_t slot, uint16_t item_id) {
    return ClientPacket(6, 13).U8(2, slot).U16(4, item_id);
}
Bytes RadialCommand() {
    return ClientPacket(2, 14);
}

// Aldric wears the sword (slot 2) and the jacket (slot 3); his bag holds the dagger (14), the helmet (15),
// the two-handed axe (16) and 18 potions (17).
std::string InventoryScenario(const std::string& inventory) {
    // The inventory text ends the hero line, so a caller can append further hero options after a
    // space, as HeroItemUse does with weapon_sets.
    return "option seed 5\n"
           "account tester password=secret1\n"
           "server 1 name=\"Northwind\" flag=nw online=1\n"
           "hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 gold=1000 money2=7 inventory=" +
           inventory +
           "\n"
           "spawn shopkeeper 300 goods=80\n"
           "use stock master\n"
           "use stock game\n"
           "use stock world\n"
           "use stock shops\n";
}
// Entries read slot:item:count and a fourth number that is sent as the last byte of the update:
// 17:80:18:0 arrives as item 50, count 12, slot 11 and 00 in hex.
const char kInventory[] = "2:1:1:80,3:20:1:25,14:5:1:90,15:22:1:100,16:4:1:60,17:80:18:0";

class HeroInventory : public testing::Test {
protected:
    // The two numbers are the lowest and highest packet type to keep, both included; 25 is the bag
    // update, 19 in hex.
    std::vector<std::string> BagUpdates(const Bytes& packet) { return session_.Answer(packet, 25, 25); }
    const Hero& Aldric() { return *server_.GetWorld().FindHero(7); }

    // Must stay above server_, because members are initialised in the order of declaration and
    // server_ refers into the session.
    WorldSession session_{InventoryScenario(kInventory), 7};
    Server& server_ = session_.server();
};

TEST_F(HeroInventory, IsSentSlotBySlotBetweenTheHeroAndTheEntry) {
    const std::vector<std::string>& entry = session_.Entry();
    ASSERT_EQ(entry.size(), 8u) << server_.Transcript();
    EXPECT_EQ(entry[0].substr(0, 5), "30 08");
    // The dump spends three characters on a byte, so this starts at byte 20 and spans eight bytes,
    // 8 x 3 - 1 = 23 characters without the last space.
    EXPECT_EQ(entry[0].substr(20 * 3, 23), "e8 03 00 00 07 00 00 00");  // gold 1000, second money 7
    EXPECT_EQ(std::vector<std::string>(entry.begin() + 1, entry.end() - 1),
              (std::vector<std::string>{"08 19 01 00 01 00 02 50", "08 19 14 00 01 00 03 19",
                                        "08 19 05 00 01 00 0e 5a", "08 19 16 00 01 00 0f 64",
                                        "08 19 04 00 01 00 10 3c", "08 19 50 00 12 00 11 00"}));
    EXPECT_EQ(entry[7].substr(0, 5), "08 07");
    // The worn slots are the visible equipment.
    EXPECT_EQ(Aldric().items, (std::array<uint16_t, 7>{0, 0, 1, 20, 0, 0, 0}));
}

TEST_F(HeroInventory, PutOnSwapsWithTheWornItemAndTakeOffFindsTheFirstFreeBagSlot) {
    // The dagger replaces the sword, which takes the dagger's bag slot; the helmet goes on a bare head.
    EXPECT_EQ(BagUpdates(UseItem(14, 2, 5)),
              (std::vector<std::string>{"08 19 05 00 01 00 02 5a", "08 19 01 00 01 00 0e 50"}));
    // With nothing worn in slot 1 there is no item to swap back, so bag slot 15 is sent as
    // emptied: item 0, count 0.
    EXPECT_EQ(BagUpdates(UseItem(15, 1, 22)),
              (std::vector<std::string>{"08 19 16 00 01 00 01 64", "08 19 00 00 00 00 0f 00"}));
    // The jacket comes off into slot 15, which the helmet left.
    EXPECT_EQ(BagUpdates(MoveItem(3, 20)),
              (std::vector<std::string>{"08 19 00 00 00 00 03 00", "08 19 14 00 01 00 0f 19"}));
    // The index into items is the worn slot's number: helmet 22 at 1, dagger 5 at 2, and 0 at 3
    // where the jacket was.
    EXPECT_EQ(Aldric().items, (std::array<uint16_t, 7>{0, 22, 5, 0, 0, 0, 0}));
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

TEST_F(HeroInventory, TheShopsDealFromTheSameBag) {
    session_.Answer(ActionOn(kInventoryShopkeeper, 2));
    // Three of the 18 potions sell for trunc(5 x 0.5 + 0.5) = 3 gold each; the second money stays.
    EXPECT_EQ(session_.Answer(SellRequest(3, 80, 17)), std::vector<std::string>{});
    // Slot 17 drops from 18 to 15 (0f), and the gold rises by 3 x 3 to 1009, which is 03f1 and is
    // sent low byte first.
    EXPECT_EQ(session_.Answer(DialogAnswer(0)),
              (std::vector<std::string>{"08 19 50 00 0f 00 11 00", "0c 21 00 00 f1 03 00 00 07 00 00 00"}));
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

TEST_F(HeroInventory, ADialogAnswerOfNoWithNothingOpenIsTaken) {
    EXPECT_EQ(session_.Answer(DialogAnswer(0)), std::vector<std::string>{});
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
    session_.Answer(DialogAnswer(1));
    EXPECT_EQ(FindingDetails(server_), std::vector<std::string>{"unexpected packet CLP_DIALOG_ANSWER"});
}

// One row of the table below: the packet to send and the exact text of the finding it must cause.
// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct MoveCase {
    const char* name;
    Bytes packet;
    std::string detail;
};

class ImpossibleMove : public HeroInventory, public testing::WithParamInterface<MoveCase> {};

TEST_P(ImpossibleMove, IsASemanticFindingAndChangesNothing) {
    EXPECT_EQ(BagUpdates(GetParam().packet), std::vector<std::string>{});
    // Stops the test here if there is no finding, since the next lines index the first one.
    ASSERT_EQ(server_.Findings().size(), 1u) << server_.Transcript();
    EXPECT_EQ(server_.Findings()[0].rule, "semantics");
    EXPECT_EQ(server_.Findings()[0].detail, GetParam().detail);
    EXPECT_EQ(Aldric().inventory.size(), 6u);
}

// The first three rows fail on the source and the next four on the target. In from_a_worn_slot the
// sword really is in slot 2 and would fit slot 4, so what refuses it is that slot 2 is no bag
// slot. The last three fail because the slot is empty, holds something else or is not a worn slot.
INSTANTIATE_TEST_SUITE_P(
    Moves, ImpossibleMove,
    testing::Values(MoveCase{"another_item", UseItem(14, 2, 1), "bag slot 14 does not hold item 1"},
                    MoveCase{"an_empty_bag_slot", UseItem(20, 2, 5), "bag slot 20 does not hold item 5"},
                    MoveCase{"from_a_worn_slot", UseItem(2, 4, 1), "bag slot 2 does not hold item 1"},
                    MoveCase{"helmet_as_armour", UseItem(15, 3, 22), "item 22 does not fit worn slot 3"},
                    MoveCase{"two_hands_off_hand", UseItem(16, 4, 4), "item 4 does not fit worn slot 4"},
                    MoveCase{"into_slot_11", UseItem(14, 11, 5), "item 5 does not fit worn slot 11"},
                    MoveCase{"into_the_bag", UseItem(14, 20, 5), "item 5 does not fit worn slot 20"},
                    MoveCase{"take_off_nothing", MoveItem(5, 1), "worn slot 5 does not hold item 1"},
                    MoveCase{"take_off_another", MoveItem(2, 20), "worn slot 2 does not hold item 20"},
                    MoveCase{"take_off_a_bag_item", MoveItem(14, 5), "worn slot 14 does not hold item 5"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeroInventoryFullBag, TakingOffIsAFinding) {
    std::string inventory = "2:1:1:80";
    // Puts a dagger in every slot from kFirstBagSlot up to, but not including, kBaseBagSlots, so
    // the sword has nowhere to go.
    for (int slot = kFirstBagSlot; slot < kBaseBagSlots; ++slot)
        inventory += "," + std::to_string(slot) + ":5:1:90";
    WorldSession session(InventoryScenario(inventory), 7);
    // Not even the update that clears the worn slot is sent, so a refused move leaves no half-done
    // change on the client.
    EXPECT_EQ(session.Answer(MoveItem(2, 1), 25, 25), std::vector<std::string>{});
    EXPECT_EQ(FindingDetails(session.server()), std::vector<std::string>{"the bag has no room for item 1"});
}

TEST(WornSlots, TakeTheClassesOfTheirDollSlots) {
    const auto* sword = gamedata::FindDemoItem(1);
    const auto* axe = gamedata::FindDemoItem(4);
    const auto* shield = gamedata::FindDemoItem(21);
    const auto* ring = gamedata::FindDemoItem(40);
    const auto* jade_ring = gamedata::FindDemoItem(41);
    const auto* potion = gamedata::FindDemoItem(80);
    // The lookups return pointers that are dereferenced below, so a missing item must end the test
    // here.
    ASSERT_TRUE(sword && axe && shield && ring && jade_ring && potion);
    EXPECT_TRUE(FitsWornSlot(2, *axe));
    EXPECT_TRUE(FitsWornSlot(4, *sword));
    // The two-handed axe is taken by slot 2 but not by 4, while the one-handed sword fits both.
    EXPECT_FALSE(FitsWornSlot(4, *axe));
    EXPECT_TRUE(FitsWornSlot(4, *shield));
    EXPECT_TRUE(FitsWornSlot(7, *ring));
    // Rings are not interchangeable: item 40 goes into slot 7, whereas the jade ring is refused
    // there and goes into 9 or 10.
    EXPECT_FALSE(FitsWornSlot(7, *jade_ring));
    EXPECT_TRUE(FitsWornSlot(9, *jade_ring) && FitsWornSlot(10, *jade_ring));
    EXPECT_FALSE(FitsWornSlot(11, *potion));
    EXPECT_TRUE(FitsWornSlot(12, *potion) && FitsWornSlot(13, *sword));
    // Slot 14 belongs to the bag, so it is refused as a worn slot even for a potion that slot 12
    // takes.
    EXPECT_FALSE(FitsWornSlot(14, *potion));
}

// Aldric's bag here: two swift potions (14, the cooldown's class), the helmet (15), 18 potions (16) and an
// old letter (17); his weapon sets exchange slots 2 and 12.
class HeroItemUse : public testing::Test {
protected:
    const Hero& Aldric() { return *server_.GetWorld().FindHero(7); }

    WorldSession session_{InventoryScenario("2:1:1:80,3:20:1:25,14:84:2:0,15:22:1:100,16:80:18:0,17:60:1:0 "
                                   "weapon_sets=2:12"),
                          7};
    Server& server_ = session_.server();
};

TEST_F(HeroItemUse, UsesPutsOnDiscardsAndSwapsWithTheirBagUpdates) {
    // A swift potion cools for 20 seconds, a plain one not at all; each use takes one unit.
    EXPECT_EQ(session_.Answer(UseItem(14, 255, 84)),
              (std::vector<std::string>{"04 40 14 00", "08 19 54 00 01 00 0e 00"}));
    // The second use takes the last unit, so the slot is cleared to item 0 instead of staying as a
    // stack of none.
    EXPECT_EQ(session_.Answer(UseItem(14, 255, 84)),
              (std::vector<std::string>{"04 40 14 00", "08 19 00 00 00 00 0e 00"}));
    EXPECT_EQ(session_.Answer(UseItem(16, 255, 80)),
              (std::vector<std::string>{"04 40 00 00", "08 19 50 00 11 00 10 00"}));
    // Equipment goes into the doll slot that takes it.
    EXPECT_EQ(session_.Answer(UseItem(15, 255, 22)),
              (std::vector<std::string>{"08 19 16 00 01 00 01 64", "08 19 00 00 00 00 0f 00"}));
    // Discarding reaches worn slots too: the jacket goes straight from slot 3, without passing
    // through the bag.
    EXPECT_EQ(session_.Answer(DiscardItem(3, 20)), std::vector<std::string>{"08 19 00 00 00 00 03 00"});
    // Slot 12 starts empty, so the exchange clears slot 2 and moves the sword to 12 (0c). The
    // items array ends at slot 6, which is why the sword is absent from it afterwards.
    EXPECT_EQ(session_.Answer(RadialCommand()),
              (std::vector<std::string>{"08 19 00 00 00 00 02 00", "08 19 01 00 01 00 0c 50"}));
    EXPECT_EQ(Aldric().items, (std::array<uint16_t, 7>{0, 22, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

TEST_F(HeroItemUse, AnItemTheSlotDoesNotHoldOrThatCannotBeUsedIsAFinding) {
    const struct {
        Bytes packet;
        const char* detail;
    } cases[] = {{DiscardItem(14, 1), "inventory slot 14 does not hold item 1"},
                 {DiscardItem(40, 1), "inventory slot 40 does not hold item 1"},
                 {UseItem(2, 255, 1), "bag slot 2 does not hold item 1"},
                 {UseItem(17, 255, 60), "item 60 is neither usable nor equipment"}};
    for (const auto& c : cases) {
        // A fresh session for each case keeps the findings apart, so exactly one can be expected.
        WorldSession session(InventoryScenario("2:1:1:80,14:84:2:0,17:60:1:0"), 7);
        EXPECT_EQ(session.Answer(c.packet), std::vector<std::string>{});
        EXPECT_EQ(FindingDetails(session.server()), std::vector<std::string>{c.detail});
    }
}

}  // namespace
}  // namespace testserver
