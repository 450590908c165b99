// The trade window and its item window over a test world: a fresh trade, the gold field's rules, filling
// the offer from the pool (stacks through the count window, single items by their bag slot), the offer's
// bytes, the partner's side, the states with their soft key and tints, the server's commands over the open
// item windows, the accept, and the hero's gold falling below the amount typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/GameGui/ItemSlot.h"
#include "sources/GameGui/MenuContainerCrack.h"
#include "sources/GameGui/MenuCountSelect.h"
#include "sources/GameGui/MenuItemInfo.h"
#include "sources/GameGui/MenuTrade.h"
#include "sources/GameGui/MenuTradeItems.h"
#include "sources/Network/ClientPackets.h"
#include "tests/sources/GameGui/radial_world_fixture.h"

namespace game_test {
namespace {

using lumora::i16;
using lumora::u16;
using lumora::u32;
using lumora::u8;

// The ids reach the wire low byte first, so the packets below carry 0x50, 0x01 for the potion. The
// three kinds differ in what the second field of an offer entry means: units, durability or bag
// slot.
constexpr u16 kPotion = 0x0150;  // stacks by 20
constexpr u16 kSword = 0x0151;   // wears
constexpr u16 kRing = 0x0152;    // neither stacks nor wears
constexpr u32 kHeroGold = 300;
// Tints of a whole row of slot borders: kStanding marks the row of the side whose offer stands,
// kEnded the partner's row once the trade is over.
const lumora::ColorShift kNone{0, 0, 0};
const lumora::ColorShift kStanding{-30, 30, -30};
const lumora::ColorShift kEnded{30, -30, -30};

// Takes ints so that values above 127 can be listed without a narrowing error; the cast keeps the
// low eight bits of each. The string may hold zero bytes, so it is compared as a whole and never
// as a C string.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes)
        out.push_back(static_cast<char>(b));
    return out;
}

class TradeWindowTest : public RadialWorldTest {
protected:
    // The base comes first because it provides the gui, the graphics and the local hero used here.
    // The pictures, the gold and the bag must be ready before ShowTrade at the end, since the
    // tests expect the window to open with this state.
    void SetUp() override {
        RadialWorldTest::SetUp();
        graphics_->pictures[GPI_FR_SLOT] = MakePicture(32, 32, kTestGray);
        // As large as the game's window picture, so that both rows lie inside the window.
        graphics_->pictures[GPI_MNU_TRADE] = MakePicture(176, 160, kTestGray);
        gui_->menu_trade->window_frame.SetPicture(graphics_->pictures[GPI_MNU_TRADE]);
        local_->inventory.SetSize(kFirstBagSlot + 20);
        local_->gold = kHeroGold;
        potion_ = AddItem(kPotion, 11);
        sword_ = AddItem(kSword, 0);
        ring_ = AddItem(kRing, 10);
        PutInBag(kFirstBagSlot, potion_, 12);
        PutInBag(kFirstBagSlot + 1, sword_, 1);
        // A value other than 0 and 100, so that a test can tell a copied durability from a default
        // one.
        local_->inventory.slots[kFirstBagSlot + 1].durability = 64;
        // The second potion stack lies behind the sword, so the pool has to gather stacks that are
        // not neighbours: 12 + 8 = 20.
        PutInBag(kFirstBagSlot + 2, potion_, 8);
        PutInBag(kFirstBagSlot + 3, ring_, 1);
        gui_->ShowTrade(u"Bram");
    }

