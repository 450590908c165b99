// CheckBox: the state's picture, the caption beside it, and toggling by Fire and taps.
#include "sources/GameGui/CheckBox.h"

using namespace lumora;

namespace {

// Draws a two-state picture with a text caption to its right and reports changes through the
// Changed command. SetChecked and Toggle store the state, then UpdateLayout swaps the picture and
// refits the caption, and only then is the command sent. The size setters refit the caption as
// well, all through SizeCaption.
constexpr u16 kLeftCentred = Alignment::AlignLeft | Alignment::AlignCenterY;

}  // namespace

CheckBox::CheckBox() {
    caption.SetFocusable(false);
    caption.SetEnabled(false);
    caption.SetAlignment(kLeftCentred);
    AddChild(&caption);
    SetFocusable(true);
    SetAlignment(kLeftCentred);
}

void CheckBox::SizeCaption(i16 w, i16 h) {
    // Compared before SetSize overwrites the old values. Toggling between pictures of equal width
    // thus does not wrap the caption again.
    const bool changed = caption.width != w || caption.height != h;
    caption.SetSize(w, h);
    if (changed)
        caption.Reflow();
}

void CheckBox::UpdateLayout() {
    // Must come first, because the caption's room depends on the width of the new picture. At
    // width 100, a picture 16 wide leaves the caption 84 at x 16; with no picture it gets all 100
    // at x 0.
    SetPicture(checked ? picture_checked : picture_unchecked);
    const i16 pw = picture ? picture_width : 0;
    SizeCaption(static_cast<i16>(width - pw), height);
    caption.SetX(pw);
}

void CheckBox::SetPictures(const lumora::Picture* checked_picture, const lumora::Picture* unchecked_picture) {
    picture_checked = checked_picture;
    picture_unchecked = unchecked_picture;
    UpdateLayout();
}

void CheckBox::SetChecked(bool flag) {
    checked = flag ? 1 : 0;
    UpdateLayout();
    SendCommand(GuiCommands::Changed);
}

void CheckBox::Toggle() {
    checked = checked ? 0 : 1;
    UpdateLayout();
    SendCommand(GuiCommands::Changed);
}

void CheckBox::SetSize(i16 w, i16 h) {
    // Works from the w passed in, because the check box's own width is not updated until the next
    // line.
    SizeCaption(static_cast<i16>(w - (picture ? picture_width : 0)), h);
    Widget::SetSize(w, h);
}

void CheckBox::SetWidth(i16 w) {
    SizeCaption(static_cast<i16>(w - (picture ? picture_width : 0)), caption.height);
    Widget::SetWidth(w);
}

void CheckBox::SetHeight(i16 h) {
    SizeCaption(caption.width, h);
    Widget::SetHeight(h);
}

void CheckBox::Update() {
    if (!Visible())
        return;
    Frame::Update();
}

void CheckBox::HandleEvent(InputEvent& event) {
    Widget::HandleEvent(event);
    // The base class sees the event first; if it marks the event handled there, the state does not
    // toggle.
    if (event.handled || !Enabled())
        return;
    if (IsKeyDown(event, Fire) || event.type == PenDown) {
        Toggle();
        event.handled = 1;
    }
}
