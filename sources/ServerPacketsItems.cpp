// The game session's handlers of the item, shop, trade and repair packets: the local hero's bag, money and
// durabilities, the goods of a shop, the contents of a container, and the opening and progress of the
// shop, trade and repair windows.
#include <cmath>
#include <cstring>

#include "engine/core/byte_reader.h"
#include "engine/core/text.h"
#include "engine/system/system.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/FormattedText/FTextParser.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuLoot.h"
#include "sources/GameGui/MenuShop.h"
#include "sources/GameGui/MenuTrade.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/GamePlay.h"
#include "sources/GameProject.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"
#include "sources/Network/ReceivedText.h"
#include "sources/ServerPacketsHandlers.h"
#include "sources/Tables/ItemsTable.h"

using namespace lumora;

namespace {

constexpr i32 kWarning = static_cast<i32>(MessageSeverity::Warning);

// Slots 0 to 11 are shown by the character window.
constexpr u16 kCharacterSlots = 12;

// The counted records: a u16 count at byte 2, the elements from byte 4.
constexpr u32 kCountedHeaderSize = 4;
// An element is just the item id; OnShopItems fills in the count and the durability itself.
constexpr u32 kShopItemSize = 2;
// A u16 item id, then one byte of units and one of durability.
constexpr u32 kContainerItemSize = 4;

// SVP_TRADE_OFFER: the gold at byte 4, 4-byte elements from byte 8.
constexpr u32 kTradeOfferHeaderSize = 8;
constexpr u32 kTradeOfferElementSize = 4;

// Durability of every merchant's good.
constexpr u8 kGoodsDurability = 100;

// SVP_OPEN_TRADE: the partner's name at byte 2.
constexpr u32 kPartnerNameOffset = 2;
constexpr u32 kPartnerNameSize = 10;

// The trade's progress as SVP_TRADE_COMMAND gives it.
enum TradeCommand : u8 {
    TradeEnded = 0,
    TradeConfirm = 1,
    TradeNoRoom = 2,
    TradePartnerNoRoom = 3,
    TradePartnerNoGold = 4,
};
constexpr i32 kStringNoRoom = 53;
// Formatted strings of commands 3 and 4, with the partner's name as parameter 1.
constexpr i32 kFormattedPartnerNoRoom = 5;
constexpr i32 kFormattedPartnerNoGold = 6;

// The element count at byte 2 of a counted record, when count elements of that size fit behind the
// header; else false.
bool CountFits(const u8* packet, u32 element_size, u16& count) {
    ByteReader in(packet, packet[0]);
    in.Skip(2);
    // The count is handed out even when the elements do not fit, because the callers test it for
    // zero before they look at the result.
    in.ReadU16(count);
    // With a length of 16 and 4-byte elements, a count of 3 fits exactly (4 + 12) and 4 does not
    // (4 + 16). The product is computed in 32 bits, so even a count of 65535 does not wrap.
    return kCountedHeaderSize + element_size * count <= packet[0];
}

float ReadF32(ByteReader& in) {
    u32 bits = 0;
    in.ReadU32(bits);
    float value = 0;
    // The bits are copied because reading a u32 through a float pointer would be undefined
    // behaviour in C++.
    memcpy(&value, &bits, sizeof(value));
    return value;
}

// Infinity and NaN are turned down along with negative factors; 0 is accepted.
bool IsPriceFactor(float factor) {
    return std::isfinite(factor) && factor >= 0;
}

}  // namespace