    MenuTrade& trade() { return *gui_->menu_trade; }
    MenuTradeItems& items() { return *gui_->menu_trade_items; }
    std::u16string Text(const lumora::WString& text) { return std::u16string(text.c_str()); }
    // Opens the item window for the trade slot with a tap (slots click on the first tap).
    void OpenSlot(u32 k) { Tap(trade().my_slots[k]); }
    // Goes through the gui with pen down and pen up at the widget's middle, so the widget must be
    // laid out on the screen and not covered by another window. For a widget at x 40 and 32 wide
    // the pen lands on 56.
    void Tap(const Widget& widget) {
        const auto x = static_cast<i16>(widget.screen_x + widget.width / 2);
        const auto y = static_cast<i16>(widget.screen_y + widget.height / 2);
        lumora::InputEvent down = Event(lumora::PenDown, x, y);
        gui_->HandleEvent(down);
        lumora::InputEvent up = Event(lumora::PenUp, x, y);
        gui_->HandleEvent(up);
    }
    // One frame followed by the deletion of the queued widgets. Pointers and references to slots
    // of a closed item window must not be used after it.
    void Step() {
        gui_->Update();
        Widget::DeleteQueued();
    }
    // Chooses pooled entry k of the open item window, and the count when the count window asks.
    void Choose(u32 k, int count = -1) {
        // A count of -1 stops after the click and leaves a count window open for the caller; 0 is
        // a real count and is confirmed like any other. A failed ASSERT leaves only this helper,
        // not the test that called it.
        ASSERT_TRUE(items().Visible());
        items().OnCommand(static_cast<u16>(MenuTradeItems::kFirstPooledId + k), GuiCommands::Click);
        if (count < 0)
            return;
        ASSERT_TRUE(gui_->menu_count_select->Visible());
        gui_->menu_count_select->sel_count.SetValue(static_cast<u16>(count));
        Press(lumora::RightSoft);
    }
    // For a stack the value is the number of units left to offer, for a single item its bag slot,
    // so one list shows both what is pooled and in which order.
    std::vector<u16> PooledCounts() {
        std::vector<u16> counts;
        for (const InventorySlot& entry : items().pooled_items)
            counts.push_back(entry.count);
        return counts;
    }
    // Calls the packet handler directly, without the network. Byte 0 is the packet's length and
    // byte 1 picks the handler, so the list needs at least these two and its length has to match
    // byte 0. The handler must return 1.
    void Deliver(std::initializer_list<int> bytes) {
        std::vector<u8> packet(bytes.begin(), bytes.end());
        EXPECT_EQ((play_.*play_.packet_handlers[packet[1]])(packet.data()), 1);
    }
    // Sends an answer with the marker 0x55 and reads eight bytes. Had anything been sent before it
    // and not yet been read, those bytes would arrive first and the comparison would fail. This
    // avoids waiting for data that should never come.
    void ExpectNothingSent() {
        SendDialogAnswer(play_.net_client, 0x55);
        EXPECT_EQ(Received(8), Bytes({8, 22, 0, 0, 0x55, 0, 0, 0}));
    }
    void ExpectTints(const lumora::ColorShift& mine, const lumora::ColorShift& partner) {
        for (u32 k = 0; k < TOTAL_TRADE_SLOTS; ++k) {
            EXPECT_EQ(trade().my_slots[k].slot_border.tint, mine) << k;
            EXPECT_EQ(trade().partner_slots[k].slot_border.tint, partner) << k;
        }
    }

