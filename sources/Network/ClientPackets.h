// The writers of the client's packets to the game server, one per type: each clears a record of its
// type's size, fills the header and the payload, counts it in total_packets and hands it to the client.
// They check nothing and ignore the result of the write: a dropped connection shows in the session's
// next update. A cell is written as its x and y bytes and a location as its x, y and layer bytes, each the
// low 8 bits of its coordinate; every other value is cut to its field's width.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "sources/Network/ClientPacketTypes.h"

class NetClient;

// One slot of a trade offer: the item's id (0: the slot is empty) and the units offered.
struct TradeOfferSlot {
    lumora::u16 item_id = 0;
    lumora::u16 count = 0;
};

// The account name hashed twice with SHA-256.
void SendLogin(NetClient& client, const lumora::u8 login_hash[kLoginHashSize]);
// The check value computed from the server's challenge.
void SendLoginAnswer(NetClient& client, const lumora::u8 answer[kLoginAnswerSize]);
// Echoes the value of SVP_PING.
void SendPong(NetClient& client, lumora::u32 value);
void SendSelectHero(NetClient& client, lumora::u32 hero_id);
void SendRemoveHero(NetClient& client, lumora::u32 hero_id);
// count prepared elements of kCacheRequestElementSize bytes each (hero id, 2 zero bytes, doll hash,
// appearance hash); a count above kMaxCacheRequests sends only the first kMaxCacheRequests.
void SendCacheRequest(NetClient& client, lumora::u16 count, const lumora::u8* elements);
void SendChangeLocation(NetClient& client, const lumora::Point& cell, const lumora::Vector3s& location);
// start is the cell the hero is stepping into while it walks, otherwise the destination again. Afterwards
// the local hero's attack range (and the debug overlay's copy) is 0.
void SendMove(NetClient& client, const lumora::Point& destination, const lumora::Point& start,
              const lumora::Vector3s& location);
// target_id 0 acts on the cell; skill_id only with CLIENT_ACTION_USE_SKILL, else 0.
void SendAction(NetClient& client, lumora::u16 target_id, const lumora::Point& cell, ClientActionKind kind,
                lumora::u8 skill_id, const lumora::Vector3s& location);
void SendCancelAction(NetClient& client);
// target_slot is the bag slot the item is applied to, 255 when the item itself is used; item_id is the
// id of the item in slot.
void SendUseItem(NetClient& client, lumora::u8 slot, lumora::u8 target_slot, lumora::u16 item_id);
void SendMoveItem(NetClient& client, lumora::u8 slot, lumora::u16 item_id);
void SendDiscardItem(NetClient& client, lumora::u8 slot, lumora::u16 item_id);
// Swaps the hero's weapon set.
void SendRadialCommand(NetClient& client);
// The first kMaxChatChars units of the text.
void SendChatMsg(NetClient& client, const lumora::WString& text);
void SendChase(NetClient& client, const lumora::Point& cell, const lumora::Vector3s& location);
// count units of the item sold from the bag slot at inventory index inv_index.
void SendShopSell(NetClient& client, lumora::u16 count, lumora::u16 item_id, lumora::u8 inv_index);
void SendShopBuy(NetClient& client, lumora::u16 item_id, lumora::u16 count);
void SendLoot(NetClient& client, lumora::u16 target_id, const lumora::Point& cell,
              const lumora::Vector3s& location);
// index of the pooled item in the open loot list.
void SendLootTake(NetClient& client, lumora::u16 index, lumora::u16 count);
// The name goes as UTF-8, as many whole characters as fit in kHeroNameSize bytes, up to its first zero.
void SendCreateHero(NetClient& client, lumora::u16 hair_color_id, const lumora::WString& name,
                    lumora::u8 faction, lumora::u8 gender, lumora::u8 hair_style);
void SendDialogAnswer(NetClient& client, lumora::u32 answer);
// Afterwards the local hero's attack range (and the debug overlay's copy) is 0.
void SendStop(NetClient& client, const lumora::Point& cell, const lumora::Vector3s& location);
// The quest's narrow name up to its end, a zero byte or 10 bytes.
void SendAbandonQuest(NetClient& client, const lumora::String& quest_name);
void SendGroupInvite(NetClient& client, lumora::u16 hero_id);
void SendGroupRemove(NetClient& client, lumora::u16 hero_id);
void SendGroupMakeLeader(NetClient& client, lumora::u16 hero_id);
void SendGroupOptions(NetClient& client, lumora::u8 option_1, lumora::u8 option_2, lumora::u8 option_3);
// vote 1 yes, 2 no.
void SendLootVote(NetClient& client, lumora::u16 vote, lumora::u32 loot_id);
void SendLootAssign(NetClient& client, lumora::u16 hero_id, lumora::u32 loot_id);
void SendPrivateLoot(NetClient& client, lumora::u32 loot_id);
void SendRepair(NetClient& client, lumora::u16 slot, lumora::u16 item_id);
// One entry per slot with an item and a count other than 0, in slot order without gaps; each count goes
// as its low 8 bits.
void SendTradeOffer(NetClient& client, lumora::u32 gold, const TradeOfferSlot (&slots)[kTradeOfferSlots]);
void SendIgnoreListRequest(NetClient& client);
// The name goes as in SendCreateHero.
void SendIgnoreAdd(NetClient& client, const lumora::WString& name);
void SendIgnoreRemove(NetClient& client, lumora::u16 hero_id);