// Replaces one bag slot and then brings the windows that show it up to date. The item is looked up
// before anything is written, so an unknown id leaves the slot as it was. Item id 0 empties the
// slot.
i32 GamePlay::OnMyBagUpdate(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_MY_BAG_UPDATE);
    ByteReader in(packet, packet[0]);
    u16 item_id = 0;
    u16 count = 0;
    u8 slot = 0;
    u8 durability = 0;
    in.Skip(2);
    in.ReadU16(item_id);
    in.ReadU16(count);
    in.ReadU8(slot);
    in.ReadU8(durability);
    LocalPlayer* hero = LocalHero(g_data);
    HANDLER_ASSERT(hero, "local_player");
    HANDLER_ASSERT(hero->inventory.IsValidSlot(slot), "local_player->inventory.IsValidSlot(packet->slot_id)");
    const ItemData* item = nullptr;
    if (item_id != 0) {
        item = g_data->items_table->GetItem(item_id);
        HANDLER_ASSERT(item, "item");
    }
    InventorySlot& entry = hero->inventory.slots[slot];
    entry.item = item;
    entry.count = count;
    entry.durability = durability;
    // The first slots are also what the hero wears, so equipment has to follow the bag here or the
    // doll would show the old item. With a target set, the attack range is worked out again as
    // well.
    if (slot < HeroDollSlots::TotalVisibleSlots) {
        hero->equipment[slot] = item;
        hero->RefreshDoll();
        if (hero->target)
            hero->UpdateAttackRange(hero->GetAttackState());
    }
    // The views are refreshed only now that slot and equipment hold their new values.
    inventory_views->RefreshBag();
    inventory_views->CloseItemRadials(slot);
    if (slot < kCharacterSlots)
        inventory_views->RefreshCharacter();
    inventory_views->UpdateLootCopy();
    inventory_views->UpdateGroupLootCopy();
    inventory_views->RefreshItemChoice();
    if (!item)
        inventory_views->SlotEmptied(slot);
    inventory_views->UpdateHotkeys();
    return 1;
}

i32 GamePlay::OnShopEnter(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_SHOP_ENTER);
    ByteReader in(packet, packet[0]);
    in.Skip(4);
    const float buy_factor = ReadF32(in);
    const float sell_factor = ReadF32(in);
    u8 shop_kind = 0;
    in.ReadU8(shop_kind);
    // Both factors are checked before the window opens, so a refused packet leaves the interface
    // unchanged.
    if (!IsPriceFactor(buy_factor) || !IsPriceFactor(sell_factor))
        return RefusePacket(g_data, packet, "a price factor is negative or not finite");
    g_data->game_gui->ShowShop(buy_factor, sell_factor, shop_kind);
    return 1;
}

i32 GamePlay::OnCashUpdate(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_CASH_UPDATE);
    ByteReader in(packet, packet[0]);
    u32 gold = 0;
    u32 second_amount = 0;
    in.Skip(4);
    in.ReadU32(gold);
    in.ReadU32(second_amount);
    LocalPlayer* hero = LocalHero(g_data);
    HANDLER_ASSERT(hero, "local_player");
    hero->SetCash(gold, second_amount);
    // The hero is required but the interface is not: the money is stored in any case, and the
    // trade window is told afterwards.
    if (g_data->game_gui)
        g_data->game_gui->menu_trade->OnGoldChanged();
    return 1;
}

i32 GamePlay::OnUpdateItemDurability(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_UPDATE_ITEM_DURABILITY);
    const u8 slot = packet[2];
    const u8 durability = packet[3];
    LocalPlayer* hero = LocalHero(g_data);
    HANDLER_ASSERT(hero, "local_player");
    // Unlike in OnMyBagUpdate, a slot outside the bag is only logged and the session goes on;
    // there the same case fails an assertion and returns 0.
    if (!hero->inventory.IsValidSlot(slot))
        return RefusePacket(g_data, packet, "the slot is beyond the inventory");
    hero->inventory.slots[slot].durability = durability;
    if (slot < kCharacterSlots) {
        inventory_views->UpdateDollSlot(slot);
        inventory_views->UpdateItemChoiceSource(slot);
    }
    return 1;
}

// Appends items to those the loot window already holds. The length byte allows at most 62 elements
// in a packet, (255 - 4) / 4, so a fuller container takes several; the ClearLoot command empties
// the list.
i32 GamePlay::OnContainerItems(const u8* packet) {
    u16 count = 0;
    const bool fits = CountFits(packet, kContainerItemSize, count);
    HANDLER_ASSERT(count > 0, "packet->count > 0");
    if (!fits)
        return RefusePacket(g_data, packet, "the count runs past the packet");
    MenuLoot* loot = g_data->game_gui->menu_loot;
    // The items already pooled count towards the limit, and the test covers the whole packet
    // before its first item is added.
    if (loot->pooled_items.size() + count > MenuLoot::kMaxPooledItems)
        return RefusePacket(g_data, packet, "the container would hold too many items");
    // This reader spans just the elements, which CountFits has shown to lie inside the packet.
    ByteReader in(packet + kCountedHeaderSize, count * kContainerItemSize);
    for (u16 i = 0; i < count; ++i) {
        u16 item_id = 0;
        InventorySlot entry;
        u8 units = 0;
        in.ReadU16(item_id);
        in.ReadU8(units);
        in.ReadU8(entry.durability);
        entry.item = g_data->items_table->GetItem(item_id);
        entry.count = units;
        HANDLER_ASSERT(entry.item, "item");
        loot->AddPooledItem(entry);
    }
    return 1;
}

