// The game session's handlers of the quest log's packets.
#include <cstring>

#include "engine/core/byte_reader.h"
#include "sources/GamePlay.h"
#include "sources/ServerPacketsHandlers.h"

using namespace lumora;

namespace {

// SVP_QUEST_DIALOG_OPEN: the name, the dialog number and the award count and flags come first.
constexpr u32 kDialogHeadSize = 16;
constexpr u32 kAwardsCountOffset = 13;
constexpr u32 kAwardSize = 8;
constexpr u8 kMaxAwards = 10;

}  // namespace

i32 GamePlay::OnUpdateQuestsProgress(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_UPDATE_QUESTS_PROGRESS);
    ByteReader in(packet, packet[0]);
    QuestProgress progress;
    u8 name[QuestsManager::kNameSize] = {};
    in.Skip(2);
    in.ReadBytes(name, QuestsManager::kNameSize);
    for (u16& value : progress.values)
        in.ReadU16(value);
    for (u16& total : progress.totals)
        in.ReadU16(total);
    in.ReadU8(progress.stage);
    progress.name = QuestNameFromField(name);
    quests_manager.UpdateProgress(&progress);
    return 1;
}

i32 GamePlay::OnQuestDialogOpen(const u8* packet) {
    const u32 size = packet[0];
    if (size < kDialogHeadSize)
        return RefusePacket(g_data, packet, "dialog record too short");
    // The record is always 96 bytes: what the packet lacks reads as 0, and only the awards it carries
    // count.
    u8 record[Quest::kDialogSize] = {};
    memcpy(record, packet, size < Quest::kDialogSize ? size : Quest::kDialogSize);
    const u32 present =
        (size < Quest::kDialogSize ? size - kDialogHeadSize : Quest::kDialogSize - kDialogHeadSize) /
        kAwardSize;
    u8& awards_count = record[kAwardsCountOffset];
    if (awards_count > kMaxAwards)
        awards_count = kMaxAwards;
    if (awards_count > present)
        awards_count = static_cast<u8>(present);

    if (!quests_manager.IsSavingNextQuestDialog()) {
        social_views->OpenQuestDialog(record);
        return 1;
    }
    HANDLER_ASSERT(quests_manager.SaveQuestDialog(record), "quests_manager.SaveQuestDialog(packet)");
    return 1;
}
