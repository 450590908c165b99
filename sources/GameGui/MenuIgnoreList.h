// MenuIgnoreList: the ignore list window.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/Slider.h"
#include "sources/GameGui/ViewportFrame.h"

class IgnoreMemberBlock;
struct IgnoreRecord;

// One row per hero of the session's ignore list (at most kMaxRows), built on every show and again at every
// change of the list while shown, deleted on hide. In mode 0 the rows are only viewed; in mode 1 choosing a
// row removes its hero from the list on the server and here, and closes the window.
class MenuIgnoreList : public MenuBase {
public:
    static constexpr lumora::i16 kScrollId = 3;
    static constexpr lumora::i16 kFirstRowId = 4;  // row i has id 4 + i
    static constexpr lumora::u32 kMaxRows = 1000;

    MenuIgnoreList();
    // Deletes the rows.
    ~MenuIgnoreList() override;

    // The soft keys; enabled again while shown, the focus goes back to the remembered row.
    void OnEnabledChanged() override;
    // The slider scrolls the rows; a row's Click chooses it, its FocusGained is remembered.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // Builds the rows, the common show steps, the first rows shown.
    void OnShow() override;
    // The common hide steps, then the rows are deleted and no row is remembered.
    void OnHide() override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    // The title by the mode; while shown in a game session, every row's name.
    void FillContent() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    void OnLeftSoftKey() override;

    // The ignore list changed: nothing while the window is hidden; shown, the rows are built again, and
    // with relayout laid out, filled and the remembered row focused. Without a game session, the assertion.
    // Heroes beyond the first kMaxRows get no row (an error line).
    virtual void Refresh(bool relayout);
    // Mode 1: the row's hero removed from the list on the server and here, then the window closes.
    void ChooseRow(lumora::u32 block_index);
    // Takes the entry's row out of a shown window (DropRow), lays the rest out again and closes the window
    // when no row is left.
    void RemoveRow(const IgnoreRecord* member);
    // Takes the entry's row out of a shown window before the entry leaves the list: the remembered row
    // keeps to its hero, one lower when an earlier row goes. Nothing is laid out and the window stays open
    // (the list's Refresh follows). False when the window is hidden or no row shows the entry.
    bool DropRow(const IgnoreRecord* member);

    ViewportFrame vf_rows;
    Widget w_rows;  // holds the rows; moved up and down to scroll
    Slider sl_scroll;
    LabelBox lb_title;
    lumora::i16 scroll_range = 0;                       // how far the rows can move up
    lumora::Vector<IgnoreMemberBlock*> members_blocks;  // owned, in the order of the list
    lumora::i32 focused_index = -1;                     // the row that last gained the focus
    lumora::u32 mode = 0;  // 0 lists the ignored heroes, 1 removes the chosen one

private:
    // Hands every row to Widget::DeleteLater: a row may be deleted from inside its own Click.
    void DeleteRows();
    void ScrollRows();
    void RestoreFocus();
};
