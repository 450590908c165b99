// GroupMemberBlock: one row of the party members window: the member's class icon in its border and name.
#pragma once

#include "sources/GameGui/FocusedFrame.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/LabelBox.h"

class GroupMember;
class MenuBase;
struct GlobalData;

// Highlighted while focused. A first tap focuses the row; a tap on the focused row (every tap with
// click_on_first_tap) or Fire sends Click with the row's id.
class GroupMemberBlock : public FocusedFrame {
public:
    static constexpr lumora::i16 kHeight = 20;

    GroupMemberBlock();

    // The picture by the focus; gaining it sends FocusGained with the row's id.
    void OnFocusChanged() override;
    void HandleEvent(lumora::InputEvent& event) override;

    // Builds the parts with the pictures and font of the window's record.
    void Init(GlobalData* data, const MenuBase* menu);
    // The member's name and the icon "icon_class_<class>"; a class above 12 asserts and leaves the icon
    // unset. A row without a member shows neither.
    void Fill();
    // The icon in its border at the left, the name beside it; a border without picture asserts.
    void Layout();
    bool IsEmpty() const { return member == nullptr; }

    GlobalData* g_data = nullptr;
    const MenuBase* menu = nullptr;  // gives the pictures
    Frame class_icon;
    Frame fr_icon_border;  // drawn over the icon
    LabelBox name_label;
    const GroupMember* member = nullptr;  // the party's record shown; not owned
    bool click_on_first_tap = false;
};
