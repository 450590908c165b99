// MenuTargets: the target list window.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/Slider.h"
#include "sources/GameGui/ViewportFrame.h"

class BaseObject;
class TargetBlock;

// One row per entry of the cursor's target list (at most kMaxRows), built on every show and deleted on
// hide. Choosing a row performs its action on its target and closes the window; while it is shown the
// focused row's hero or monster is in the game screen's target panel. Objects that leave the world are
// taken out of the rows (RemoveActor).
class MenuTargets : public MenuBase {
public:
    static constexpr lumora::i16 kScrollId = 3;
    static constexpr lumora::i16 kFirstRowId = 4;  // row i has id 4 + i
    static constexpr lumora::u32 kMaxRows = 1000;

    MenuTargets();
    // Deletes the rows.
    ~MenuTargets() override;

    // The focused row's target to the game screen's panel, then the menu's update.
    void Update() override;
    // The soft keys; enabled again while shown, the focus goes back to the remembered row.
    void OnEnabledChanged() override;
    // The slider scrolls the rows; a row's Click chooses it, its FocusGained is remembered.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // Builds the rows, the common show steps (the first row focused), the first rows shown.
    void OnShow() override;
    // The common hide steps, then the rows are deleted and no row is remembered.
    void OnHide() override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    // While shown in a game session, every row's name and icon.
    void FillContent() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    void OnLeftSoftKey() override;

    // Takes the last row holding the object out of a shown window and closes it when no row is left; the
    // focus stays on the row it was on, or on the row that took the removed one's place.
    void RemoveActor(const BaseObject* object);
    // The row's action on its target, then the window closes.
    void ChooseTarget(lumora::u32 block_index);

    ViewportFrame vf_rows;
    Widget w_rows;  // holds the rows; moved up and down to scroll
    Slider sl_scroll;
    lumora::i16 scroll_range = 0;                 // how far the rows can move up
    lumora::Vector<TargetBlock*> targets_blocks;  // owned, in the order of the cursor's list
    lumora::i32 focused_slot_index = -1;          // the row that last gained the focus

private:
    void BuildRows();
    // Hands every row to Widget::DeleteLater: a row may be deleted from inside its own Click.
    void DeleteRows();
    void ScrollRows();
    void ShowFocusedTarget();
    void RestoreFocus();
};
