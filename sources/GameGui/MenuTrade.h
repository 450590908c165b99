// MenuTrade: the trade window.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "sources/GameGui/ItemSlot.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/TextBox.h"
#include "sources/Inventory.h"

// The trade's progress as the window shows it.
enum class TradeStates : lumora::i32 {
    Ended = 0,      // the server ended the trade; the window stays, nothing can be changed
    Editing = 1,    // the player's offer can be changed and sent
    OfferSent = 2,  // the offer is sent and locked
    Confirm = 3,    // both offers stand; the player may accept
};

// Slots of each side of a trade.
constexpr lumora::u32 TOTAL_TRADE_SLOTS = 5;

// Both offers side by side: the partner's five slots and gold above, the player's five slots and the gold
// he gives below. In Editing a tap on one of his slots opens the trade item window for it and the right
// soft key sends the offer; in Confirm it accepts the deal. The left soft key answers 0 and closes.
class MenuTrade : public MenuBase {
public:
    static constexpr lumora::i16 kPartnerSlotFirst = 3;
    static constexpr lumora::i16 kPartnerSlotLast = 7;
    static constexpr lumora::i16 SLOT_MY_SLOT_FIRST = 8;
    static constexpr lumora::i16 SLOT_MY_SLOT_LAST = 12;
    static constexpr lumora::i16 kGoldGivenId = 13;
    static constexpr lumora::i32 kTitleString = 109;
    // Characters of the gold field.
    static constexpr lumora::i32 kGoldDigits = 8;

    MenuTrade();
    ~MenuTrade() override;

    // The slots' clicks and the gold field's commands; the language switch; the rest as a menu.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // Every show starts a fresh trade: both offers and both amounts empty, the state Editing.
    void OnShow() override;
    // Closes the count, skill, rank, item information and trade item windows, then hides.
    void OnHide() override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    // The title, the gold left after the gold given (never below 0) and the partner's gold. Gold that fell
    // below the amount typed lowers that amount while the offer is edited; a sent amount stays.
    void FillContent() override;
    // Multi-tap entry in the gold field by the configuration's text input mode.
    void ApplyInputMode() override;
    void OnKeyLeft() override;
    void OnKeyRight() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    // CLP_DIALOG_ANSWER 0 and close, in every state.
    void OnLeftSoftKey() override;
    // Editing: sends the offer and locks it. Confirm: accepts (CLP_DIALOG_ANSWER 1) and shows the waiting
    // window over this one.
    void OnRightSoftKey() override;
    void OnKeyboardKey() override;

    // While shown: the partner's side becomes the offer record (u32 gold at byte 4, then 4-byte elements
    // of u16 item id, u8 count or durability, one byte not read; at most TOTAL_TRADE_SLOTS of them). An
    // item id no table holds fails an assertion and ends the filling there.
    void SetPartnerOffer(const lumora::u8* packet);
    // The trade is over: the waiting window and the trade's item windows close, the trade window stays.
    void CloseTrade();
    // Both offers stand; the player may accept.
    void EnterConfirmState();
    // The player edits the offer again; the offers stay.
    void ResetToEditing();
    // The soft key, the slot tints and the gold field for trade_state.
    void ApplyState();
    // Both rows show their offers (count from 2, with background) or the empty slot.
    void RefreshSlots();
    // The hero's gold changed: the amounts are shown again.
    void OnGoldChanged();

    void OnMySlotClicked(lumora::u32 slot_index);
    void OnPartnerSlotClicked(lumora::u32 slot_index);
    void OnGoldGivenFocusGained();
    void OnGoldGivenChanged();
    void OnGoldGivenFocusLost();

    LabelBox lb_title;
    LabelBox lb_partner_name;
    Widget w_slots;  // both rows; focusable, tab order 1
    ItemSlot my_slots[TOTAL_TRADE_SLOTS];
    // The player's offer: the u16 holds a stackable item's count, a single item's inventory index.
    InventorySlot my_offer[TOTAL_TRADE_SLOTS];
    ItemSlot partner_slots[TOTAL_TRADE_SLOTS];
    lumora::WString partner_name;  // the text of the partner's name label
    // The partner's offer: a count (never an inventory index) and a durability per entry; an entry takes
    // part when it has an item and a count.
    InventorySlot partner_offer[TOTAL_TRADE_SLOTS];
    lumora::u32 partner_gold = 0;
    LabelBox lb_partner_gold;
    TextBox tb_gold_given;  // id 13, tab order 2
    lumora::u32 gold_given = 0;
    LabelBox lb_gold_left;
    TradeStates trade_state = TradeStates::Editing;

private:
    // Left and Right inside w_slots: the slot before or after in its row; nothing at the row's edge or
    // while the gold field holds the focus.
    void MoveInRow(bool forward);
    // Puts one offer entry into its slot.
    static void ShowEntry(ItemSlot& slot, const InventorySlot& entry);
    // The local hero's gold; 0 without one.
    lumora::u32 HeroGold() const;
};
