// MenuTrade: the trade window.
#include "sources/GameGui/MenuTrade.h"

#include "engine/core/byte_reader.h"
#include "engine/system/assert.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuContainerCrack.h"
#include "sources/GameGui/MenuCountSelect.h"
#include "sources/GameGui/MenuRankInfo.h"
#include "sources/GameGui/MenuSkillInfo.h"
#include "sources/GameGui/MenuTradeItems.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GlobalData.h"
#include "sources/Tables/ItemsTable.h"

using namespace lumora;

namespace {

// The durability shown for an unstackable item whose durability does not apply.
constexpr u8 kFullDurability = 100;
// The size of one element of the offer record.
constexpr u32 kOfferElementSize = 4;

void CloseIfShown(Form* menu) {
    if (menu->Visible())
        menu->Close();
}

}  // namespace

MenuTrade::MenuTrade() = default;

MenuTrade::~MenuTrade() = default;

void MenuTrade::OnShow() {
    partner_gold = 0;
    for (InventorySlot& entry : partner_offer)
        entry.Clear();
    trade_state = TradeStates::Editing;
    MenuBase::OnShow();
}

void MenuTrade::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_TRADE));
}

void MenuTrade::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}

void MenuTrade::SetPartnerOffer(const u8* packet) {
    if (!Visible())
        return;
    LM_ASSERT(packet);
    LM_ASSERT(g_data->items_table);
    for (InventorySlot& entry : partner_offer)
        entry.Clear();
    ByteReader in(packet, packet[0]);
    in.Skip(4);  // the header and two bytes not used
    partner_gold = 0;
    in.ReadU32(partner_gold);
    for (InventorySlot& entry : partner_offer) {
        if (in.Remaining() < kOfferElementSize)
            break;
        u16 item_id = 0;
        u8 value = 0;
        in.ReadU16(item_id);
        in.ReadU8(value);
        in.Skip(1);
        const ItemData* item = g_data->items_table->GetItem(item_id);
        LM_ASSERT(item);
        entry.item = item;
        if (item->MaxPerSlot() <= 1) {
            entry.count = 1;
            entry.durability = item->DurabilityApplies() ? value : kFullDurability;
        } else {
            entry.count = value;
            entry.durability = 0;
        }
    }
}

void MenuTrade::CloseTrade() {
    GameGui* gui = g_data->game_gui;
    CloseIfShown(gui->menu_container_crack);
    if (gui->menu_trade_items->Visible()) {
        CloseIfShown(gui->menu_count_select);
        CloseIfShown(gui->menu_skill_info);
        CloseIfShown(gui->menu_rank_info);
        gui->menu_trade_items->Close();
    }
    trade_state = TradeStates::Ended;
}
