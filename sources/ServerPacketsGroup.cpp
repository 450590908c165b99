// The game session's handlers of the party and party loot packets.
#include "engine/core/byte_reader.h"
#include "sources/Actors/BaseActor.h"
#include "sources/Actors/ObjectClassID.h"
#include "sources/GamePlay.h"
#include "sources/Network/AccountHero.h"
#include "sources/Network/ReceivedText.h"
#include "sources/ServerPacketsHandlers.h"

using namespace lumora;

namespace {

// Which list SVP_PENDING_LOOT_REMOVE names.
enum LootList : u16 {
    PrivateList = 0,
    LeaderList = 1,
    VoteList = 2,
};

// The fields every loot add starts with, read from offset 2.
PendingLoot ReadPendingLoot(ByteReader& in) {
    PendingLoot loot;
    in.Skip(2);
    in.ReadU16(loot.item_id);
    in.ReadU16(loot.timeout);
    in.ReadU8(loot.durability);
    in.Skip(1);
    in.ReadU32(loot.loot_id);
    return loot;
}

}  // namespace

i32 GamePlay::OnGroupUpdate(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_GROUP_UPDATE);
    ByteReader in(packet, packet[0]);
    u16 leader = 0;
    u8 values[Group::kOptionCount] = {};
    in.Skip(2);
    in.ReadU16(leader);
    in.ReadBytes(values, Group::kOptionCount);
    group.SetLeader(leader);
    group.SetOption1(values[0]);
    group.SetOption2(values[1]);
    group.SetOption3(values[2]);
    return 1;
}

i32 GamePlay::OnGroupAddHero(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_GROUP_ADD_HERO);
    ByteReader in(packet, packet[0]);
    u16 hero_id = 0;
    u8 name[kHeroNameSize] = {};
    u8 level = 0;
    in.Skip(2);
    in.ReadU16(hero_id);
    in.ReadBytes(name, kHeroNameSize);
    in.ReadU8(level);
    BaseActor* player = FindActor(hero_id);
    HANDLER_ASSERT(!player || !player->is_npc, "!player->IsNpc()");
    if (player && !ObjectClassID::IsCollected(player->GetClassID()))
        return RefusePacket(g_data, packet, "actor is not a hero");
    if (group.IsFull())
        return RefusePacket(g_data, packet, "the party is full");
    HANDLER_ASSERT(!group.FindMember(hero_id), "gm == 0");

    auto* member = new GroupMember;
    member->g_data = g_data;
    if (player) {
        member->AttachPlayer(player);
    } else {
        member->SetHeroId(hero_id);
        member->name = ReceivedName(name, kHeroNameSize);
        member->SetLevel(level);
    }
    group.AddMember(member);
    return 1;
}

i32 GamePlay::OnGroupRemoveHero(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_GROUP_REMOVE_HERO);
    ByteReader in(packet, packet[0]);
    u16 hero_id = 0;
    in.Skip(2);
    in.ReadU16(hero_id);
    if (local_player && hero_id == local_player->actor_id) {
        group.Clear();
        return 1;
    }
    HANDLER_ASSERT(group.FindMember(hero_id), "false");
    group.RemoveMember(hero_id);
    return 1;
}

i32 GamePlay::OnGroupMemberUpdate(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_GROUP_MEMBER_UPDATE);
    ByteReader in(packet, packet[0]);
    u16 hero_id = 0;
    u8 health = 0;
    u8 energy = 0;
    u8 location[3] = {};
    u8 cell[2] = {};
    u8 inactive = 0;
    in.Skip(2);
    in.ReadU16(hero_id);
    in.ReadU8(health);
    in.ReadU8(energy);
    in.ReadBytes(location, 3);
    in.ReadBytes(cell, 2);
    in.ReadU8(inactive);
    GroupMember* group_member = group.FindMember(hero_id);
    HANDLER_ASSERT(group_member, "group_member");
    group_member->SetHealthPercent(health);
    group_member->SetEnergyPercent(energy);
    group_member->SetLocation(location[0], location[1], location[2]);
    group_member->SetCellPosition(cell[0], cell[1]);
    group_member->SetInactive(inactive);
    return 1;
}

i32 GamePlay::OnPendingLootPrivate(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_PENDING_LOOT_PRIVATE);
    ByteReader in(packet, packet[0]);
    const PendingLoot loot = ReadPendingLoot(in);
    if (!group_loot.HasPrivateRoom())
        return RefusePacket(g_data, packet, "the loot list is full");
    return group_loot.AddPrivateSlot(loot) ? 1 : 0;
}

i32 GamePlay::OnPendingLootVote(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_PENDING_LOOT_VOTE);
    ByteReader in(packet, packet[0]);
    PendingLoot loot = ReadPendingLoot(in);
    in.ReadU16(loot.vote);
    if (!group_loot.HasVoteRoom())
        return RefusePacket(g_data, packet, "the loot list is full");
    return group_loot.AddVoteSlot(loot) ? 1 : 0;
}

i32 GamePlay::OnPendingLootLeader(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_PENDING_LOOT_LEADER);
    ByteReader in(packet, packet[0]);
    PendingLoot loot = ReadPendingLoot(in);
    for (u16& candidate : loot.candidates)
        in.ReadU16(candidate);
    if (!group_loot.HasLeaderRoom())
        return RefusePacket(g_data, packet, "the loot list is full");
    return group_loot.AddLeaderSlot(loot) ? 1 : 0;
}

i32 GamePlay::OnPendingLootRemove(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_PENDING_LOOT_REMOVE);
    ByteReader in(packet, packet[0]);
    u16 list = 0;
    u32 loot_id = 0;
    in.Skip(2);
    in.ReadU16(list);
    in.ReadU32(loot_id);
    // An id that is not pending is no error: the local decision may have removed it already.
    switch (list) {
        case PrivateList:
            group_loot.RemovePrivateSlot(loot_id);
            break;
        case LeaderList:
            group_loot.RemoveLeaderSlot(loot_id);
            break;
        case VoteList:
            group_loot.RemoveVoteSlot(loot_id);
            break;
        default:
            break;
    }
    return 1;
}
