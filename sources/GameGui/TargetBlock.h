// TargetBlock: one row of the targets window: the action's icon in its border and the target's name.
#pragma once

#include "sources/Cursor.h"
#include "sources/GameGui/FocusedFrame.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/LabelBox.h"

class MenuBase;
struct GlobalData;

// Highlighted while focused. A first tap focuses the row; a tap on the focused row (every tap with
// click_on_touch) or Fire sends Click with the row's id.
class TargetBlock : public FocusedFrame {
public:
    static constexpr lumora::i16 kHeight = 17;

    TargetBlock();

    // The picture by the focus; gaining it sends FocusGained with the row's id.
    void OnFocusChanged() override;
    void HandleEvent(lumora::InputEvent& event) override;

    // Builds the parts with the pictures and font of the window's record.
    void Init(GlobalData* data, const MenuBase* menu);
    // The name by the object's class (GUI string 83 for a bare location exit) and the icon by the action;
    // an action without an icon asserts.
    void UpdateContent();
    // The icon in its border at the left, the name beside it; a border without picture asserts.
    void Layout();
    bool IsEmpty() const { return entry.object == nullptr; }

    GlobalData* g_data = nullptr;
    const MenuBase* menu = nullptr;  // gives the pictures
    Frame fr_icon;                   // the action's icon
    Frame fr_icon_border;            // drawn over the icon
    LabelBox lb_name;
    CursorTarget entry{nullptr, CursorActions::Reset};  // a copy of the cursor's entry; the object not owned
    bool click_on_touch = false;
};