    // Filled by SetUp for each test. The tests compare these addresses with the items in offers
    // and pool entries, so the offers have to point to the same item data.
    const ItemData* potion_ = nullptr;
    const ItemData* sword_ = nullptr;
    const ItemData* ring_ = nullptr;
};

TEST_F(TradeWindowTest, AFreshTradeShowsEmptyRowsTheWholeGoldAndItsKeys) {
    ASSERT_TRUE(trade().Visible());
    EXPECT_EQ(trade().trade_state, TradeStates::Editing);
    // Both rows have to start without pictures, since the window is reused and could still show an
    // earlier trade.
    for (u32 k = 0; k < TOTAL_TRADE_SLOTS; ++k) {
        EXPECT_EQ(trade().my_slots[k].Picture(), nullptr) << k;
        EXPECT_EQ(trade().partner_slots[k].Picture(), nullptr) << k;
    }
    EXPECT_EQ(Text(trade().tb_gold_given.text), u"0");
    EXPECT_EQ(Text(trade().lb_gold_left.text), u"300");
    EXPECT_EQ(Text(trade().lb_partner_gold.text), u"0");
    EXPECT_EQ(Text(trade().lb_partner_name.text), u"Bram");
    EXPECT_TRUE(trade().left_soft_key.Visible());
    EXPECT_TRUE(trade().right_soft_key.Visible());
    EXPECT_EQ(trade().right_soft_key.icon, graphics_->pictures[GPI_ICON_OK]);
    EXPECT_TRUE(trade().keyboard_key.Visible());
    ExpectTints(kNone, kNone);
    EXPECT_TRUE(trade().my_slots[0].IsFocused());
    EXPECT_FALSE(LoggedError());
}

TEST_F(TradeWindowTest, TheGoldFieldRefusesMoreThanTheHeroHasAndEmptiesItsZeroWhileFocused) {
    trade().tb_gold_given.SetText(u"120");
    EXPECT_EQ(trade().gold_given, 120u);
    EXPECT_EQ(Text(trade().lb_gold_left.text), u"180");
    // 301 is the first amount above the 300 the hero has. The whole input is refused, not cut to
    // 300: text, amount and gold left all stay at 120 and 180.
    trade().tb_gold_given.SetText(u"301");
    EXPECT_EQ(Text(trade().tb_gold_given.text), u"120");
    EXPECT_EQ(trade().gold_given, 120u);
    EXPECT_EQ(Text(trade().lb_gold_left.text), u"180");
    // Puts a 0 into the field so that the focus change below has something to empty.
    trade().tb_gold_given.SetText(u"0");

    // Down from the slots reaches the field, which empties its 0; Up leaves it empty and it reads 0.
    Press(lumora::Down);
    EXPECT_TRUE(trade().tb_gold_given.IsFocused());
    EXPECT_EQ(Text(trade().tb_gold_given.text), u"");
    Press(lumora::Up);
    EXPECT_TRUE(trade().my_slots[0].IsFocused());
    EXPECT_EQ(Text(trade().tb_gold_given.text), u"0");
    EXPECT_EQ(trade().gold_given, 0u);
    EXPECT_FALSE(LoggedError());
}

// The moves build on each other, starting from the focus on the first own slot. The rows do not
// wrap at their ends, Up and Down keep the column, and Up from the gold field returns to the slot
// the focus came from, here slot 4.
TEST_F(TradeWindowTest, TheKeysMoveWithinARowAndBetweenTheRowsAndTheField) {
    struct Move {
        lumora::i32 key;
        const Widget* focused;
    };
    MenuTrade& t = trade();
    const Move steps[] = {
        {lumora::Left, &t.my_slots[0]},      {lumora::Right, &t.my_slots[1]},
        {lumora::Up, &t.partner_slots[1]},   {lumora::Up, &t.partner_slots[1]},
        {lumora::Left, &t.partner_slots[0]}, {lumora::Left, &t.partner_slots[0]},
        {lumora::Down, &t.my_slots[0]},      {lumora::Right, &t.my_slots[1]},
        {lumora::Right, &t.my_slots[2]},     {lumora::Right, &t.my_slots[3]},
        {lumora::Right, &t.my_slots[4]},     {lumora::Right, &t.my_slots[4]},
        {lumora::Up, &t.partner_slots[4]},   {lumora::Right, &t.partner_slots[4]},
        {lumora::Down, &t.my_slots[4]},      {lumora::Down, &t.tb_gold_given},
        {lumora::Left, &t.tb_gold_given},    {lumora::Down, &t.tb_gold_given},
        {lumora::Up, &t.my_slots[4]},
    };
    for (const Move& step : steps) {
        Press(step.key);
        // The address difference gives the index of the failing step; it works because step is a
        // reference into the array and not a copy.
        EXPECT_TRUE(step.focused->IsFocused()) << &step - steps;
    }
    EXPECT_FALSE(LoggedError());
}

TEST_F(TradeWindowTest, AStackOfTwentyGoesAcrossTwoSlotsAndASingleItemByItsBagSlot) {
    OpenSlot(0);
    ASSERT_TRUE(items().Visible());
    // The two potion stacks pool as one entry of 20; the sword and the ring by their bag slots.
    ASSERT_EQ(items().pooled_items.size(), 3u);
    EXPECT_EQ(items().pooled_items[0].item, potion_);
    EXPECT_EQ(PooledCounts(), (std::vector<u16>{20, kFirstBagSlot + 1, kFirstBagSlot + 3}));
    EXPECT_EQ(items().pooled_items[1].durability, 64);
    // The trade slot is still empty, so the first place in the window goes to a pooled entry and
    // not to the trade slot's own content.
    EXPECT_EQ(items().slots[0]->id, MenuTradeItems::kFirstPooledId);
    // 15 is more than either bag stack holds (12 and 8), so the offer has to draw on the pooled
    // total.
    Choose(0, 15);
    EXPECT_FALSE(items().Visible());
    EXPECT_FALSE(gui_->menu_count_select->Visible());
    EXPECT_EQ(trade().my_offer[0].count, 15);
    EXPECT_EQ(Text(trade().my_slots[0].number_label.text), u"15");
    Step();

    OpenSlot(1);
    // The units already lying in trade slot 0 are taken off the pool: 20 - 15 = 5.
    EXPECT_EQ(PooledCounts(), (std::vector<u16>{5, kFirstBagSlot + 1, kFirstBagSlot + 3}));
    // Called without a count, so the count window stays open and its range can be checked: from 0
    // up to the 5 units left.
    Choose(0);
    ASSERT_TRUE(gui_->menu_count_select->Visible());
    EXPECT_EQ(gui_->menu_count_select->sel_count.max_value, 5);
    EXPECT_EQ(gui_->menu_count_select->sel_count.value, 0);
    gui_->menu_count_select->sel_count.SetValue(5);
    Press(lumora::RightSoft);
    Step();

    // The pool has no potions left; the sword goes by its bag slot and leaves the pool.
    OpenSlot(2);
    // 15 + 5 uses up all 20 potions, so their entry is gone and the sword moves up to index 0,
    // which the next Choose relies on.
    EXPECT_EQ(PooledCounts(), (std::vector<u16>{kFirstBagSlot + 1, kFirstBagSlot + 3}));
    Choose(0);
    EXPECT_FALSE(items().Visible());
    EXPECT_EQ(trade().my_offer[2].item, sword_);
    EXPECT_EQ(trade().my_offer[2].count, kFirstBagSlot + 1);
    EXPECT_EQ(trade().my_offer[2].durability, 64);
    Step();
    OpenSlot(3);
    EXPECT_EQ(PooledCounts(), (std::vector<u16>{kFirstBagSlot + 3}));
    Step();
    EXPECT_FALSE(LoggedError());
}

TEST_F(TradeWindowTest, TheFirstSlotShowsTheEntryInTheTradeSlotAndEmptiesIt) {
    OpenSlot(0);
    // Index 2 is the ring, behind the potions and the sword, as nothing has been offered yet. It
    // needs no count, so the item window closes at once.
    Choose(2);
    OpenSlot(0);
    ASSERT_EQ(items().slots[0]->id, MenuTradeItems::kTargetSlotId);
    EXPECT_EQ(items().slots[0]->slot_border.flash_period, 7u);
    // A click on the target slot takes the item back: the offer entry loses its item, the trade
    // slot loses its picture, and the window closes as after a choice.
    items().OnCommand(MenuTradeItems::kTargetSlotId, GuiCommands::Click);
    EXPECT_FALSE(items().Visible());
    EXPECT_EQ(trade().my_offer[0].item, nullptr);
    EXPECT_EQ(trade().my_slots[0].Picture(), nullptr);
    Step();
    EXPECT_FALSE(LoggedError());
}

TEST_F(TradeWindowTest, TwoFilledSlotsOfFiveSendSixteenBytes) {
    OpenSlot(1);
    Choose(0, 7);
    Step();
    // Slots 1 and 3 are filled and 0, 2 and 4 left empty, which shows that the packet lists filled
    // slots without gaps.
    OpenSlot(3);
    Choose(2);  // the ring in bag slot 17
    Step();
    trade().tb_gold_given.SetText(u"258");
    Press(lumora::RightSoft);
    // Eight bytes of head and gold plus four for each filled slot: 8 + 2 * 4 = 16. The gold is low
    // byte first, 2 + 1 * 256 = 258. Then follow potion 0x0150 with 7 units and ring 0x0152 with
    // bag slot 17.
    EXPECT_EQ(Received(16), Bytes({16, 33, 0, 0, 2, 1, 0, 0, 0x50, 0x01, 7, 0, 0x52, 0x01, 17, 0}));
    EXPECT_EQ(trade().trade_state, TradeStates::OfferSent);
    EXPECT_FALSE(trade().right_soft_key.Visible());
    EXPECT_FALSE(trade().tb_gold_given.Enabled());
    ExpectNothingSent();
    EXPECT_FALSE(LoggedError());
}

TEST_F(TradeWindowTest, ACountOfZeroLeavesTheSlotEmptyAndUnsent) {
    OpenSlot(0);
    Choose(0, 0);
    // The entry keeps its item with a count of 0, so a set item alone does not mean that the slot
    // is filled; code that shows or sends the offer has to look at the count too.
    EXPECT_EQ(trade().my_offer[0].item, potion_);
    EXPECT_EQ(trade().my_offer[0].count, 0);
    EXPECT_EQ(trade().my_slots[0].Picture(), nullptr);
    Step();
    Press(lumora::RightSoft);
    // Only the head and a gold of 0 are left, 8 + 0 * 4 bytes, so an empty offer can still be
    // sent.
    EXPECT_EQ(Received(8), Bytes({8, 33, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(LoggedError());
}

// The bag lost units after they were offered: the pool drops the stack instead of wrapping its count.
TEST_F(TradeWindowTest, AnOfferAboveWhatTheBagHoldsLeavesNothingOfThatStackInThePool) {
    OpenSlot(0);
    Choose(0, 15);
    Step();
    const u8 update[8] = {8, 25, 0x50, 0x01, 3, 0, kFirstBagSlot + 2, 0};
    EXPECT_EQ(play_.OnMyBagUpdate(update), 1);
    // With the first stack emptied and the second one updated, the bag holds fewer potions than
    // the 15 already offered.
    PutInBag(kFirstBagSlot, potion_, 0);
    OpenSlot(1);
    EXPECT_EQ(PooledCounts(), (std::vector<u16>{kFirstBagSlot + 1, kFirstBagSlot + 3}));
    Step();
    EXPECT_FALSE(LoggedError());
}

TEST_F(TradeWindowTest, ThePartnersOfferShowsCountsAndDurabilities) {
    // Gold is 0xB6 + 0x03 * 256 = 182 + 768 = 950. Three entries of four bytes follow and fill the
    // partner's slots from 0 on; the last field is read by the kind of item.
    Deliver({20, 67, 0, 0, 0xB6, 0x03, 0, 0, 0x50, 0x01, 7, 0, 0x51, 0x01, 55, 0, 0x52, 0x01, 37, 0});
    EXPECT_EQ(Text(trade().lb_partner_gold.text), u"950");
    EXPECT_EQ(Text(trade().partner_slots[0].number_label.text), u"7");
    EXPECT_EQ(trade().partner_offer[1].durability, 55);
    // The ring does not wear, so the 37 sent with it is not taken as its durability, which reads
    // as full.
    EXPECT_EQ(trade().partner_offer[2].durability, 100);
    EXPECT_NE(trade().partner_slots[1].Picture(), nullptr);
    EXPECT_EQ(trade().partner_slots[3].Picture(), nullptr);
    // A tap on an offered partner slot shows it; on an empty one nothing.
    Tap(trade().partner_slots[3]);
    EXPECT_FALSE(gui_->menu_item_info->Visible());
    Tap(trade().partner_slots[1]);
    EXPECT_TRUE(gui_->menu_item_info->Visible());
    EXPECT_FALSE(LoggedError());
}

// One state with the look expected in it. The icon is compared only when right_key is true, so its
// value does not matter in the rows without that key.
struct StateCase {
    const char* name;
    TradeStates state;
    bool right_key;
    GuiPictureId icon;
    bool field_enabled;
    lumora::ColorShift mine;
    lumora::ColorShift partner;
};

class TradeStatesTest : public TradeWindowTest, public testing::WithParamInterface<StateCase> {};

// Each server command from each state: the soft key, the field and the tints of the state reached.
TEST_P(TradeStatesTest, EveryCommandInEveryState) {
    const StateCase& from = GetParam();
    struct Command {
        int code;
        TradeStates state;
    };
    // The state reached depends on the command alone: 0 ends, 1 asks for confirmation, 2 to 4
    // return to editing, also from Ended. With the four starting states this makes 20 transitions.
    for (const Command command :
         {Command{0, TradeStates::Ended}, Command{1, TradeStates::Confirm}, Command{2, TradeStates::Editing},
          Command{3, TradeStates::Editing}, Command{4, TradeStates::Editing}}) {
        // Every pass starts from a fresh trade in Editing, so the result of the previous command
        // cannot leak into this one.
        gui_->ShowTrade(u"Bram");
        switch (from.state) {
            case TradeStates::OfferSent:
                Press(lumora::RightSoft);
                // Takes the eight bytes of the empty offer off the connection, so that they are
                // not left for a later read.
                Received(8);
                break;
            case TradeStates::Confirm:
                trade().EnterConfirmState();
                break;
            case TradeStates::Ended:
                trade().CloseTrade();
                break;
            default:
                break;
        }
        ASSERT_EQ(trade().trade_state, from.state);
        Deliver({4, 68, static_cast<u8>(command.code), 0});
        // Closes whatever window the command put over the trade; otherwise it could take the key
        // press of the next pass.
        gui_->CloseAllExcept(&trade());
        EXPECT_EQ(trade().trade_state, command.state) << command.code;
    }
    // The state's own look, reached from a fresh trade.
    gui_->ShowTrade(u"Bram");
    if (from.state == TradeStates::OfferSent) {
        Press(lumora::RightSoft);
        Received(8);
    } else if (from.state == TradeStates::Confirm) {
        trade().EnterConfirmState();
    } else if (from.state == TradeStates::Ended) {
        trade().CloseTrade();
    }
    EXPECT_EQ(trade().right_soft_key.Visible(), from.right_key);
    if (from.right_key) {
        EXPECT_EQ(trade().right_soft_key.icon, graphics_->pictures[from.icon]);
    }
    EXPECT_EQ(trade().tb_gold_given.Enabled(), from.field_enabled);
    ExpectTints(from.mine, from.partner);
    EXPECT_TRUE(trade().left_soft_key.Visible());
    EXPECT_FALSE(LoggedError());
}

// In Confirm the key has the deal icon while the gold field stays enabled, unlike in OfferSent,
// where key and field are both off. The names become part of the test names, so they may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    States, TradeStatesTest,
    testing::Values(StateCase{"editing", TradeStates::Editing, true, GPI_ICON_OK, true, kNone, kNone},
                    StateCase{"offer_sent", TradeStates::OfferSent, false, GPI_ICON_OK, false, kStanding,
                              kNone},
                    StateCase{"confirm", TradeStates::Confirm, true, GPI_ICON_DEAL, true, kNone, kStanding},
                    StateCase{"ended", TradeStates::Ended, false, GPI_ICON_OK, false, kNone, kEnded}),
    [](const testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

TEST_F(TradeWindowTest, TheEndOfTheTradeClosesTheCountAndItemWindowsOverIt) {
    OpenSlot(0);
    // Without a count the count window stays open over the item window, so the command arrives
    // with both of them over the trade.
    Choose(0);
    ASSERT_TRUE(gui_->menu_count_select->Visible());
    Deliver({4, 68, 0, 0});
    EXPECT_FALSE(gui_->menu_count_select->Visible());
    EXPECT_FALSE(items().Visible());
    EXPECT_TRUE(trade().Visible());
    EXPECT_EQ(trade().trade_state, TradeStates::Ended);
    EXPECT_FALSE(trade().right_soft_key.Visible());
    ExpectTints(kNone, kEnded);
    Step();
    // A tap on the player's slot now only informs.
    Tap(trade().my_slots[0]);
    EXPECT_FALSE(items().Visible());
    EXPECT_FALSE(LoggedError());
}

TEST_F(TradeWindowTest, TheServersCloseTakesTheTradeAndItsWindowsAway) {
    OpenSlot(0);
    Choose(0);
    ASSERT_TRUE(gui_->menu_count_select->Visible());
    // This is packet 5 and not trade command 68 with code 0: it hides the trade window too, where
    // the command leaves it open in the Ended state.
    Deliver({4, 5, 1, 0});
    EXPECT_FALSE(gui_->menu_count_select->Visible());
    EXPECT_FALSE(items().Visible());
    EXPECT_FALSE(trade().Visible());
    Step();
    EXPECT_FALSE(LoggedError());
}

TEST_F(TradeWindowTest, AcceptingAnswersOneAndShowsTheWaitingWindowOverTheTrade) {
    trade().EnterConfirmState();
    Press(lumora::RightSoft);
    // In Confirm the right key sends an answer (packet 22 with 1), where in Editing the same key
    // sends the offer (packet 33). The state stays Confirm until the server speaks.
    EXPECT_EQ(Received(8), Bytes({8, 22, 0, 0, 1, 0, 0, 0}));
    EXPECT_TRUE(gui_->menu_container_crack->Visible());
    EXPECT_TRUE(trade().Visible());
    EXPECT_EQ(trade().trade_state, TradeStates::Confirm);
    // The server's end closes the waiting window; the trade stays until the player closes it (answer 0).
    Deliver({4, 68, 0, 0});
    EXPECT_FALSE(gui_->menu_container_crack->Visible());
    Press(lumora::LeftSoft);
    EXPECT_FALSE(trade().Visible());
    EXPECT_EQ(Received(8), Bytes({8, 22, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(LoggedError());
}

// The hero's gold falls to 100 under 120 typed: an offer being edited gives what is left, a sent one
// stays as sent; the gold left never shows below 0.
TEST_F(TradeWindowTest, ACashUpdateBelowTheTypedGoldInEachState) {
    struct Case {
        TradeStates state;
        u32 gold_given;
        const char16_t* field;
    };
    for (const Case& c : {Case{TradeStates::Editing, 100, u"100"}, Case{TradeStates::OfferSent, 120, u"120"},
                          Case{TradeStates::Confirm, 120, u"120"}, Case{TradeStates::Ended, 120, u"120"}}) {
        // The cash update of the previous pass left 100, and with that the field would refuse the
        // 120 typed below.
        local_->gold = kHeroGold;
        gui_->ShowTrade(u"Bram");
        trade().tb_gold_given.SetText(u"120");
        // Confirm and Ended are reached through a sent offer as well, so in all three states the
        // 120 has already gone out.
        if (c.state != TradeStates::Editing) {
            Press(lumora::RightSoft);
            Received(8);
        }
        if (c.state == TradeStates::Confirm)
            trade().EnterConfirmState();
        if (c.state == TradeStates::Ended)
            trade().CloseTrade();
        // The hero's new gold stands in bytes 4 to 7, low byte first: 100. Number 33 is the offer
        // when the client sends it and the cash update when the server does.
        Deliver({12, 33, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0});
        EXPECT_EQ(trade().gold_given, c.gold_given) << static_cast<int>(c.state);
        EXPECT_EQ(Text(trade().tb_gold_given.text), c.field) << static_cast<int>(c.state);
        // While editing this is 100 - 100; in the other states 100 - 120 would wrap in unsigned
        // arithmetic, so it has to stop at 0.
        EXPECT_EQ(Text(trade().lb_gold_left.text), u"0") << static_cast<int>(c.state);
    }
    // Back to editing, the sent amount comes down to the gold.
    trade().ResetToEditing();
    EXPECT_EQ(trade().gold_given, 100u);
    EXPECT_FALSE(LoggedError());
}

// The chosen slot's own click closes the window, whose hide takes the slots away: they live until the
// click has returned.
TEST_F(TradeWindowTest, ChoosingByTapRunsCleanWhileTheWindowCloses) {
    OpenSlot(0);
    // The trade slot is empty, so slots[0] is the potion entry and slots[1] the sword. The
    // reference is kept across the closing on purpose.
    const BaseSlot& sword = *items().slots[1];
    Tap(sword);
    Tap(sword);
    EXPECT_FALSE(items().Visible());
    // The slot has been taken out of the window but not freed yet; reading it is valid only until
    // Step deletes the queued widgets.
    EXPECT_EQ(sword.Parent(), nullptr);
    EXPECT_EQ(trade().my_offer[0].item, sword_);
    Step();
    EXPECT_FALSE(LoggedError());
}

TEST_F(TradeWindowTest, TheLeftSoftKeyAnswersZeroAndClosesTheItemWindows) {
    OpenSlot(0);
    Choose(0);
    // Takes away the count and item windows, so that the left key reaches the trade window and not
    // the one on top.
    gui_->CloseAllExcept(&trade());
    Press(lumora::LeftSoft);
    EXPECT_FALSE(trade().Visible());
    EXPECT_EQ(Received(8), Bytes({8, 22, 0, 0, 0, 0, 0, 0}));
    Step();
    EXPECT_FALSE(LoggedError());
}

}  // namespace
}  // namespace game_test
