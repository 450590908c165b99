// QuestBlock: one row of the quest list: a check box with the quest's title that marks the active quest.
#pragma once

#include "sources/GameGui/CheckBox.h"
#include "sources/GameGui/FocusedFrame.h"

class MenuBase;
struct GlobalData;

// Shows "px_blue_a_2" stretched while focused and nothing otherwise. Gaining the focus sends FocusGained
// with the check box's id, so that the list learns which row holds it.
class QuestBlock : public FocusedFrame {
public:
    static constexpr lumora::i16 kHeight = 35;

    QuestBlock() = default;
    void OnFocusChanged() override;

    // The pictures of the row and of its check box, the caption's font and margins.
    void Setup(GlobalData* data, const MenuBase* menu);
    // The check box (T - 8) x 35, centred in a row of that width.
    void Layout(lumora::i16 row_width);

    CheckBox chk_quest;
    GlobalData* g_data = nullptr;
};
