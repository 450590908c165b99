// The writers of the client's packets to the game server.
#include "sources/Network/ClientPackets.h"

#include <cstring>

#include "engine/core/little_endian.h"
#include "engine/core/text.h"
#include "sources/Actors/BaseActor.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Network/NetClient.h"

using namespace lumora;

namespace {

// Builds each client packet in a zeroed stack buffer and hands it to NetClient. StartRecord clears
// the buffer and writes the two header bytes, size and type; the sender then puts its fields at
// fixed offsets, and Write sends as many bytes as the size byte says. StartRecord must therefore
// come before any field, and the size must be final before Write. Senders with the same layout
// share a helper, while records with their own layout are filled in place. Move and stop requests
// also reset the local hero's attack range.
void PutCell(u8* at, const Point& cell) {
    at[0] = static_cast<u8>(cell.x);
    at[1] = static_cast<u8>(cell.y);
}

// Keeps the low byte of each 16-bit coordinate: 0..255 pass unchanged, and a z of -1 goes out as
// 255.
void PutLocation(u8* at, const Vector3s& location) {
    at[0] = static_cast<u8>(location.x);
    at[1] = static_cast<u8>(location.y);
    at[2] = static_cast<u8>(location.z);
}

// The name in UTF-8 up to its first zero byte, cut to the whole characters that fit in kHeroNameSize
// bytes; the field's other bytes stay zero.
void PutName(u8* at, const WString& name) {
    // Needs a field already zeroed by StartRecord, since only the used bytes are written. Four
    // characters of three bytes each make 12 bytes, so three of them (9 bytes) are copied and the
    // tenth byte stays zero.
    const String utf8 = WStrToUtf8(name);
    memcpy(at, utf8.c_str(), Utf8FitLength(utf8, kHeroNameSize));
}

// Clears a record of size bytes and writes its header.
u8* StartRecord(u8* record, ClientPacketType type, u32 size) {
    // Clears the full buffer whatever the size, so record must point to kMaxPacketSize bytes. Gaps
    // between fields thus go out as zeros, and a sender may raise the size byte later, as
    // SendTradeOffer does.
    memset(record, 0, kMaxPacketSize);
    // The size has to fit in one byte; the largest record here, a full cache request, takes 4 + 12
    // * 20 = 244.
    record[0] = static_cast<u8>(size);
    record[1] = type;
    return record;
}

// A fixed-size record of its type's size.
u8* StartRecord(u8* record, ClientPacketType type) {
    return StartRecord(record, type, kClientPacketSizes[type]);
}

// The length comes from the record's own first byte, so a wrong size there cuts the packet or
// sends extra bytes.
void Write(NetClient& client, const u8* record) {
    ++total_packets;
    client.Send(record[0], record);
}

// After a move or stop request the local hero's attack range is 0; so is the copy the debug overlay shows.
void ClearAttackRange(NetClient& client) {
    if (!client.g_data)
        return;
    // Cleared before the hero is looked up, so the overlay's copy is reset even when there is no
    // local player.
    client.g_data->debug_info.chase_range = 0;
    if (client.g_data->game_play && client.g_data->game_play->local_player)
        client.g_data->game_play->local_player->SetAttackRange(0);
}

// The records whose payload is one u16 at 2.
void SendU16Record(NetClient& client, ClientPacketType type, u16 value) {
    u8 record[kMaxPacketSize];
    // StartRecord is evaluated as part of the argument, so the buffer is cleared before PutU16
    // writes into it.
    PutU16(StartRecord(record, type) + 2, value);
    Write(client, record);
}

// The records whose payload is a u8 slot at 2, a u8 at 3 and a u16 item id at 4.
void SendSlotItemRecord(NetClient& client, ClientPacketType type, u8 slot, u8 target_slot, u16 item_id) {
    u8 record[kMaxPacketSize];
    StartRecord(record, type);
    record[2] = slot;
    record[3] = target_slot;
    PutU16(record + 4, item_id);
    Write(client, record);
}

// The records whose payload is a cell at 2 and a location at 4.
void SendCellRecord(NetClient& client, ClientPacketType type, const Point& cell, const Vector3s& location) {
    u8 record[kMaxPacketSize];
    PutCell(StartRecord(record, type) + 2, cell);
    PutLocation(record + 4, location);
    Write(client, record);
}

// The records with two u16 values at 2 and 4.
void SendTwoU16Record(NetClient& client, ClientPacketType type, u16 first, u16 second) {
    u8 record[kMaxPacketSize];
    PutU16(StartRecord(record, type) + 2, first);
    PutU16(record + 4, second);
    Write(client, record);
}

// The records whose payload is one u32 at 4.
void SendU32Record(NetClient& client, ClientPacketType type, u32 value) {
    u8 record[kMaxPacketSize];
    // Bytes 2 and 3 stay zero, which makes the record 8 bytes long.
    PutU32(StartRecord(record, type) + 4, value);
    Write(client, record);
}

// The records with a u16 at 2 and a u32 at 4.
void SendU16U32Record(NetClient& client, ClientPacketType type, u16 first, u32 second) {
    u8 record[kMaxPacketSize];
    PutU16(StartRecord(record, type) + 2, first);
    PutU32(record + 4, second);
    Write(client, record);
}

// The records that are their header only.
void SendHeaderRecord(NetClient& client, ClientPacketType type) {
    u8 record[kMaxPacketSize];
    Write(client, StartRecord(record, type));
}

}  // namespace

