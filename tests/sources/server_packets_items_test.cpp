// The game session's item, shop, trade and repair handlers against a loopback game server: the bag
// update's window refreshes in their order, the shop's goods and the container's stacks between the
// server's clearing commands, cash and durability, the trade's offer and progress, and a table of the
// packets refused or asserted, each changing nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGui/MenuContainerCrack.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuLoot.h"
#include "sources/GameGui/MenuRadial_ItemOperations1.h"
#include "sources/GameGui/MenuRepair.h"
#include "sources/GameGui/MenuShop.h"
#include "sources/GameGui/MenuTrade.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/InventoryViews.h"
#include "sources/Tables/ItemsTable.h"
#include "tests/sources/Network/hex.h"
#include "tests/sources/game_play_fixture.h"
#include "tests/sources/hero_packets.h"

namespace game_test {
namespace {

using lumora::u16;
using lumora::u32;
using master_test::Record;

// Items of the demo tables: a sword (class 0, one per slot), a jacket (body armour), a ring (class 9, one
// per slot, no wear) and a potion (class 11, twenty per slot).
constexpr u16 kSword = 1;
constexpr u16 kJacket = 20;
constexpr u16 kRing = 40;
constexpr u16 kPotion = 80;
constexpr u16 kUnknownItem = 999;

// The hero's actor_id, the appearance and hero description packets and the later RemoveActor call
// all use this one id, so they have to stay equal.
constexpr lumora::i32 kItemsHeroId = 5;
// Counts the worn slots as well as the bag, since both sit in one slots array: worn slots 3, 11
// and 12 and bag slot 20 are all indexes into it. Valid indexes run from 0 to 53.
constexpr u32 kBagSize = 54;
constexpr u16 kBagSlot = 20;

// Every call the session makes on the inventory's windows, in order.
class RecordedViews : public InventoryViews {
public:
    // Each override appends one label, and those that take a slot write its number into the label,
    // so a single vector comparison checks the calls, their order and their slots.
    void RefreshBag() override { calls.push_back("bag"); }
    void CloseItemRadials(u16 slot) override { calls.push_back("radials " + std::to_string(slot)); }
    void RefreshCharacter() override { calls.push_back("character"); }
    void UpdateLootCopy() override { calls.push_back("loot copy"); }
    void UpdateGroupLootCopy() override { calls.push_back("group loot copy"); }
    void RefreshItemChoice() override { calls.push_back("item choice"); }
    void SlotEmptied(u16 slot) override { calls.push_back("repair " + std::to_string(slot)); }
    void UpdateDollSlot(u16 slot) override { calls.push_back("doll slot " + std::to_string(slot)); }
    void UpdateItemChoiceSource(u16 slot) override { calls.push_back("source " + std::to_string(slot)); }
    void UpdateHotkeys() override { calls.push_back("hotkeys"); }

