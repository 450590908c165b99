// AwardBlock: one row of the quest dialog's awards: an item or a skill with its slot and its name.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/TextBox.h"
#include "sources/GameGui/Widget.h"

class BaseSlot;
struct GlobalData;
struct ItemData;
struct SkillData;

// The kinds of a quest award.
struct QuestAwardType {
    enum Enum : lumora::u16 { Item = 1, Skill = 2, Gold = 3, Reputation = 4 };
};

// One award of a quest dialog record as the dialog window reads it.
struct QuestAward {
    lumora::u16 type = 0;   // QuestAwardType
    lumora::i16 id = 0;     // item or skill id
    lumora::u32 value = 0;  // gold, signed reputation, or item count or skill number in the low 16 bits
};

// The award's item or skill in the session's tables, or null (also for another kind).
const ItemData* AwardItem(const GlobalData* g_data, const QuestAward& award);
const SkillData* AwardSkill(const GlobalData* g_data, const QuestAward& award);

// Focusable; its slot (an ItemSlot or a SkillSlot) is owned and replaced with a new award.
class AwardBlock : public Widget {
public:
    static constexpr lumora::i16 kHeight = 36;

    AwardBlock();
    // Deletes the slot.
    ~AwardBlock() override;

    // g_data and the name's text box: "fonts/sorvel_5b", left and centred vertically, margins 2, 0, 2, 5,
    // without input.
    void Init(GlobalData* data);
    // The slot for the award: an item slot with the item, its count (shown from 2) and durability 100 on
    // "bck_item", tinted name by the item's quality; or a skill slot with the skill's number and no bar.
    // False after the assertion of an item or skill the tables do not hold, or of another kind.
    bool SetAward(const QuestAward* new_award, lumora::i16 slot_id);
    // The row's name: the in-game string of the item's or skill's name.
    void FillName();
    // The slot fitted to its border at (4, (36 - height) / 2), the name filling the rest of the row.
    void Layout(lumora::i16 row_width);

    GlobalData* g_data = nullptr;
    const QuestAward* award = nullptr;  // inside the dialog's record; not owned
    BaseSlot* slot = nullptr;           // owned
    TextBox tb_name;
};
