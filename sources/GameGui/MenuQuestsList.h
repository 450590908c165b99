// MenuQuestsList: the quest list window.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/Slider.h"
#include "sources/GameGui/TextBox.h"
#include "sources/GameGui/ViewportFrame.h"

class QuestBlock;

// One row per quest of the session's quest log, in the log's order, built on every show and by every
// change of the log while shown, deleted on hide. The checked row is the active quest; at most one is
// checked. The right soft key (the quest operations) shows once a row had the focus.
class MenuQuestsList : public MenuBase {
public:
    static constexpr lumora::i16 kScrollId = 3;
    static constexpr lumora::i16 kFirstCheckId = 4;  // row i's check box has id 4 + i
    static constexpr lumora::i32 kListHeight = 208;  // the height the slider's maximum reckons with

    MenuQuestsList();
    // Deletes the rows.
    ~MenuQuestsList() override;

    // Applies the soft keys; enabled again under a closed window, the focus goes back to its row.
    void OnEnabledChanged() override;
    // The slider scrolls; a check box's Changed sets or clears the active quest and its FocusGained
    // remembers the row and shows the right soft key.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // Builds the rows, the common show steps, the list at its top, then help topic 6.
    void OnShow() override;
    // The common hide steps; the rows are deleted, the right soft key hidden and no row remembered.
    void OnHide() override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    void CreateContent() override;
    // The rows stacked at 35 pixels; the slider's maximum counts the rows below 208 pixels.
    void Layout() override;
    // The rows' titles and tints; the empty-log text exactly while there is no row.
    void FillContent() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    void OnLeftSoftKey() override;
    // The quest operations radial menu for the quest of the remembered row.
    void OnRightSoftKey() override;

    // While shown: the rows built again from the quest log; with relayout also laid out, filled and the
    // focus restored to the remembered row (the last one when the list got shorter).
    void Refresh(bool relayout);

    Frame fr_fake_window_frame;  // the window picture, over the list as its border
    ViewportFrame viewport;
    Widget content;  // holds the rows; moved up and down to scroll
    Slider slider;
    lumora::i16 scroll_range = 0;               // how far the rows can move up
    lumora::Vector<QuestBlock*> quests_blocks;  // owned, in the quest log's order
    TextBox tb_no_quests;
    lumora::i32 focused_slot_index = -1;  // the row that last gained the focus; -1 none

private:
    void DeleteBlocks();
    void ScrollContent();
    // Steps the slider until the focused row is fully visible above the soft keys.
    void ScrollToFocused();
    void RestoreFocus();
    // A check box changed: checked makes its quest the active one (unchecking every other), unchecked
    // leaves none.
    void OnCheckChanged(lumora::u32 block_index);
};
