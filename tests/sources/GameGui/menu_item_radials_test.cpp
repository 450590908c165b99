// The bag item and worn item radial menus over a test world: which buttons the item, the hero, the location,
// the bond and the item cooldown allow, the use, the hotkeys, the discard question and its answer (kept with
// the item it names), the weapon-set swap, the arena rating, and the slot index checked against the bag.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sources/GameGui/MenuArenaRate.h"
#include "sources/GameGui/MenuConfirm.h"
#include "sources/GameGui/MenuHotkeys.h"
#include "sources/GameGui/MenuRadial_DollItemOperations.h"
#include "sources/GameGui/MenuRadial_ItemOperations1.h"
#include "sources/Language.h"
#include "sources/Network/NetClient.h"
#include "tests/sources/GameGui/radial_world_fixture.h"
#include "tests/sources/Network/master_packet_bytes.h"

namespace game_test {
namespace {

using lumora::i16;
using lumora::u16;
using lumora::u32;
using lumora::u8;

// Both are inventory indices: the worn slots come first and the bag begins at kFirstBagSlot, so 20
// is in the bag and 2 is worn.
constexpr u32 kBagSlot = 20;
constexpr u32 kWornSlot = 2;
// Appears in the packets below as 0x50, 0x00, low byte first.
constexpr u16 kTestItem = 80;
constexpr u32 kNameId = 302;

std::u16string Number(const IconSlot& slot) {
    return U16(slot.number_label.text);
}

// The fixture for the two item radial menus, one for bag slots and one for worn slots. A test puts
// an item into an inventory slot, opens the menu for it, and then checks the buttons' states or
// presses a key and compares the packet sent. The cooldown and the bag updates go through the
// session, as they would in play.
class ItemRadialsTest : public RadialWorldTest {
protected:
    void SetUp() override {
        RadialWorldTest::SetUp();
        // The equipment cases of the table depend on this rank.
        local_->rank = 3;
        local_->inventory.SetSize(kFirstBagSlot + 40);
    }

