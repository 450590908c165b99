// IgnoreMemberBlock: one row of the ignore list window.
#include "sources/GameGui/IgnoreMemberBlock.h"

#include "sources/GameGui/RowList.h"

using namespace lumora;

// Builds a list row from a single name label and turns focus and input into commands for its
// window. Layout copies the row's current size into the label, so it has to run again after a
// resize.
IgnoreMemberBlock::IgnoreMemberBlock() {
    AddChild(&lb_name);
}

void IgnoreMemberBlock::Init(GlobalData* data, const MenuBase* menu) {
    g_data = data;
    SetupNamedRow(this, &lb_name, data, menu);
}

void IgnoreMemberBlock::Layout() {
    lb_name.SetPosition(0, 0);
    lb_name.SetSize(width, height);
}

void IgnoreMemberBlock::OnFocusChanged() {
    UpdatePicture();
    if (IsFocused())
        SendCommand(GuiCommands::FocusGained);
}

void IgnoreMemberBlock::HandleEvent(InputEvent& event) {
    // An event already handled elsewhere, or one reaching a disabled row, is left untouched.
    if (event.handled || !Enabled())
        return;
    HandleChoiceEvent(event, click_on_touch);
}
