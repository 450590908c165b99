// FocusedFrame: the picture by focus state, and focusing on a tap.
#include "sources/GameGui/FocusedFrame.h"

using namespace lumora;

// Chooses between two pictures by focus and enabled state, and turns input into focus and clicks.
// Every state change goes through UpdatePicture. Rows that can be chosen use HandleChoiceEvent in
// place of HandleEvent.
FocusedFrame::FocusedFrame() {
    SetFocusable(true);
}

void FocusedFrame::SetPictures(const lumora::Picture* normal, const lumora::Picture* focused) {
    normal_picture = normal;
    focused_picture = focused;
    UpdatePicture();
}

void FocusedFrame::UpdatePicture() {
    const bool show_focused =
        IsFocused() || (focus_when_selected && !Enabled() && (flags & WidgetFlags::Selected) != 0);
    SetPicture(show_focused ? focused_picture : normal_picture);
}

void FocusedFrame::HandleEvent(InputEvent& event) {
    if (event.handled || !Enabled())
        return;
    Widget::HandleEvent(event);
    if (event.type == PenDown && CanFocus())
        SetFocus();
}

void FocusedFrame::HandleChoiceEvent(InputEvent& event, bool click_on_touch) {
    // Taken before the children and SetFocus can change the focus; read later, a first tap would
    // look like a second one and click at once.
    const bool had_focus = IsFocused();
    Widget::HandleEvent(event);
    if (event.handled || !Enabled())
        return;
    const bool pen = event.type == PenDown;
    if (pen && CanFocus())
        SetFocus();
    // Checks IsFocused again, because the focus request may not have succeeded or a child may have
    // moved the focus.
    if (!(IsKeyDown(event, Fire) && IsFocused()) && !(pen && (click_on_touch || (had_focus && IsFocused()))))
        return;
    event.handled = 1;
    SendCommand(GuiCommands::Click);
}