    // The test item of that class, named, in the slot.
    ItemData& PutItem(u32 slot, u8 item_class, u16 id = kTestItem) {
        const ItemData* item = AddItem(id, item_class);
        // The record AddItem has just appended. It is returned so that a test can still change its
        // quality or tint before the menu is opened.
        ItemData& record = item_records_.back();
        record.name_id = kNameId;
        PutInBag(slot, item, 1);
        return record;
    }
    MenuRadialItemOperations1& bag_radial() { return *gui_->menu_radial_item_operations1; }
    MenuRadialDollItemOperations& worn_radial() { return *gui_->menu_radial_doll_item_operations; }
    // The button's own enabled state, whatever its menu's.
    static bool OwnEnabled(MenuRadial& radial, i16 id) {
        return (radial.Button(id)->flags & WidgetFlags::Disabled) == 0;
    }
    // The five buttons' own states, left to right, up, down, centre: '1' enabled, '0' disabled.
    static std::string States(MenuRadial& radial) {
        std::string states;
        // Counts through the ids, so the order of the string is the order of the button constants
        // from BTN_LEFT to BTN_CENTER.
        for (i16 id = BTN_LEFT; id <= BTN_CENTER; ++id)
            states += OwnEnabled(radial, id) ? '1' : '0';
        return states;
    }
    // The bag update the server sends for an inventory slot.
    void BagUpdate(u16 item_id, u16 count, u32 slot) {
        const std::string packet =
            master_test::Record(8, 25).U16(2, item_id).U16(4, count).U8(6, static_cast<u8>(slot)).U8(7, 100);
        EXPECT_EQ(play_.OnMyBagUpdate(reinterpret_cast<const u8*>(packet.data())), 1);
    }
    // Answers the shown question with the soft key once its input lock has passed.
    void Answer(lumora::i32 soft_key) {
        // A failed check leaves this helper without pressing the key, but the calling test goes
        // on.
        ASSERT_EQ(Top(), gui_->menu_confirm);
        WaitInputLock();
        Press(soft_key);
    }
    bool LoggedAssertion(const std::string& expression) const {
        const std::vector<std::string> log = Logged();
        return std::any_of(log.begin(), log.end(), [&](const std::string& line) {
            // Both texts must stand in the same log line.
            return line.find("assert failed") != std::string::npos &&
                   line.find(expression) != std::string::npos;
        });
    }
};

// Reading the states: left rates the item for the arena, right sets a hotkey, down discards, and
// the centre uses it, puts it on or, for a worn item, swaps the weapon sets. Thus 01010 allows the
// hotkey and the discard but not the use.
struct EnableCase {
    const char* name;
    bool worn;               // the worn item radial on slot 2, else the bag item radial on slot 20
    int item_class;          // -1: the slot is empty
    u8 quality;              // 4 asks level 10 of the hero of rank 3
    u8 special_tint;         // byte 24
    u8 location_kind;        // 4 asks for the bond
    bool bonded;             // the hero's bond counter raised while the menu is shown
    int cooldown;            // the item cooldown's seconds
    const char* states;      // left, right, up, down, centre: '1' enabled
    const char16_t* number;  // on the centre button
};

class ItemRadialEnabling : public ItemRadialsTest, public testing::WithParamInterface<EnableCase> {};

TEST_P(ItemRadialEnabling, EnablesTheButtonsTheItemHeroAndPlaceAllow) {
    const EnableCase& c = GetParam();
    const u32 slot = c.worn ? kWornSlot : kBagSlot;
    // With class -1 the slot is left empty and the cast to u8 is not reached.
    if (c.item_class >= 0) {
        ItemData& item = PutItem(slot, static_cast<u8>(c.item_class));
        item.quality = c.quality;
        item.special_tint = c.special_tint;
    }
    // The location and the cooldown are set before the menu is shown, so they decide its first
    // state.
    play_.location.descriptor.loc_kind = c.location_kind;
    play_.SetItemCooldown(c.cooldown);
    MenuRadial* radial = nullptr;
    if (c.worn) {
        gui_->ShowDollItemOperations(static_cast<u16>(slot));
        radial = &worn_radial();
    } else {
        gui_->ShowItemOperations(static_cast<u16>(slot));
        radial = &bag_radial();
    }
    ASSERT_EQ(Top(), radial);
    // Raised after the menu is on the screen, so the states below must follow the bond without the
    // menu being opened again.
    if (c.bonded)
        local_->IncBondCounter();
    EXPECT_EQ(States(*radial), c.states);
    EXPECT_EQ(Number(*radial->Button(BTN_CENTER)), c.number);
    EXPECT_FALSE(system_.IsQuitRequested());
}

// The rows differ in few fields, so a changed state points to its cause. The cooldown stops class
// 13 but not class 11. A location of kind 4 takes the centre button away until the hero is bonded,
// and a bonded hero still waits for the cooldown. The special flag removes the discard, in the bag
// and on the body. An empty worn slot keeps the rating and the swap, which need no item.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemRadialEnabling,
    testing::Values(EnableCase{"potion_cooling", false, 13, 0, 0, 0, false, 3, "01010", u"3"},
                    EnableCase{"potion_ready", false, 13, 0, 0, 0, false, 0, "01011", u""},
                    EnableCase{"food_while_potions_cool", false, 11, 0, 0, 0, false, 3, "01011", u""},
                    EnableCase{"bonded_location_without_bond", false, 11, 0, 0, 4, false, 0, "01010", u""},
                    EnableCase{"bonded_location_with_bond", false, 11, 0, 0, 4, true, 0, "01011", u""},
                    EnableCase{"bonded_potion_cooling", false, 13, 0, 0, 4, true, 2, "01010", u"2"},
                    EnableCase{"special_flag", false, 12, 0, 1, 0, false, 0, "01001", u""},
                    EnableCase{"equipment_the_hero_can_use", false, 0, 0, 0, 0, false, 0, "00011", u""},
                    EnableCase{"equipment_beyond_the_hero", false, 2, 4, 0, 0, false, 0, "00010", u""},
                    EnableCase{"equipment_in_bonded_location", false, 0, 0, 0, 4, false, 0, "00010", u""},
                    EnableCase{"class_14", false, 14, 0, 0, 0, false, 0, "00010", u""},
                    EnableCase{"class_17", false, 17, 0, 0, 0, false, 0, "00010", u""},
                    EnableCase{"worn_item", true, 0, 0, 0, 0, false, 0, "10011", u""},
                    EnableCase{"worn_special_flag", true, 0, 0, 1, 0, false, 0, "10001", u""},
                    EnableCase{"worn_empty_slot", true, -1, 0, 0, 0, false, 0, "10001", u""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemRadialsTest, TheCooldownSecondsFollowTheCooldownWhileShownAndGoAtZero) {
    PutItem(kBagSlot, 13);
    play_.SetItemCooldown(3);
    gui_->ShowItemOperations(kBagSlot);
    // The same button is looked at throughout, as the menu stays open while the seconds change.
    IconSlot& centre = *bag_radial().Button(BTN_CENTER);
    EXPECT_EQ(Number(centre), u"3");
    EXPECT_EQ(centre.icon_frame.Picture(), graphics_->pictures[GPI_ICON_EQUIP]);
    // The session's change to 2 seconds shows; the cooldown's end enables the button without a number.
    play_.SetItemCooldown(2);
    EXPECT_EQ(Number(centre), u"2");
    EXPECT_FALSE(OwnEnabled(bag_radial(), BTN_CENTER));
    play_.SetItemCooldown(0);
    EXPECT_EQ(Number(centre), u"");
    EXPECT_TRUE(OwnEnabled(bag_radial(), BTN_CENTER));
    EXPECT_EQ(centre.icon_frame.Picture(), graphics_->pictures[GPI_ICON_EQUIP]);
    // A hidden menu does not follow.
    bag_radial().Close();
    // Were the closed menu still following the session, the label would now read 5.
    play_.SetItemCooldown(5);
    EXPECT_EQ(Number(centre), u"");
}

TEST_F(ItemRadialsTest, UsingAPotionShowsItOnTheGameScreenAndSendsItsSlotAndId) {
    PutItem(kBagSlot, 13);
    gui_->ShowItemOperations(kBagSlot);
    const u32 sent = total_packets;
    Press(lumora::Fire);
    // The slot is 0x14 = 20 and the item 0x50 = 80. The length 6 is given because the last byte is
    // zero, where a string built from the bare literal would end.
    EXPECT_EQ(Received(6), std::string("\x06\x0B\x14\xFF\x50\x00", 6));
    // Exactly one packet, so the key press did not send the use twice.
    EXPECT_EQ(total_packets, sent + 1);
    EXPECT_EQ(Top(), &screen());
    // The game screen shows the potion's icon, disabled, while the use is pending.
    EXPECT_EQ(screen().item_use_pending, 1u);
    EXPECT_EQ(screen().icon_shown, 1u);
    EXPECT_FALSE(screen().selected_icon.Enabled());
    EXPECT_EQ(screen().selected_icon.icon_frame.Picture(), icons_.GetIcon(kTestItem));
}

TEST_F(ItemRadialsTest, PuttingEquipmentOnSendsTheUseAndLeavesTheSelectedIconAlone) {
    PutItem(kBagSlot + 1, 0, 1);
    gui_->ShowItemOperations(kBagSlot + 1);
    Press(lumora::Fire);
    // Slot 21 is 0x15 and the item id is 1, in the same layout as for the potion.
    EXPECT_EQ(Received(6), std::string("\x06\x0B\x15\xFF\x01\x00", 6));
    EXPECT_EQ(Top(), &screen());
    // Equipment goes on without a pending use, so the icon on the game screen is neither replaced
    // nor disabled.
    EXPECT_EQ(screen().item_use_pending, 0u);
    EXPECT_EQ(screen().icon_shown, 0u);
    EXPECT_TRUE(screen().selected_icon.Enabled());
}

TEST_F(ItemRadialsTest, TheRightButtonOpensTheHotkeysWindowForTheItem) {
    PutItem(kBagSlot, 11);
    gui_->ShowItemOperations(kBagSlot);
    Press(lumora::Right);
    MenuHotkeys& hotkeys = *gui_->menu_hotkeys;
    EXPECT_EQ(Top(), &hotkeys);
    EXPECT_EQ(hotkeys.has_source, 1u);
    // Compares pointers: the window must hold the item table's own entry for this id.
    EXPECT_EQ(hotkeys.source_item.item, items_.GetItem(kTestItem));
    EXPECT_FALSE(bag_radial().Visible());
}

TEST_F(ItemRadialsTest, TheDiscardQuestionNamesTheItemAndItsConfirmationSendsTheRequest) {
    PutItem(kBagSlot, 11);
    gui_->ShowItemOperations(kBagSlot);
    Press(lumora::Down);
    MenuConfirm& confirm = *gui_->menu_confirm;
    ASSERT_EQ(Top(), &confirm);
    EXPECT_FALSE(bag_radial().Visible());
    // The radial menu has closed but still receives the answer, so what it remembers about the
    // slot and the item must outlast its closing.
    EXPECT_EQ(confirm.decision_acceptor, &bag_radial());
    EXPECT_EQ(confirm.string_id, 85);
    const std::u16string name = U16(data_.language->GetIngameString(kNameId));
    // The name is quoted and appended to the question's own string, with the question mark after
    // the closing quote.
    EXPECT_EQ(U16(confirm.extra_text), u" \"" + name + u"\"?");
    EXPECT_EQ(U16(confirm.text_box.text), GuiText(85) + u" \"" + name + u"\"?");
    Answer(lumora::RightSoft);
    // The request carries the slot, 0x14 = 20, and the item id, 0x50 = 80.
    EXPECT_EQ(Received(6), std::string("\x06\x0D\x14\x00\x50\x00", 6));
    EXPECT_EQ(Top(), &screen());
}

TEST_F(ItemRadialsTest, TheDiscardQuestionSendsNothingWhenCancelledOrWhenTheSlotChanged) {
    struct Case {
        const char* name;
        u16 item_then;  // what the slot holds when the answer comes; 0 empty
        lumora::i32 answer_key;
    };
    const Case cases[] = {{"cancelled", kTestItem, lumora::LeftSoft},
                          {"replaced", 1, lumora::RightSoft},
                          {"emptied", 0, lumora::RightSoft}};
    // The item that takes the slot in the second round. It is added before the potion, so that the
    // reference to the potion's record is taken after the last AddItem.
    AddItem(1, 0);
    const ItemData& potion = PutItem(kBagSlot, 11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The slot is filled anew because the round before may have replaced or emptied it.
        PutInBag(kBagSlot, &potion, 1);
        gui_->ShowItemOperations(kBagSlot);
        Press(lumora::Down);
        // The change arrives while the question is open. The answer is then compared with the item
        // the question named, so agreeing must not discard whatever is in the slot by now.
        if (c.item_then != kTestItem)
            BagUpdate(c.item_then, c.item_then ? 1 : 0, kBagSlot);
        // Counted after the update, just before the answer, so a single packet sent by the answer
        // would show.
        const u32 sent = total_packets;
        Answer(c.answer_key);
        EXPECT_EQ(total_packets, sent);
        EXPECT_EQ(Top(), &screen());
    }
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(ItemRadialsTest, TheWornItemRadialRatesSwapsAndDiscards) {
    PutItem(kWornSlot, 0, 1);
    gui_->ShowDollItemOperations(kWornSlot);
    Press(lumora::Left);
    EXPECT_EQ(Top(), gui_->menu_arena_rate);
    EXPECT_FALSE(worn_radial().Visible());
    // Back to the game screen before the menu is opened again. The rating, the swap and the
    // discard each leave the menu closed, so it is shown anew for the next one.
    gui_->menu_arena_rate->Close();

    gui_->ShowDollItemOperations(kWornSlot);
    Press(lumora::Fire);
    // The swap is a packet of two bytes without a slot or an item, which fits its button being
    // enabled for an empty worn slot.
    EXPECT_EQ(Received(2), std::string("\x02\x0E", 2));
    EXPECT_EQ(Top(), &screen());

    gui_->ShowDollItemOperations(kWornSlot);
    Press(lumora::Down);
    EXPECT_EQ(gui_->menu_confirm->decision_acceptor, &worn_radial());
    Answer(lumora::RightSoft);
    // The same request as from the bag, here with worn slot 2 and item 1.
    EXPECT_EQ(Received(6), std::string("\x06\x0D\x02\x00\x01\x00", 6));
    // Right and up do nothing and leave the menu open.
    gui_->ShowDollItemOperations(kWornSlot);
    Press(lumora::Right);
    Press(lumora::Up);
    EXPECT_EQ(Top(), &worn_radial());
}

TEST_F(ItemRadialsTest, ABagUpdateClosesTheRadialShownForItsSlotOnly) {
    PutItem(kBagSlot, 11);
    PutItem(kWornSlot, 0, 1);
    gui_->ShowItemOperations(kBagSlot);
    // The neighbouring slot gets the same item id, so a match by item instead of by slot would
    // close the menu here.
    BagUpdate(kTestItem, 1, kBagSlot + 1);
    EXPECT_TRUE(bag_radial().Visible());
    // The item stays the same and its count changes, which is already enough to close the menu.
    BagUpdate(kTestItem, 4, kBagSlot);
    EXPECT_FALSE(bag_radial().Visible());
    gui_->ShowDollItemOperations(kWornSlot);
    BagUpdate(0, 0, kWornSlot);
    EXPECT_FALSE(worn_radial().Visible());
}

// A smaller bag closes the radial of a slot it lost, whose buttons, cooldown seconds and discard answer
// would read past the bag, and leaves the radial of a slot it kept.
TEST_F(ItemRadialsTest, ABagThatShrinksClosesTheRadialOfASlotItLost) {
    // Bag index 44 exists while the bag has 46 slots and is lost when it falls back to 40.
    // kBagSlot is inside both sizes.
    constexpr u32 kLostSlot = kFirstBagSlot + 44;
    const ItemData& potion = PutItem(kLostSlot, 11);
    PutInBag(kBagSlot, &potion, 1);
    // Undoes the shrinking for the next round: the size first, and then the item in the slot that
    // had been cut off.
    const auto regrow = [&] {
        local_->inventory.SetSize(kFirstBagSlot + 46);
        PutInBag(kLostSlot, &potion, 1);
    };
    regrow();
    gui_->ShowItemOperations(kLostSlot);
    // A bag size of 0 still leaves the hero 40 bag slots.
    play_.SetBagSize(0);
    EXPECT_EQ(local_->inventory.size, kFirstBagSlot + 40);
    EXPECT_FALSE(bag_radial().Visible());
    // Changes of the cooldown reach a shown menu, so these two calls would have it look up its
    // lost slot if it were still open. The quit check at the end covers them.
    play_.SetItemCooldown(2);
    play_.SetItemCooldown(0);

    regrow();
    gui_->ShowItemOperations(kLostSlot);
    Press(lumora::Down);
    // Here the menu has given way to the discard question when the slot is lost. The answer must
    // find the slot out of range and send nothing.
    play_.SetBagSize(0);
    const u32 sent = total_packets;
    Answer(lumora::RightSoft);
    EXPECT_EQ(total_packets, sent);

    regrow();
    // The smaller bag still has this slot, so its menu stays open.
    gui_->ShowItemOperations(kBagSlot);
    play_.SetBagSize(0);
    EXPECT_TRUE(bag_radial().Visible());
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(ItemRadialsTest, ASlotIndexBeyondTheInventoryIsAnAssertionNotARead) {
    local_->inventory.SetSize(kFirstBagSlot + 10);
    // The first index past the end, 24 in an inventory of 24, and one far beyond it. The first
    // would pass a check that wrongly allowed the size itself.
    for (u16 slot : {u16{kFirstBagSlot + 10}, u16{200}}) {
        SCOPED_TRACE(slot);
        // The assertion of the round before has asked to quit, so the flag is cleared to see this
        // round's own.
        system_.quit = 0;
        gui_->ShowItemOperations(slot);
        EXPECT_TRUE(system_.IsQuitRequested());
        EXPECT_TRUE(LoggedAssertion("slot_index < inventory.size"));
        const u32 sent = total_packets;
        // Fire would use the item and Down would ask about discarding it; neither may send
        // anything for a slot that does not exist.
        Press(lumora::Fire);
        Press(lumora::Down);
        EXPECT_EQ(total_packets, sent);
        // Closes whatever the keys have left open, so that the next round starts from the game
        // screen.
        gui_->CloseAllExcept(gui_->menu_game);
    }
}

}  // namespace
}  // namespace game_test
