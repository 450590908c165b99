// IgnoreMemberBlock: one row of the ignore list window: the ignored hero's name.
#pragma once

#include "sources/GameGui/FocusedFrame.h"
#include "sources/GameGui/LabelBox.h"

class MenuBase;
struct GlobalData;
struct IgnoreRecord;

// Highlighted while focused. A first tap focuses the row; a tap on the focused row (every tap with
// click_on_touch) or Fire sends Click with the row's id.
class IgnoreMemberBlock : public FocusedFrame {
public:
    static constexpr lumora::i16 kHeight = 20;

    IgnoreMemberBlock();

    // The picture by the focus; gaining it sends FocusGained with the row's id.
    void OnFocusChanged() override;
    void HandleEvent(lumora::InputEvent& event) override;

    // Builds the name label with the font and pictures of the window's record.
    void Init(GlobalData* data, const MenuBase* menu);
    // The name fills the row.
    void Layout();
    bool IsEmpty() const { return member == nullptr; }

    GlobalData* g_data = nullptr;
    LabelBox lb_name;
    const IgnoreRecord* member = nullptr;  // the entry of the ignore list shown; not owned
    bool click_on_touch = false;
};