    // Grows across deliveries; a test that compares the calls of a later packet alone has to clear
    // it first.
    std::vector<std::string> calls;
};

// Builds the string from an iterator range, not from a C string, so zero bytes inside a packet
// survive: "034100" gives three bytes, the last of them zero.
std::string HexBytes(const char* hex) {
    const std::vector<uint8_t> bytes = FromHex(hex);
    return std::string(bytes.begin(), bytes.end());
}

// Copies the representation with memcpy because reading a float through an integer pointer breaks
// the aliasing rule. The bits then go into a U32 field; 1.5f gives 0x3FC00000.
uint32_t FloatBits(float value) {
    uint32_t bits = 0;
    memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Record takes the packet's size and type, then fields at byte offsets: here the item id at 2, the
// count at 4, the slot at 6 and the durability at 7. An item id of 0 empties the slot.
std::string BagUpdate(u16 item_id, u16 count, uint8_t slot, uint8_t durability) {
    return Record(8, 25).U16(2, item_id).U16(4, count).U8(6, slot).U8(7, durability);
}
// The tests below send 6 to empty the shop's goods, 4 to show the container and 2 to empty its
// stacks.
std::string Command(u16 command) {
    return Record(4, 5).U16(2, command);
}
// SVP_SHOP_ITEMS with these ids.
std::string ShopItems(const std::vector<u16>& ids) {
    // The size is narrowed to one byte, so a packet holds at most 125 ids (4 + 2 * 125 = 254); a
    // longer vector would wrap the size.
    Record record(static_cast<uint8_t>(4 + 2 * ids.size()), 57);
    record.U16(2, static_cast<u16>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i)
        record.U16(4 + 2 * i, ids[i]);
    return record;
}
// SVP_CONTAINER_ITEMS with n stacks of the potion, count i + 1 and durability 50 + i.
std::string ContainerItems(size_t n) {
    // A stack takes four bytes, so n may be 62 at most: 4 + 4 * 62 = 252, while 63 stacks would
    // give 256 and wrap to 0.
    Record record(static_cast<uint8_t>(4 + 4 * n), 47);
    record.U16(2, static_cast<u16>(n));
    // Stack 1, for example, begins at byte 8 and carries count 2 and durability 51, so a test can
    // tell the stacks of one packet apart by their position.
    for (size_t i = 0; i < n; ++i)
        record.U16(4 + 4 * i, kPotion).U8(6 + 4 * i, uint8_t(i + 1)).U8(7 + 4 * i, uint8_t(50 + i));
    return record;
}

// A connected session in the world: the game screen, the items table and the local hero with a bag of 40
// slots, a sword in bag slot 20 at durability 80; the windows' refreshes are recorded.
class ItemPacketsTest : public GamePlayTest {
protected:
    // The order matters. The base fixture comes first, as the pack, the system, the data and the
    // GUI are its members; the items table is attached before the session connects; the hero
    // exists after Connect; and the recorder goes in last, so that the setup itself leaves no
    // calls in it.
    void SetUp() override {
        GamePlayTest::SetUp();
        gamedata::PackBuilder items_pack;
        gamedata::fixtures::AddItemTables(items_pack);
        // Written to disk before OpenPack, which opens the pack by its file name.
        items_pack.WritePack(Path("items.pak"), gamedata::PackWriter::Compression::kStored);
        ASSERT_TRUE(pack_.OpenPack(lumora::WString(u"items.pak")));
        ASSERT_TRUE(items_.Init(&system_));
        data_.items_table = &items_;
        Connect();
        gui_->ShowGameScreen();
        // hero_ and local_player point at one object, so the tests read the effect of a packet
        // through hero_.
        hero_ = play().local_player;  // made by the session's Init
        hero_->actor_id = kItemsHeroId;
        hero_->SetFaction(1);
        hero_->inventory.SetSize(kBagSize);
        // The order is item, count, durability. The refusal tests check that this sword and its 80
        // are still there afterwards.
        hero_->inventory.slots[kBagSlot] = {items_.GetItem(kSword), 1, 80};
        ASSERT_TRUE(play().AddActor(hero_));
        // The session is given a pointer to the fixture's member, so a test can put another views
        // object in its place, as the radial menu test does.
        play().inventory_views = &views_;
    }
    void TearDown() override {
        // The windows are closed while the base fixture's GUI and session still exist.
        gui_->CloseAll();
        GamePlayTest::TearDown();
    }

    // Items are compared by pointer, so an expectation holds when a slot refers to the very entry
    // of the table.
    const ItemData* Item(u16 id) const { return items_.GetItem(id); }
    MenuShop& shop() { return *gui_->menu_shop; }
    MenuLoot& loot() { return *gui_->menu_loot; }
    MenuTrade& trade() { return *gui_->menu_trade; }

    ItemsTable items_;
    LocalPlayer* hero_ = nullptr;
    RecordedViews views_;
};

// An item_id of 0 stands for an emptied slot, and calls is the complete list expected, so an extra
// call fails the case as surely as a lost one.
struct RefreshCase {
    const char* name;
    uint8_t slot;
    u16 item_id;
    std::vector<std::string> calls;
};

class BagUpdateRefresh : public ItemPacketsTest, public testing::WithParamInterface<RefreshCase> {};

TEST_P(BagUpdateRefresh, TellsTheWindowsInTheirOrder) {
    // Deliver gives 1 for a packet that was handled and also for one refused with an error line,
    // and 0 when a handler's assertion failed. The 1 alone does not prove the update, hence the
    // checks that follow.
    EXPECT_EQ(Deliver(BagUpdate(GetParam().item_id, 3, GetParam().slot, 60)), 1);
    EXPECT_EQ(views_.calls, GetParam().calls);
    const InventorySlot& slot = hero_->inventory.slots[GetParam().slot];
    EXPECT_EQ(slot.item, GetParam().item_id ? Item(GetParam().item_id) : nullptr);
    EXPECT_EQ(slot.count, 3);  // taken from the packet also for an emptied slot
    EXPECT_EQ(slot.durability, 60);
    // On the doll, equipment mirrors the slot: the jacket in slot 3, or null once it is emptied. A
    // worn slot past the visible ones takes the item but leaves equipment null, as with the ring
    // in slot 11.
    if (GetParam().slot < HeroDollSlots::TotalVisibleSlots) {
        EXPECT_EQ(hero_->equipment[GetParam().slot], slot.item);
    } else if (GetParam().slot < HeroDollSlots::Count) {
        EXPECT_EQ(hero_->equipment[GetParam().slot], nullptr);
    }
    // With position 0, rfind can match just at the start of the line, so a result of 0 means that
    // the line begins with the prefix.
    for (const std::string& line : Logged())
        EXPECT_NE(line.rfind("ERROR: ", 0), 0u) << line;
}

// The cases differ in two places: slots 3 and 11 refresh the character window while slot 12 does
// not, and an emptied slot adds the repair call right before the hotkeys.
INSTANTIATE_TEST_SUITE_P(
    Slots, BagUpdateRefresh,
    testing::Values(
        RefreshCase{
            "worn_on_the_doll",
            3,
            kJacket,
            {"bag", "radials 3", "character", "loot copy", "group loot copy", "item choice", "hotkeys"}},
        RefreshCase{"worn_emptied",
                    3,
                    0,
                    {"bag", "radials 3", "character", "loot copy", "group loot copy", "item choice",
                     "repair 3", "hotkeys"}},
        RefreshCase{
            "worn_off_the_doll",
            11,
            kRing,
            {"bag", "radials 11", "character", "loot copy", "group loot copy", "item choice", "hotkeys"}},
        RefreshCase{"worn_not_on_the_character_window",
                    12,
                    kRing,
                    {"bag", "radials 12", "loot copy", "group loot copy", "item choice", "hotkeys"}},
        RefreshCase{"bag",
                    20,
                    kPotion,
                    {"bag", "radials 20", "loot copy", "group loot copy", "item choice", "hotkeys"}},
        RefreshCase{
            "bag_emptied",
            53,
            0,
            {"bag", "radials 53", "loot copy", "group loot copy", "item choice", "repair 53", "hotkeys"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The GUI's own views: the bag item radial menu closes for its own slot only, and a shown loot window's
// copy follows the bag.
TEST_F(ItemPacketsTest, TheRadialMenuOfTheChangedSlotClosesAndTheLootCopyFollows) {
    // Replaces the recorder from SetUp, which notes the calls without passing them on, so the real
    // windows would not react.
    play().inventory_views = &play().gui_inventory_views;
    gui_->ShowLoot();
    gui_->ShowItemOperations(kBagSlot);
    ASSERT_TRUE(gui_->menu_radial_item_operations1->Visible());
    // Slot 21 is the neighbour of the slot whose menu is open: the change must leave the menu
    // alone and still reach the loot copy.
    EXPECT_EQ(Deliver(BagUpdate(kPotion, 4, kBagSlot + 1, 0)), 1);
    EXPECT_TRUE(gui_->menu_radial_item_operations1->Visible());
    EXPECT_EQ(loot().inventory_copy.slots[kBagSlot + 1].item, Item(kPotion));
    EXPECT_EQ(loot().inventory_copy.size, kBagSize);
    // Now the menu's own slot is emptied, which closes the menu and clears the same slot in the
    // copy.
    EXPECT_EQ(Deliver(BagUpdate(0, 0, kBagSlot, 0)), 1);
    EXPECT_FALSE(gui_->menu_radial_item_operations1->Visible());
    EXPECT_TRUE(loot().inventory_copy.slots[kBagSlot].IsEmpty());
}

// The hero's description and its appearance both set the bag's size: the radials of the slots a smaller
// bag lost close, and a larger bag closes none.
TEST_F(ItemPacketsTest, ASmallerBagClosesTheRadialsOfTheSlotsItLost) {
    struct Case {
        const char* name;
        std::string packet;  // no extra slots: 54
    };
    // The calls chained after the builders set fields of the record to 0, which is what makes both
    // packets ask for the plain size of 54.
    const Case cases[] = {{"appearance", Appearance(kItemsHeroId, 1, 1).U16(4, 0)},
                          {"hero_description", InitHero(kItemsHeroId).U16(38, 0).U8(44, 0)}};
    play().main_player_id = kItemsHeroId;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three more than the packet will set: going from 57 to 54 loses the indexes 54, 55 and
        // 56, and each gets its own call.
        hero_->inventory.SetSize(57);
        // Cleared after the resize by hand, so the comparison holds the calls of this packet and
        // none from the case before.
        views_.calls.clear();
        EXPECT_EQ(Deliver(c.packet), 1);
        EXPECT_EQ(hero_->inventory.size, 54);
        EXPECT_EQ(views_.calls, (std::vector<std::string>{"radials 54", "radials 55", "radials 56"}));
        // Growing from 50 to 54 loses no slot, so no radial menu has to close.
        hero_->inventory.SetSize(50);
        views_.calls.clear();
        EXPECT_EQ(Deliver(c.packet), 1);
        EXPECT_EQ(hero_->inventory.size, 54);
        EXPECT_TRUE(views_.calls.empty());
    }
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(ItemPacketsTest, CashAndDurabilityReachTheHero) {
    EXPECT_EQ(Deliver(Record(12, 33).U32(4, 123456).U32(8, 78)), 1);
    EXPECT_EQ(hero_->gold, 123456u);
    EXPECT_EQ(hero_->second_cash, 78u);
    // This record names a slot and a durability but no item, so the sword must stay while its
    // durability falls from 80 to 31. For a bag slot no window is told.
    EXPECT_EQ(Deliver(Record(4, 42).U8(2, kBagSlot).U8(3, 31)), 1);
    EXPECT_EQ(hero_->inventory.slots[kBagSlot].durability, 31);
    EXPECT_EQ(hero_->inventory.slots[kBagSlot].item, Item(kSword));
    EXPECT_TRUE(views_.calls.empty());
    // Two worn slots in one delivery. Slot 11 tells the doll and the item choice, slot 12 takes
    // its new durability without a call, so the two entries both come from the first record.
    EXPECT_EQ(Deliver(Record(4, 42).U8(2, 11).U8(3, 9) + Record(4, 42).U8(2, 12).U8(3, 8)), 1);
    EXPECT_EQ(views_.calls, (std::vector<std::string>{"doll slot 11", "source 11"}));
    EXPECT_EQ(hero_->inventory.slots[12].durability, 8);
}

TEST_F(ItemPacketsTest, ShopGoodsGrowUntilTheClearingCommandAndTheShopOpensWithItsFactors) {
    EXPECT_EQ(Deliver(ShopItems({kRing})), 1);
    // The second packet adds to the first, 1 + 3 = 4 goods in the order of arrival, and the
    // repeated sword keeps an entry of its own.
    EXPECT_EQ(Deliver(ShopItems({kSword, kPotion, kSword})), 1);
    ASSERT_EQ(shop().shop_goods.size(), 4u);
    const u16 expected[] = {kRing, kSword, kPotion, kSword};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(shop().shop_goods[i].item, Item(expected[i])) << i;
        EXPECT_EQ(shop().shop_goods[i].count, 1);
        // The packet carries ids alone, so the count of 1 and the durability of 100 are set on the
        // receiving side.
        EXPECT_EQ(shop().shop_goods[i].durability, 100);
    }
    // The factors travel as raw float bits, buy at byte 4 and sell at byte 8. They differ from
    // each other, so a mix-up of the two would show.
    EXPECT_EQ(Deliver(Record(16, 32).U32(4, FloatBits(1.5f)).U32(8, FloatBits(0.25f)).U8(12, 9)), 1);
    EXPECT_TRUE(shop().Visible());
    EXPECT_FLOAT_EQ(shop().buy_factor, 1.5f);
    EXPECT_FLOAT_EQ(shop().sell_factor, 0.25f);
    EXPECT_EQ(shop().shop_goods.size(), 4u);  // showing keeps them
    EXPECT_EQ(Deliver(Command(6)), 1);
    EXPECT_TRUE(shop().shop_goods.empty());
}

TEST_F(ItemPacketsTest, ContainerStacksGrowUntilTheClearingCommandAndShowWithCommandFour) {
    // Both records arrive in one delivery and the builder counts from 1 in each, so the pooled
    // stacks hold 1, 2 and 1 potions.
    EXPECT_EQ(Deliver(ContainerItems(2) + ContainerItems(1)), 1);
    ASSERT_EQ(loot().pooled_items.size(), 3u);
    EXPECT_EQ(loot().pooled_items[1].item, Item(kPotion));
    EXPECT_EQ(loot().pooled_items[1].count, 2);
    EXPECT_EQ(loot().pooled_items[1].durability, 51);
    EXPECT_EQ(loot().pooled_items[2].count, 1);
    // Receiving stacks does not open the window; that takes command 4, by which time the stacks
    // are already in the list.
    EXPECT_FALSE(loot().Visible());
    EXPECT_EQ(Deliver(Command(4)), 1);
    EXPECT_TRUE(loot().Visible());
    EXPECT_EQ(Deliver(Command(2)), 1);
    EXPECT_TRUE(loot().pooled_items.empty());
}

// The lists hold what their windows can show; a packet that would pass that is dropped whole.
TEST_F(ItemPacketsTest, TheListsStopAtTheirBound) {
    // One packet can carry 62 stacks at most because of its one-byte size, so reaching the bound
    // takes several.
    EXPECT_EQ(Deliver(ContainerItems(62) + ContainerItems(62) + ContainerItems(10)), 1);
    EXPECT_EQ(loot().pooled_items.size(), MenuLoot::kMaxPooledItems);
    // At the bound even a single stack is dropped, and Deliver still gives 1.
    EXPECT_EQ(Deliver(ContainerItems(1)), 1);
    EXPECT_EQ(loot().pooled_items.size(), MenuLoot::kMaxPooledItems);

    // Adds kMaxShopGoods - 1 goods directly, which leaves exactly one free place for the packets
    // below.
    for (u32 i = 0; i + 1 < MenuShop::kMaxShopGoods; ++i)
        shop().AddShopGoods({Item(kRing), 1, 100});
    // Two goods do not fit into the one free place, and neither is taken, not even the first. The
    // single sword sent next then fills it.
    EXPECT_EQ(Deliver(ShopItems({kSword, kSword})), 1);
    EXPECT_EQ(shop().shop_goods.size(), MenuShop::kMaxShopGoods - 1);
    EXPECT_EQ(Deliver(ShopItems({kSword})), 1);
    EXPECT_EQ(shop().shop_goods.size(), MenuShop::kMaxShopGoods);
    EXPECT_EQ(shop().shop_goods.back().item, Item(kSword));
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(ItemPacketsTest, TheTradeOpensWithTheWholeTenByteNameAndTakesThePartnersOffer) {
    // Shown beforehand so that the test can see the opening trade close it.
    gui_->ShowRepair();
    // The name runs from byte 2 to the end of the 12-byte record, so ten letters leave no room for
    // a terminating zero and the field's length has to end the name.
    EXPECT_EQ(Deliver(Record(12, 66).Bytes(2, "TenLetters")), 1);
    EXPECT_TRUE(trade().Visible());
    EXPECT_FALSE(gui_->menu_repair->Visible());
    EXPECT_EQ(std::u16string(trade().partner_name.c_str()), u"TenLetters");
    EXPECT_EQ(trade().trade_state, TradeStates::Editing);

    // The sword wears, the ring does not, the potion stacks.
    EXPECT_EQ(Deliver(Record(20, 67)
                          .U32(4, 950)
                          .U16(8, kSword)
                          .U8(10, 37)
                          .U16(12, kRing)
                          .U8(14, 37)
                          .U16(16, kPotion)
                          .U8(18, 7)),
              1);
    // The gold is at byte 4 and the items follow from byte 8 at four bytes each, so three items
    // make 8 + 3 * 4 = 20 bytes.
    EXPECT_EQ(trade().partner_gold, 950u);
    // The byte after each id is read by the kind of item: durability 37 for the sword and count 7
    // for the potion, while the ring ignores its 37 and gets 100. The two empty entries check that
    // slots without an offer stay empty.
    const InventorySlot expected[] = {
        {Item(kSword), 1, 37}, {Item(kRing), 1, 100}, {Item(kPotion), 7, 0}, {}, {}};
    for (u32 i = 0; i < TOTAL_TRADE_SLOTS; ++i) {
        EXPECT_EQ(trade().partner_offer[i].item, expected[i].item) << i;
        EXPECT_EQ(trade().partner_offer[i].count, expected[i].count) << i;
        EXPECT_EQ(trade().partner_offer[i].durability, expected[i].durability) << i;
    }
    // A new offer replaces the former one instead of merging with it, so eight bytes without items
    // also clear the sword from slot 0.
    EXPECT_EQ(Deliver(Record(8, 67).U32(4, 3)), 1);  // the gold alone
    EXPECT_EQ(trade().partner_gold, 3u);
    EXPECT_TRUE(trade().partner_offer[0].IsEmpty());
}

TEST_F(ItemPacketsTest, AHiddenTradeWindowTakesNeitherOffersNorCommands) {
    // An offer and a confirm command arrive although no trade was opened. Both are passed over,
    // and Deliver still gives 1.
    EXPECT_EQ(Deliver(Record(12, 67).U32(4, 950).U16(8, kSword).U8(10, 1) + Record(4, 68).U8(2, 1)), 1);
    EXPECT_EQ(trade().partner_gold, 0u);
    EXPECT_EQ(trade().partner_offer[0].item, nullptr);
    EXPECT_EQ(trade().trade_state, TradeStates::Editing);
    EXPECT_FALSE(gui_->menu_error->Visible());
}

// The state is the one expected after the command, starting from OfferSent. A case sets at most
// one of error_string and error_text, and with neither no error window may appear.
struct TradeCommandCase {
    const char* name;
    uint8_t command;
    TradeStates state;
    lumora::i32 error_string;    // the warning's menu string, 0 for none
    const char16_t* error_text;  // or its text
};

class TradeCommand : public ItemPacketsTest, public testing::WithParamInterface<TradeCommandCase> {};

TEST_P(TradeCommand, MovesTheTradeAndWarns) {
    // The trade has to be opened first, because a hidden trade window takes no commands. The name
    // given here returns in the warnings.
    ASSERT_EQ(Deliver(Record(12, 66).Bytes(2, "Bo")), 1);
    // This start differs from Ended, Confirm and Editing, so every change of state is visible, and
    // command 5 can show that it leaves the state alone.
    trade().trade_state = TradeStates::OfferSent;
    gui_->root_form->ShowForm(gui_->menu_container_crack);  // the waiting window over the trade
    EXPECT_EQ(Deliver(Record(4, 68).U8(2, GetParam().command)), 1);
    EXPECT_EQ(trade().trade_state, GetParam().state);
    EXPECT_TRUE(trade().Visible());
    // Command 0 closes the waiting window; commands 1 to 5 leave it open, even those that bring a
    // warning.
    EXPECT_EQ(gui_->menu_container_crack->Visible(), GetParam().command != 0);
    EXPECT_EQ(gui_->menu_error->Visible(), GetParam().error_string != 0 || GetParam().error_text);
    if (GetParam().error_string) {
        EXPECT_EQ(gui_->menu_error->string_id, GetParam().error_string);
    }
    if (GetParam().error_text) {
        EXPECT_EQ(U16(gui_->menu_error->text_box.text), GetParam().error_text);
    }
    if (gui_->menu_error->Visible()) {
        EXPECT_EQ(gui_->menu_error->severity, static_cast<lumora::i32>(MessageSeverity::Warning));
    }
    EXPECT_FALSE(system_.IsQuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Commands, TradeCommand,
                         testing::Values(TradeCommandCase{"ended", 0, TradeStates::Ended, 0, nullptr},
                                         TradeCommandCase{"confirm", 1, TradeStates::Confirm, 0, nullptr},
                                         TradeCommandCase{"no_room", 2, TradeStates::Editing, 53, nullptr},
                                         TradeCommandCase{"partner_no_room", 3, TradeStates::Editing, 0,
                                                          u"Bo has no room in the bag for the trade."},
                                         TradeCommandCase{"partner_cannot", 4, TradeStates::Editing, 0,
                                                          u"Bo cannot complete the trade."},
                                         TradeCommandCase{"beyond_the_table", 5, TradeStates::OfferSent, 0,
                                                          nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PartnerNameCase {
    const char* name;
    std::string field;  // the name bytes of SVP_OPEN_TRADE
    const char16_t* warning;
};

class TradePartnerName : public ItemPacketsTest, public testing::WithParamInterface<PartnerNameCase> {};

// Whatever the name decodes to, the warning names it as its one parameter: control units and zeros are
// dropped, and an empty name fills the placeholder with nothing.
TEST_P(TradePartnerName, FillsTheWarningAsItsOneParameter) {
    ASSERT_EQ(Deliver(Record(12, 66).Bytes(2, GetParam().field)), 1);
    // Command 4 is used because its warning contains the partner's name.
    EXPECT_EQ(Deliver(Record(4, 68).U8(2, 4)), 1);
    EXPECT_FALSE(system_.IsQuitRequested());
    EXPECT_TRUE(gui_->menu_error->Visible());
    EXPECT_EQ(U16(gui_->menu_error->text_box.text), GetParam().warning);
    // Looks at the stored name as well as the warning's text. The bound is 0x20, so 0x7F is no
    // control unit here and stays, as the control_units case expects.
    for (const char16_t unit : U16(trade().partner_name))
        EXPECT_GE(unit, 0x20);
}

// An overlong zero vanishes, so the bytes A, C0, 80, b become "Ab", and a character cut off at the
// end is left out. The letter b stands in a literal of its own because the hex escape before it
// would otherwise take it as another digit.
INSTANTIATE_TEST_SUITE_P(
    Names, TradePartnerName,
    testing::Values(
        PartnerNameCase{"empty", "", u" cannot complete the trade."},
        PartnerNameCase{"cut_lead_byte_alone", "\xC3", u" cannot complete the trade."},
        PartnerNameCase{"two_byte_overlong_zero",
                        "A\xC0\x80"
                        "b",
                        u"Ab cannot complete the trade."},
        PartnerNameCase{"three_byte_overlong_zero", "\xE0\x80\x80", u" cannot complete the trade."},
        PartnerNameCase{"control_units", "a\x01\x1F\tb\x7F", u"ab\x7F cannot complete the trade."},
        PartnerNameCase{"cut_last_character", "Bo\xD0", u"Bo cannot complete the trade."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemPacketsTest, TheRepairWindowOpensOverTheGameAlone) {
    // Opens the shop directly, so that the repair packet has a window to close.
    gui_->ShowShop(1, 1, 0);
    // The record is a bare header of two bytes, the size and the type.
    EXPECT_EQ(Deliver(Record(2, 65)), 1);
    EXPECT_TRUE(gui_->menu_repair->Visible());
    EXPECT_FALSE(shop().Visible());
    EXPECT_TRUE(gui_->menu_game->Visible());
}

// Packets refused by the session or failing the handler's assertion, written from the record tables.
struct ItemRefusalCase {
    const char* name;
    const char* hex;
    const char* assertion;  // the failed assertion; null when the packet is refused with an error line
    // Takes the hero out of the session before the packet arrives, for the handlers that assert
    // local_player.
    bool without_hero = false;
};

class ItemPacketRefusal : public ItemPacketsTest, public testing::WithParamInterface<ItemRefusalCase> {};

TEST_P(ItemPacketRefusal, ChangesNothing) {
    // The open trade is part of the state that must survive. With a hidden window even a
    // well-formed offer would leave no trace, and the check below would prove nothing.
    ASSERT_EQ(Deliver(Record(12, 66).Bytes(2, "Bo")), 1);
    if (GetParam().without_hero) {
        // Both ways to the hero go, the session's pointer and the entry in the actor map. The
        // object itself has to stay alive, since hero_ is read further down.
        play().local_player = nullptr;
        play().RemoveActor(kItemsHeroId, true);
    }
    const lumora::i32 result = Deliver(HexBytes(GetParam().hex));
    // The two outcomes differ for the session: a failed assertion gives 0 and requests the quit,
    // while a refused packet gives 1, logs its error line last and lets the session go on.
    if (GetParam().assertion) {
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(Asserted(GetParam().assertion)) << GetParam().assertion;
        EXPECT_TRUE(system_.IsQuitRequested());
    } else {
        EXPECT_EQ(result, 1);
        const std::vector<std::string> lines = Logged();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind("ERROR: ", 0), 0u) << lines.back();
        EXPECT_NE(lines.back().find(" refused: "), std::string::npos) << lines.back();
        EXPECT_FALSE(system_.IsQuitRequested());
    }
    const InventorySlot& slot = hero_->inventory.slots[kBagSlot];
    EXPECT_EQ(slot.item, Item(kSword));
    EXPECT_EQ(slot.durability, 80);
    EXPECT_EQ(hero_->gold, 0u);
    EXPECT_TRUE(shop().shop_goods.empty());
    EXPECT_FALSE(shop().Visible());
    EXPECT_TRUE(loot().pooled_items.empty());
    EXPECT_TRUE(trade().Visible());
    EXPECT_EQ(trade().partner_gold, 0u);
    EXPECT_EQ(trade().partner_offer[0].item, nullptr);
    // No window may be told, so a packet has to fail before its handler writes or refreshes.
    EXPECT_TRUE(views_.calls.empty());
    // Once out of the map the hero is left to the test, and the delete must come after the last
    // read through hero_.
    if (GetParam().without_hero)
        delete hero_;  // out of the actor map, as a dead hero
}

// Each string starts with its size and type, and the size agrees with the real length, so the
// fault lies in the content or in the size expected for the type. A count of 3 in an 8-byte shop
// packet fails because (8 - 4) / 2 leaves room for 2 ids. A 10-byte trade offer fails its size
// check, as 8 + 4 * n cannot give 10, while six items make a regular 32 bytes and are refused by
// another check.
INSTANTIATE_TEST_SUITE_P(
    Packets, ItemPacketRefusal,
    testing::Values(
        ItemRefusalCase{"bag_update_size", "091928000100145000", "packet_in->size == sizeof(SVP_MY_BAG_UPDATE)"},
        ItemRefusalCase{"bag_update_without_hero", "0819280001001450", "local_player", true},
        ItemRefusalCase{"bag_update_slot_beyond_the_bag", "0819280001003650",
                    "local_player->inventory.IsValidSlot(packet->slot_id)"},
        ItemRefusalCase{"bag_update_unknown_item", "0819e70301001450", "item"},
        ItemRefusalCase{"cash_without_hero", "0c2100000100000002000000", "local_player", true},
        ItemRefusalCase{"cash_size", "0b21000001000000020000", "packet_in->size == sizeof(SVP_CASH_UPDATE)"},
        ItemRefusalCase{"durability_without_hero", "042a1410", "local_player", true},
        ItemRefusalCase{"durability_slot_beyond_the_bag", "042a3610", nullptr},
        ItemRefusalCase{"durability_slot_255", "042aff10", nullptr},
        ItemRefusalCase{"shop_items_count_0", "04390000", "packet->count > 0"},
        ItemRefusalCase{"shop_items_count_past_the_packet", "0839030001000200", nullptr},
        ItemRefusalCase{"shop_items_count_past_a_bare_header", "0439ffff", nullptr},
        ItemRefusalCase{"shop_items_unknown_item", "06390100e703", "item"},
        ItemRefusalCase{"container_count_0", "042f0000", "packet->count > 0"},
        ItemRefusalCase{"container_count_past_the_packet", "082f02005000010a", nullptr},
        ItemRefusalCase{"container_unknown_item", "082f0100e703010a", "item"},
        ItemRefusalCase{"shop_enter_size",
                    "0f200000"
                    "0000803f"
                    "0000803f"
                    "000000",
                    "packet_in->size == sizeof(SVP_SHOP_ENTER)"},
        ItemRefusalCase{"shop_enter_buy_nan",
                    "10200000"
                    "0000c07f"
                    "0000803f"
                    "00000000",
                    nullptr},
        ItemRefusalCase{"shop_enter_buy_infinite",
                    "10200000"
                    "0000807f"
                    "0000803f"
                    "00000000",
                    nullptr},
        ItemRefusalCase{"shop_enter_sell_negative",
                    "10200000"
                    "0000803f"
                    "000080bf"
                    "00000000",
                    nullptr},
        ItemRefusalCase{"trade_offer_size_6", "064300000100", "packet->CheckSize()"},
        ItemRefusalCase{"trade_offer_size_10",
                    "0a43000001000000"
                    "0100",
                    "packet->CheckSize()"},
        ItemRefusalCase{"trade_offer_six_elements",
                    "2043000001000000"
                    "010025000100250001002500"
                    "010025000100250001002500",
                    nullptr},
        ItemRefusalCase{"trade_command_size", "0544010000", "packet_in->size == sizeof(SVP_TRADE_COMMAND)"},
        ItemRefusalCase{"open_trade_size", "0b42426f00000000000000", "packet_in->size == sizeof(SVP_OPEN_TRADE)"},
        ItemRefusalCase{"open_repair_size", "034100", "packet_in->size == sizeof(SVP_OPEN_REPAIR)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