void SendLogin(NetClient& client, const u8 login_hash[kLoginHashSize]) {
    u8 record[kMaxPacketSize];
    memcpy(StartRecord(record, CLP_LOGIN) + 2, login_hash, kLoginHashSize);
    Write(client, record);
}

void SendLoginAnswer(NetClient& client, const u8 answer[kLoginAnswerSize]) {
    u8 record[kMaxPacketSize];
    // The answer starts at 4, not right after the header; bytes 2 and 3 stay zero, giving 4 + 8 =
    // 12 bytes.
    memcpy(StartRecord(record, CLP_LOGIN_ANSWER) + 4, answer, kLoginAnswerSize);
    Write(client, record);
}

void SendPong(NetClient& client, u32 value) {
    SendU32Record(client, CLP_PONG, value);
}

void SendSelectHero(NetClient& client, u32 hero_id) {
    SendU32Record(client, CLP_SELECT_HERO, hero_id);
}

void SendRemoveHero(NetClient& client, u32 hero_id) {
    SendU32Record(client, CLP_REMOVE_HERO, hero_id);
}

// Elements past the twentieth are dropped without notice: a count of 25 sends 20, so a caller with
// more has to split them over several calls. The elements must hold 12 bytes for each one sent.
void SendCacheRequest(NetClient& client, u16 count, const u8* elements) {
    const u32 n = count < kMaxCacheRequests ? count : kMaxCacheRequests;
    u8 record[kMaxPacketSize];
    StartRecord(record, CLP_CACHE_REQUEST,
                kClientPacketSizes[CLP_CACHE_REQUEST] + kCacheRequestElementSize * n);
    // Writes the clipped count, which must agree with the size byte.
    PutU16(record + 2, n);
    // With a count of 0, elements is not read and may be null; the bare 4-byte record is still
    // sent.
    if (n > 0)
        memcpy(record + 4, elements, kCacheRequestElementSize * n);
    Write(client, record);
}

void SendChangeLocation(NetClient& client, const Point& cell, const Vector3s& location) {
    SendCellRecord(client, CLP_CHANGE_LOCATION, cell, location);
}

void SendMove(NetClient& client, const Point& destination, const Point& start, const Vector3s& location) {
    u8 record[kMaxPacketSize];
    // The destination comes first on the wire, then the start cell; with the location at 6..8 this
    // fills the 9 bytes.
    PutCell(StartRecord(record, CLP_MOVE) + 2, destination);
    PutCell(record + 4, start);
    PutLocation(record + 6, location);
    Write(client, record);
    ClearAttackRange(client);
}

