// QuestsManager: the quest log's progress, texts, active quest and stored dialogs.
#include "sources/Quests/QuestsManager.h"

#include <cstring>

#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Quests/QuestFile.h"
#include "sources/SocialViews.h"
#include "sources/TextReader.h"

using lumora::i32;
using lumora::String;
using lumora::u32;
using lumora::WString;

namespace {

// Keeps the log's quest records in step with the progress packets. UpdateProgress finds or adds
// the record for a packet's name, reads its texts through LoadQuest when the stage differs, then
// copies the counters and refreshes the views. Records are heap objects held by pointer, while the
// active quest is held as an index into the same vector, so each removal has to adjust that index.
// Storing a dialog takes two steps: SaveNextQuestDialog arms a flag, and SaveQuestDialog needs it
// set and clears it on success.
WString StageSection(lumora::u8 stage) {
    WString section = u"stage";
    section += lumora::UIntToWStr(stage);
    return section;
}

WString CounterKey(u32 number, const WString& lang) {
    WString key = u"counter";
    key += lumora::UIntToWStr(number);
    key += lang;
    return key;
}

}  // namespace

QuestsManager::~QuestsManager() {
    for (Quest* quest : quests)
        delete quest;
    quests.clear();
}

// Linear search by exact name. The result is a position in quests, which is also what
// active_quest_index holds, so it is valid only until the next removal.
i32 QuestsManager::IndexOf(const String& name) const {
    for (u32 i = 0; i < quests.size(); ++i) {
        if (quests[i]->name == name)
            return static_cast<i32>(i);
    }
    return -1;
}

Quest* QuestsManager::FindQuest(const String& name) const {
    const i32 index = IndexOf(name);
    return index < 0 ? nullptr : quests[static_cast<u32>(index)];
}

// A packet with an unchanged stage skips the quest file and only moves the counters. The end
// stages 254 and 255 are handled before LoadQuest, because they name no section to read. After
// RemoveQuest the record is gone, so that branch must return without touching quest again.
void QuestsManager::UpdateProgress(const QuestProgress* quest_data) {
    LM_ASSERT(quest_data);
    Quest* quest = FindQuest(quest_data->name);
    const bool grew = quest == nullptr;
    if (grew) {
        quest = new Quest;
        quest->name = quest_data->name;
        quests.push_back(quest);
    }
    SocialViews& views = SessionViews(g_data);
    if (quest_data->stage != quest->stage) {
        if (quest_data->stage == 0) {
            lumora::ReportAssertFailure("false", __FILE__, __LINE__);
            return;
        }
        if (quest_data->stage == kStageCompleted || quest_data->stage == kStageAbandoned) {
            RemoveQuest(quest->name);
            views.RefreshQuestList();
            views.RefreshQuestProgress();
            return;
        }
        if (!LoadQuest(*quest, quest_data))
            return;
    }
    UpdateCounters(*quest_data, *quest);
    if (grew)
        views.RefreshQuestList();
    if (views.ProgressQuestName() == quest_data->name)
        views.RefreshQuestProgress();
}

// Replaces everything that depends on the stage: text, marker and counters. The counters are left
// at zero here, and UpdateProgress fills them from the same packet straight afterwards.
bool QuestsManager::LoadQuest(Quest& quest, const QuestProgress* quest_data) {
    LM_ASSERT(quest_data, false);
    TextReader quest_file;
    if (!LoadQuestFile(g_data, quest.name, quest_file))
        return false;
    quest.special = IsSpecialQuestName(quest.name) ? 1 : 0;
    const WString lang = QuestLanguageSuffix(g_data);
    if (lang.empty())
        return false;
    quest.title = quest_file.GetValue(u"general", QuestKey(u"name", lang));
    quest.stage = quest_data->stage;
    const WString section = StageSection(quest.stage);
    quest.stage_text = quest_file.GetValue(section, QuestKey(u"name", lang));

    const WString marker_str = quest_file.GetValue(section, u"marker");
    // A stage without a marker gets position (0, 0, 0) as well as has_marker 0; the flag is what
    // tells it from a marker that really lies at the origin.
    if (marker_str.empty()) {
        quest.marker = lumora::Vector3s{0, 0, 0};
        quest.has_marker = 0;
    } else {
        lumora::Vector3i marker_pos;
        LM_ASSERT(WStrToVector3i(marker_str, marker_pos), false);
        quest.marker =
            lumora::Vector3s{static_cast<lumora::i16>(marker_pos.x), static_cast<lumora::i16>(marker_pos.y),
                             static_cast<lumora::i16>(marker_pos.z)};
        quest.has_marker = 1;
    }

    quest.counter_names.clear();
    quest.counter_values.clear();
    quest.counter_totals.clear();
    // A progress packet carries four counters: a stage never has more.
    for (u32 j = 1; j <= kMaxCounters; ++j) {
        // Numbering in the file starts at 1 and must have no gaps: with counter1, counter2 and
        // counter4 present, reading stops at 3 and the stage has two counters. The three vectors
        // grow together, so one index serves name, value and total.
        WString counter = quest_file.GetValue(section, CounterKey(j, lang));
        if (counter.empty())
            break;
        quest.counter_names.push_back(counter);
        quest.counter_values.push_back(0);
        quest.counter_totals.push_back(0);
    }
    return true;
}