// Works like OnContainerItems, for the goods of the shop: the elements add to those already
// listed, and the ClearShopList command empties the list. Each good is a single unit at full
// kGoodsDurability.
i32 GamePlay::OnShopItems(const u8* packet) {
    u16 count = 0;
    const bool fits = CountFits(packet, kShopItemSize, count);
    HANDLER_ASSERT(count > 0, "packet->count > 0");
    if (!fits)
        return RefusePacket(g_data, packet, "the count runs past the packet");
    MenuShop* shop = g_data->game_gui->menu_shop;
    if (shop->shop_goods.size() + count > MenuShop::kMaxShopGoods)
        return RefusePacket(g_data, packet, "the shop would hold too many goods");
    ByteReader in(packet + kCountedHeaderSize, count * kShopItemSize);
    for (u16 i = 0; i < count; ++i) {
        u16 item_id = 0;
        in.ReadU16(item_id);
        InventorySlot goods;
        goods.item = g_data->items_table->GetItem(item_id);
        goods.count = 1;
        goods.durability = kGoodsDurability;
        HANDLER_ASSERT(goods.item, "item");
        shop->AddShopGoods(goods);
    }
    return 1;
}

i32 GamePlay::OnOpenRepair(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_OPEN_REPAIR);
    g_data->game_gui->ShowRepair();
    return 1;
}

i32 GamePlay::OnOpenTrade(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_OPEN_TRADE);
    g_data->game_gui->ShowTrade(ReceivedName(packet + kPartnerNameOffset, kPartnerNameSize));
    return 1;
}

i32 GamePlay::OnTradeOffer(const u8* packet) {
    const u32 size = packet[0];
    // The record varies in length, so its form is checked instead of one fixed size. The lower
    // bound also protects the subtraction below: with a length of 4 the unsigned result would wrap
    // to 4294967292.
    HANDLER_ASSERT(size >= kTradeOfferHeaderSize && size % kTradeOfferElementSize == 0,
                   "packet->CheckSize()");
    // A length of 20 means (20 - 8) / 4 = 3 elements. A length of 8 is an offer of gold alone and
    // passes.
    if ((size - kTradeOfferHeaderSize) / kTradeOfferElementSize > TOTAL_TRADE_SLOTS)
        return RefusePacket(g_data, packet, "more elements than the partner's slots");
    g_data->game_gui->menu_trade->SetPartnerOffer(packet);
    return 1;
}

i32 GamePlay::OnTradeCommand(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_TRADE_COMMAND);
    MenuTrade* trade = g_data->game_gui->menu_trade;
    // Without an open trade window the command has nothing to act on and is dropped as handled.
    if (!trade->Visible())
        return 1;
    i32 formatted_id = 0;
    switch (packet[2]) {
        case TradeEnded:
            trade->CloseTrade();
            return 1;
        case TradeConfirm:
            trade->EnterConfirmState();
            return 1;
        case TradeNoRoom:
            ShowErrorMessage(g_data, kStringNoRoom, kWarning);
            trade->ResetToEditing();
            return 1;
        // This case and the next only choose the text and leave the switch; the others return.
        // After the switch formatted_id is therefore 5 or 6, never its initial 0.
        case TradePartnerNoRoom:
            formatted_id = kFormattedPartnerNoRoom;
            break;
        case TradePartnerNoGold:
            formatted_id = kFormattedPartnerNoGold;
            break;
        default:
            return 1;
    }
    // The name, even an empty one, is the one parameter.
    FTextParser parser(g_data);
    const WString* text =
        parser.FormatWith(trade->partner_name, g_data->language->GetFormattedString(formatted_id));
    ShowErrorText(g_data, *text, kWarning);
    // As in the TradeNoRoom case, the trade is not closed: after the warning the window goes back
    // to editing.
    trade->ResetToEditing();
    return 1;
}