void SendAction(NetClient& client, u16 target_id, const Point& cell, ClientActionKind kind, u8 skill_id,
                const Vector3s& location) {
    u8 record[kMaxPacketSize];
    PutU16(StartRecord(record, CLP_ACTION) + 2, target_id);
    PutCell(record + 4, cell);
    // Kind and skill id take one byte each between the cell and the location; the last of the 12
    // bytes stays zero.
    record[6] = kind;
    record[7] = skill_id;
    PutLocation(record + 8, location);
    Write(client, record);
}

void SendCancelAction(NetClient& client) {
    SendHeaderRecord(client, CLP_CANCEL_ACTION);
}

void SendUseItem(NetClient& client, u8 slot, u8 target_slot, u16 item_id) {
    SendSlotItemRecord(client, CLP_USE_ITEM, slot, target_slot, item_id);
}

void SendMoveItem(NetClient& client, u8 slot, u16 item_id) {
    // Same layout as the use-item record, with the target slot byte fixed at 0.
    SendSlotItemRecord(client, CLP_MOVE_ITEM, slot, 0, item_id);
}

void SendDiscardItem(NetClient& client, u8 slot, u16 item_id) {
    SendSlotItemRecord(client, CLP_DISCARD_ITEM, slot, 0, item_id);
}

void SendRadialCommand(NetClient& client) {
    SendHeaderRecord(client, CLP_RADIAL_COMMAND);
}

void SendChatMsg(NetClient& client, const WString& text) {
    // Counts UTF-16 units, not characters, so a surrogate pair uses two of the 60. A text of 75
    // units is cut to 60 and sent as 4 + 2 * 60 = 124 bytes; an empty one still goes out, with a
    // count of 0.
    const u32 n = text.length() < kMaxChatChars ? text.length() : kMaxChatChars;
    u8 record[kMaxPacketSize];
    StartRecord(record, CLP_CHAT_MSG, kClientPacketSizes[CLP_CHAT_MSG] + 2 * n);
    PutU16(record + 2, n);
    for (u32 i = 0; i < n; ++i)
        PutU16(record + 4 + 2 * i, text[i]);
    Write(client, record);
}

void SendChase(NetClient& client, const Point& cell, const Vector3s& location) {
    // Same payload as a stop request, but the attack range is left as it is.
    SendCellRecord(client, CLP_CHASE, cell, location);
}

void SendShopSell(NetClient& client, u16 count, u16 item_id, u8 inv_index) {
    u8 record[kMaxPacketSize];
    // The count precedes the item id here, while SendShopBuy puts the item id first.
    PutU16(StartRecord(record, CLP_SHOP_SELL) + 2, count);
    PutU16(record + 4, item_id);
    record[6] = inv_index;
    Write(client, record);
}

void SendShopBuy(NetClient& client, u16 item_id, u16 count) {
    SendTwoU16Record(client, CLP_SHOP_BUY, item_id, count);
}

void SendLoot(NetClient& client, u16 target_id, const Point& cell, const Vector3s& location) {
    u8 record[kMaxPacketSize];
    PutU16(StartRecord(record, CLP_LOOT) + 2, target_id);
    PutCell(record + 4, cell);
    // Fields end at byte 8; the tenth byte of the record stays zero.
    PutLocation(record + 6, location);
    Write(client, record);
}

void SendLootTake(NetClient& client, u16 index, u16 count) {
    SendTwoU16Record(client, CLP_LOOT_TAKE, index, count);
}

void SendCreateHero(NetClient& client, u16 hair_color_id, const WString& name, u8 faction, u8 gender,
                    u8 hair_style) {
    u8 record[kMaxPacketSize];
    PutU16(StartRecord(record, CLP_CREATE_HERO) + 2, hair_color_id);
    // The name field covers bytes 4..13 and the faction follows at once, so a name longer than 10
    // bytes would be overwritten in part.
    PutName(record + 4, name);
    record[14] = faction;
    record[15] = gender;
    record[16] = hair_style;
    Write(client, record);
}

void SendDialogAnswer(NetClient& client, u32 answer) {
    SendU32Record(client, CLP_DIALOG_ANSWER, answer);
}