// Limited by both sides: a stage with two counters takes only the first two of the packet's four
// pairs, and the rest are ignored.
void QuestsManager::UpdateCounters(const QuestProgress& quest_data, Quest& quest) {
    for (u32 i = 0; i < quest.counter_names.size() && i < QuestProgress::kPairs; ++i) {
        quest.counter_values[i] = quest_data.values[i];
        quest.counter_totals[i] = quest_data.totals[i];
    }
}

void QuestsManager::LoadQuestTexts() {
    const WString lang = QuestLanguageSuffix(g_data);
    if (lang.empty())
        return;
    for (Quest* quest : quests) {
        TextReader quest_file;
        if (!LoadQuestFile(g_data, quest->name, quest_file))
            return;
        quest->title = quest_file.GetValue(u"general", QuestKey(u"name", lang));
        const WString section = StageSection(quest->stage);
        quest->stage_text = quest_file.GetValue(section, QuestKey(u"name", lang));
        // The number of counters is left as it is, so the new names still pair with the values and
        // totals already received. Counter j of the file is element j - 1.
        for (u32 j = 1; j <= quest->counter_names.size(); ++j)
            quest->counter_names[j - 1] = quest_file.GetValue(section, CounterKey(j, lang));
    }
}

void QuestsManager::RemoveQuest(const String& name) {
    const i32 index = IndexOf(name);
    if (index < 0) {
        lumora::ReportAssertFailure("it != quests.end()", __FILE__, __LINE__);
        return;
    }
    // The index is corrected while the record is still in the vector. With active quest 3 and
    // quest 1 removed, the active index becomes 2, where the same record lies after the erase.
    // Without an active quest the index is -1 and neither branch is taken.
    if (index == active_quest_index)
        ClearActiveQuest();
    else if (index < active_quest_index)
        SetActiveQuest(active_quest_index - 1);
    // UpdateProgress passes the record's own name by reference, so the last use of name must come
    // before the delete.
    SessionViews(g_data).CloseQuestOperations(name);
    delete quests[static_cast<u32>(index)];
    quests.erase(quests.begin() + index, quests.begin() + index + 1);
}

// A negative index is the normal state of no active quest and raises no assertion; only an index
// past the end does.
Quest* QuestsManager::ActiveQuest() const {
    if (active_quest_index < 0)
        return nullptr;
    if (static_cast<u32>(active_quest_index) >= quests.size()) {
        lumora::ReportAssertFailure("active_quest_index < quests.size()", __FILE__, __LINE__);
        return nullptr;
    }
    return quests[static_cast<u32>(active_quest_index)];
}

void QuestsManager::SetActiveQuest(i32 index) {
    if (index < 0 || static_cast<u32>(index) >= quests.size()) {
        lumora::ReportAssertFailure("index < quests.size()", __FILE__, __LINE__);
        return;
    }
    active_quest_index = index;
}

void QuestsManager::ClearActiveQuest() {
    active_quest_index = -1;
    SessionViews(g_data).ClearMapQuestMark();
}

bool QuestsManager::SaveNextQuestDialog() {
    if (save_next_quest_dialog) {
        lumora::ReportAssertFailure("save_next_quest_dialog == false", __FILE__, __LINE__);
        return false;
    }
    save_next_quest_dialog = 1;
    return true;
}

// The quest name starts at byte 2 of the dialog record. The flag is cleared only after the copy,
// so a dialog for an unknown quest leaves it armed.
bool QuestsManager::SaveQuestDialog(const lumora::u8 (&dialog_data)[Quest::kDialogSize]) {
    LM_ASSERT(save_next_quest_dialog, false);
    Quest* quest = FindQuest(QuestNameFromField(dialog_data + 2));
    if (!quest) {
        lumora::ReportAssertFailure("q != quests.end()", __FILE__, __LINE__);
        return false;
    }
    memcpy(quest->saved_dialog, dialog_data, Quest::kDialogSize);
    quest->has_saved_dialog = 1;
    save_next_quest_dialog = 0;
    return true;
}
