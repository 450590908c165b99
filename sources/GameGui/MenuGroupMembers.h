// MenuGroupMembers: the party members window.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/Slider.h"
#include "sources/GameGui/ViewportFrame.h"

class GroupMember;
class GroupMemberBlock;

// One row per member to choose from, built on every show from the current party and deleted on hide;
// leaving members lose their rows while it is shown. Choosing a row removes the member, hands over the
// leadership or allots a leader-loot item (each sent to the server, then the window closes), or, in the
// view mode, does nothing.
class MenuGroupMembers : public MenuBase {
public:
    // What choosing a row does.
    enum GroupMembersModes : lumora::u32 {
        Remove = 0,      // the leader removes a member
        MakeLeader = 1,  // the leadership goes to a member
        View = 2,        // nothing: the list is only looked at
        Allot = 3,       // the leader gives a leader-loot item to a member
    };
    static constexpr lumora::i16 kScrollId = 3;
    static constexpr lumora::i16 kFirstRowId = 4;  // row i has id 4 + i
    // The hero's own row and the seven other members the party holds at most.
    static constexpr lumora::u32 kMaxRows = 8;

    MenuGroupMembers();
    // Deletes the rows.
    ~MenuGroupMembers() override;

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
    // The title by the mode; while shown in a game session, every row's name and class icon.
    void FillContent() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    void OnLeftSoftKey() override;

    // The row's member removed, made leader or given the item by the server, as the mode says.
    void ChooseMember(lumora::u32 block_index);
    // Takes the member's row out of a shown window, keeping the focus on the member it was on; closes the
    // window when no row is left, or in the allot mode when one is.
    void RemoveMember(const GroupMember* member);
    // Steps the slider until the focused row lies inside the view.
    void EnsureFocusedBlockVisible();

    ViewportFrame slot_viewport;
    Widget member_list;  // holds the rows; moved up and down to scroll
    Slider scroll_slider;
    LabelBox title;
    lumora::i16 scroll_range = 0;                      // how far the rows can move up
    lumora::Vector<GroupMemberBlock*> members_blocks;  // owned, in the order of the party
    lumora::i32 focused_index = -1;                    // the row that last gained the focus
    lumora::u32 mode = 0;                              // GroupMembersModes
    lumora::u32 value = 0;  // the loot id of the allotted leader-loot item in mode 3, else 0

private:
    void BuildBlocks();
    void AddBlock(const GroupMember* member);
    // Hands every row to Widget::DeleteLater: a row may be deleted from inside its own Click.
    void DeleteBlocks();
    void ScrollRows();
    void RestoreFocus();
};
