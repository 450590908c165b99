// QuestsManager: the hero's quest log: the progress the server reports, the texts read from the quest
// files in the player's language, the active quest and the stored quest dialogs.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/Quests/Quest.h"
#include "sources/Quests/QuestFile.h"

struct GlobalData;

// What one progress packet says.
struct QuestProgress {
    static constexpr lumora::u32 kPairs = 4;

    lumora::String name;
    lumora::u16 values[kPairs] = {};
    lumora::u16 totals[kPairs] = {};
    lumora::u8 stage = 0;  // 1..253 a stage; 254 and 255 end the quest
};

// Owns its records; each keeps its address while it is in the log, in the order the quests first
// appeared. After each change the quest windows are refreshed.
class QuestsManager {
public:
    // Bytes of a quest name on the wire; counters a stage may have (the pairs a progress packet carries).
    static constexpr lumora::u32 kNameSize = kQuestNameSize;
    static constexpr lumora::u32 kMaxCounters = QuestProgress::kPairs;
    static constexpr lumora::u8 kStageCompleted = 254;
    static constexpr lumora::u8 kStageAbandoned = 255;

    QuestsManager() = default;
    ~QuestsManager();
    QuestsManager(const QuestsManager&) = delete;
    QuestsManager& operator=(const QuestsManager&) = delete;

    // A new name adds a record; a new stage reads its texts (stage 0 of a known quest is an assertion),
    // 254 or 255 removes the quest; then the counters take the packet's values.
    void UpdateProgress(const QuestProgress* quest_data);
    // Enters the packet's stage into the quest and reads its texts from the quest file; false after an
    // assertion (missing file, no language, bad marker).
    bool LoadQuest(Quest& quest, const QuestProgress* quest_data);
    // The first values and totals of the packet, one per counter of the quest.
    static void UpdateCounters(const QuestProgress& quest_data, Quest& quest);
    // Every quest reads its title, stage text and counter names again in the current language.
    void LoadQuestTexts();
    // Drops the quest (an assertion when it is not in the log); the active index follows it.
    void RemoveQuest(const lumora::String& name);
    // The record of that name, or null.
    Quest* FindQuest(const lumora::String& name) const;

    // The active quest's record, or null (an assertion for an index past the log).
    Quest* ActiveQuest() const;
    // An index past the log is an assertion and changes nothing.
    void SetActiveQuest(lumora::i32 index);
    // No quest is active; the world map takes the quest mark off.
    void ClearActiveQuest();

    // The next quest dialog is stored instead of shown; false after the assertion of a second arming.
    bool SaveNextQuestDialog();
    bool IsSavingNextQuestDialog() const { return save_next_quest_dialog != 0; }
    // Stores the dialog record in its quest and disarms; false after an assertion (not armed, no such
    // quest).
    bool SaveQuestDialog(const lumora::u8 (&dialog_data)[Quest::kDialogSize]);

    GlobalData* g_data = nullptr;
    lumora::Vector<Quest*> quests;  // owned
    lumora::u32 save_next_quest_dialog = 0;
    lumora::i32 active_quest_index = -1;

private:
    lumora::i32 IndexOf(const lumora::String& name) const;
};
