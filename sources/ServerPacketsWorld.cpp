// The game session's handlers of the heroes in view and of the actors' movement.
#include "engine/core/byte_reader.h"
#include "sources/Actors/BaseActor.h"
#include "sources/Cache.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/ServerPacketsHandlers.h"

using namespace lumora;

namespace {

constexpr u32 kHeaderSize = 2;
// The count and the ids of an enemy heroes record.
constexpr u32 kEnemyHeroesHeader = 4;
constexpr u32 kEnemyHeroSize = 2;
// The most ids a packet of 255 bytes carries.
constexpr u32 kMaxEnemyHeroes = (255 - kEnemyHeroesHeader) / kEnemyHeroSize;

// The u16 actor id every record of this group starts with.
u16 ReadActorId(ByteReader& in) {
    u16 actor_id = 0;
    in.Skip(kHeaderSize);
    in.ReadU16(actor_id);
    return actor_id;
}

constexpr char kCellRefused[] = "cell outside the location";

Point CellOf(const u8* cell) {
    return Point{cell[0], cell[1]};
}

}  // namespace

i32 GamePlay::OnAddEnemyHeroes(const u8* packet) {
    ByteReader in(packet, packet[0]);
    u16 count = 0;
    in.Skip(kHeaderSize);
    if (!in.ReadU16(count) || kEnemyHeroesHeader + kEnemyHeroSize * u32{count} > packet[0])
        return RefusePacket(g_data, packet, "count past the packet");
    u16 ids[kMaxEnemyHeroes];
    for (u32 i = 0; i < count; ++i)
        in.ReadU16(ids[i]);
    cache->AddPending(ids, count);
    return 1;
}

i32 GamePlay::OnRemoveActor(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_REMOVE_ACTOR);
    ByteReader in(packet, packet[0]);
    const u16 actor_id = ReadActorId(in);
    // The local hero leaves the world only through its own death.
    if (main_player_id >= 0 && actor_id == static_cast<u32>(main_player_id))
        return RefusePacket(g_data, packet, "the local hero");
    RemoveActor(actor_id, false);
    return 1;
}

i32 GamePlay::OnMove(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_MOVE);
    ByteReader in(packet, packet[0]);
    BaseActor* actor = FindActor(ReadActorId(in));
    if (!actor)
        return 1;
    if (!IsGridCell(packet + 4))
        return RefusePacket(g_data, packet, kCellRefused);
    actor->ClearTarget();
    actor->SetAttackRange(packet[8]);
    actor->MoveTo(CellOf(packet + 4), false);
    return 1;
}

i32 GamePlay::OnChase(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_CHASE);
    ByteReader in(packet, packet[0]);
    BaseActor* actor = FindActor(ReadActorId(in));
    if (!actor)
        return 1;
    u16 target_id = 0;
    in.ReadU16(target_id);
    // A target in view is chased; the packet's cell is walked to, and so looked over, only without it.
    if ((target_id == 0 || !FindActor(target_id)) && !IsGridCell(packet + 6))
        return RefusePacket(g_data, packet, kCellRefused);
    if (!actor->SetTargetId(target_id))
        actor->MoveTo(CellOf(packet + 6), false);
    actor->SetAttackRange(packet[10]);
    return 1;
}

i32 GamePlay::OnStop(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_STOP);
    ByteReader in(packet, packet[0]);
    BaseActor* actor = FindActor(ReadActorId(in));
    if (actor)
        actor->Stop();
    return 1;
}

i32 GamePlay::OnSetChaseRange(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_SET_CHASE_RANGE);
    ByteReader in(packet, packet[0]);
    BaseActor* actor = FindActor(ReadActorId(in));
    if (actor)
        actor->SetAttackRange(packet[4]);
    return 1;
}
