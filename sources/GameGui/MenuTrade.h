// MenuTrade: the trade window.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "sources/GameGui/MenuBase.h"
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

class MenuTrade : public MenuBase {
public:
    MenuTrade();
    ~MenuTrade() override;

    // Every show starts a fresh trade: the partner's offer empty, the state Editing.
    void OnShow() override;
    void SetupWindowFrame() override;
    void Layout() override;

    // While shown: the partner's side becomes the offer record (u32 gold at byte 4, then 4-byte elements
    // of u16 item id, u8 count or durability, one byte not read; at most TOTAL_TRADE_SLOTS of them). An
    // item id no table holds fails an assertion and ends the filling there.
    void SetPartnerOffer(const lumora::u8* packet);
    // The trade is over: the waiting window and the trade's item windows close, the trade window stays.
    void CloseTrade();
    // Both offers stand; the player may accept.
    void EnterConfirmState() { trade_state = TradeStates::Confirm; }
    // The player edits the offer again; the offers stay.
    void ResetToEditing() { trade_state = TradeStates::Editing; }

    lumora::WString partner_name;  // the text of the partner's name label
    // The partner's offer: a count (never an inventory index) and a durability per entry; an entry takes
    // part when it has an item and a count.
    InventorySlot partner_offer[TOTAL_TRADE_SLOTS];
    lumora::u32 partner_gold = 0;
    TradeStates trade_state = TradeStates::Editing;
};