void SendStop(NetClient& client, const Point& cell, const Vector3s& location) {
    SendCellRecord(client, CLP_STOP, cell, location);
    ClearAttackRange(client);
}

void SendAbandonQuest(NetClient& client, const String& quest_name) {
    u8 record[kMaxPacketSize];
    StartRecord(record, CLP_ABANDON_QUEST);
    // Stops at the name's end, at a zero byte or after 10 bytes, whichever comes first; a name of
    // 10 bytes or more fills the field and leaves no terminator.
    for (u32 i = 0; i < quest_name.length() && i < kQuestNameSize && quest_name[i] != 0; ++i)
        record[2 + i] = static_cast<u8>(quest_name[i]);
    Write(client, record);
}

void SendGroupInvite(NetClient& client, u16 hero_id) {
    SendU16Record(client, CLP_GROUP_INVITE, hero_id);
}

void SendGroupRemove(NetClient& client, u16 hero_id) {
    SendU16Record(client, CLP_GROUP_REMOVE, hero_id);
}

void SendGroupMakeLeader(NetClient& client, u16 hero_id) {
    SendU16Record(client, CLP_GROUP_MAKE_LEADER, hero_id);
}

void SendGroupOptions(NetClient& client, u8 option_1, u8 option_2, u8 option_3) {
    u8 record[kMaxPacketSize];
    StartRecord(record, CLP_GROUP_OPTIONS);
    record[2] = option_1;
    record[3] = option_2;
    record[4] = option_3;
    Write(client, record);
}

void SendLootVote(NetClient& client, u16 vote, u32 loot_id) {
    // The vote goes at 2 and the loot id at 4; SendLootAssign uses the same layout with a hero id
    // in place of the vote.
    SendU16U32Record(client, CLP_LOOT_VOTE, vote, loot_id);
}

void SendLootAssign(NetClient& client, u16 hero_id, u32 loot_id) {
    SendU16U32Record(client, CLP_LOOT_ASSIGN, hero_id, loot_id);
}

void SendPrivateLoot(NetClient& client, u32 loot_id) {
    SendU32Record(client, CLP_PRIVATE_LOOT, loot_id);
}

void SendRepair(NetClient& client, u16 slot, u16 item_id) {
    // The slot takes two bytes here, unlike the one-byte slots of the item records.
    SendTwoU16Record(client, CLP_REPAIR, slot, item_id);
}

void SendTradeOffer(NetClient& client, u32 gold, const TradeOfferSlot (&slots)[kTradeOfferSlots]) {
    u8 record[kMaxPacketSize];
    StartRecord(record, CLP_TRADE_OFFER);
    PutU32(record + 4, gold);
    // Counts the entries written, not the slots visited, so the offer is packed without gaps. With
    // only the first and fourth slots filled, the entries land at 8 and 12.
    u32 entries = 0;
    for (const TradeOfferSlot& slot : slots) {
        // A slot counts as empty when either its item id or its count is 0.
        if (slot.item_id == 0 || slot.count == 0)
            continue;
        u8* entry = record + 8 + 4 * entries++;
        PutU16(entry, slot.item_id);
        entry[2] = static_cast<u8>(slot.count);
    }
    // The size is known only now, and it alone tells how many entries follow: two give 8 + 4 * 2 =
    // 16 bytes, and all five give 28.
    record[0] = static_cast<u8>(kClientPacketSizes[CLP_TRADE_OFFER] + 4 * entries);
    Write(client, record);
}

void SendIgnoreListRequest(NetClient& client) {
    SendHeaderRecord(client, CLP_IGNORE_LIST_REQUEST);
}

void SendIgnoreAdd(NetClient& client, const WString& name) {
    u8 record[kMaxPacketSize];
    // Adding goes by name, which fills the 10 bytes after the header, whereas SendIgnoreRemove
    // goes by hero id.
    PutName(StartRecord(record, CLP_IGNORE_ADD) + 2, name);
    Write(client, record);
}

void SendIgnoreRemove(NetClient& client, u16 hero_id) {
    SendU16Record(client, CLP_IGNORE_REMOVE, hero_id);
}
