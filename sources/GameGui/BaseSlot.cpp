// BaseSlot: the layers, the input rules and the disabled tint of every slot.
#include "sources/GameGui/BaseSlot.h"

#include "engine/render/render2d.h"
#include "sources/Animation/DrawAnimationFrame.h"
#include "sources/GameGui/GuiPicture.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GlobalData.h"

using lumora::ColorShift;
using lumora::i16;
using lumora::kFixedOne;

namespace {

// The frames a disabled slot tints while it draws.
struct SavedTint {
    // Not owned; points at the slot itself or one of its two member frames for the length of one
    // Draw.
    Frame* frame;
    ColorShift tint;
    ColorShift applied_tint;
};

// Puts shift in place of the frame's own tint instead of adding to it, after saving both values. A
// flashing frame keeps its applied_tint.
void TintForDraw(SavedTint& saved, const ColorShift& shift) {
    saved.tint = saved.frame->tint;
    saved.applied_tint = saved.frame->applied_tint;
    saved.frame->tint = shift;
    if (saved.frame->flash_period == 0)
        saved.frame->applied_tint = shift;
}

// Tests flash_period just as TintForDraw does, so the period must not change between the two calls
// or applied_tint would not be put back correctly.
void RestoreAfterDraw(const SavedTint& saved) {
    saved.frame->tint = saved.tint;
    if (saved.frame->flash_period == 0)
        saved.frame->applied_tint = saved.applied_tint;
}

}  // namespace

BaseSlot::BaseSlot() {
    slot_border.SetFocusable(true);
}

// icon_frame is added before slot_border so that the border is drawn over the icon. Derived slots
// call this before InitNumberLabel, which reads g_data and adds the label after both frames.
void BaseSlot::Init(GlobalData* data) {
    g_data = data;
    AddChild(&icon_frame);
    AddChild(&slot_border);
    SetFocusable(true);
    SetAlignment(Alignment::kCentered);
    slot_border.SetAlignment(Alignment::kCentered);
    icon_frame.SetAlignment(Alignment::kCentered);
    icon_frame.SetEnabled(false);
}

// Reads the border's pictures, so SetBorder must have run. The icon frame grows to the full slot
// here, and its centred alignment keeps a smaller icon in the middle.
void BaseSlot::FitToBorder() {
    const lumora::Picture* picture =
        slot_border.normal_picture ? slot_border.normal_picture : slot_border.focused_picture;
    i16 w = 0;
    i16 h = 0;
    PictureSize(picture, w, h);
    slot_border.SetSize(w, h);
    SetSize(w, h);
    icon_frame.SetSize(w, h);
}

void BaseSlot::Click() {
    if (Enabled())
        OnCommand(static_cast<lumora::u16>(id), GuiCommands::Click);
}

void BaseSlot::OnFocusChanged() {
    if (IsFocused()) {
        OnCommand(static_cast<lumora::u16>(id), GuiCommands::FocusGained);
        return;
    }
    // A slot that is still selected keeps its border as it is when the focus leaves; otherwise the
    // border drops its own Selected bit and refreshes.
    if (!(flags & WidgetFlags::Selected)) {
        slot_border.flags &= ~WidgetFlags::Selected;
        slot_border.OnFocusChanged();
    }
}

void BaseSlot::HandleEvent(lumora::InputEvent& event) {
    if (event.handled)
        return;
    // Taken before Widget::HandleEvent, which may move the focus. A tap that only brings the focus
    // finds false here and sends no Click; the next tap finds true and does.
    const bool was_focused = IsFocused();
    Widget::HandleEvent(event);
    if (event.handled || !Enabled())
        return;
    const bool press = IsKeyDown(event, lumora::KeyCode::Fire) || event.type == lumora::PenDown;
    if (press && ((was_focused && IsFocused()) || click_on_first_tap)) {
        OnCommand(static_cast<lumora::u16>(id), GuiCommands::Click);
        event.handled = 1;
    }
}

void BaseSlot::Draw(lumora::Render2D* render) {
    const bool tinted = !Enabled() && !disabled_tint.IsZero();
    // The slot, its icon and its border are the frames tinted here. Other children, such as a
    // number label, are not in the list and keep their own tint fields.
    SavedTint saved[3] = {{this, {}, {}}, {&icon_frame, {}, {}}, {&slot_border, {}, {}}};
    if (tinted) {
        for (SavedTint& entry : saved)
            TintForDraw(entry, disabled_tint);
    }
    DrawPicture(render);
    DrawChildren(render);
    dirty = 0;
    // tinted was decided before drawing, so the restore matches exactly what was saved.
    if (tinted) {
        for (const SavedTint& entry : saved)
            RestoreAfterDraw(entry);
    }
}

void BaseSlot::SetBackground(lumora::u32 with_background) {
    SetPicture(with_background ? SharedPicture(g_data, GPI_BCK_ITEM) : nullptr);
}

void BaseSlot::SetBorder(bool with_bar) {
    if (with_bar)
        slot_border.SetPictures(SharedPicture(g_data, GPI_FR_SLOT_DUR),
                                SharedPicture(g_data, GPI_FR_SLOT_FOCUSED_DUR));
    else
        slot_border.SetPictures(SharedPicture(g_data, GPI_FR_SLOT),
                                SharedPicture(g_data, GPI_FR_SLOT_FOCUSED));
}

// Leaves the border alone: the caller chooses it with SetBorder and then calls FitToBorder, as
// BonusSlot::SetBonus does for a null record.
void BaseSlot::ShowEmpty(LabelBox& label) {
    SetBackground(empty_background);
    ShowIcon(nullptr);
    label.SetText(lumora::WString());
}

void BaseSlot::ShowIcon(const lumora::Picture* icon) {
    icon_frame.SetPicture(icon);
    // Follows SetPicture because the size comes from the frame's picture fields. This undoes the
    // slot-wide size that FitToBorder gave the icon frame.
    icon_frame.SetSize(icon_frame.picture_width, icon_frame.picture_height);
}

// Works from the current screen position, so it must be up to date: a slot at (100, 40) puts its
// bar at (106, 68).
void BaseSlot::PlaceBar(i16& bar_x, i16& bar_y) const {
    bar_x = static_cast<i16>(screen_x + kBarDx);
    bar_y = static_cast<i16>(screen_y + kBarDy);
}

void BaseSlot::FitLabel(BaseSlot& slot, LabelBox& label) {
    label.SetSize(slot.width, slot.height);
    label.SetPosition(0, 0);
    label.UpdateScreenPosition();
}

// Call after Init, since the digits font comes from g_data; without g_data the label gets no font.
void BaseSlot::InitNumberLabel(LabelBox& label) {
    AddChild(&label);
    label.SetFont(g_data ? g_data->font_digits : nullptr);
    label.SetAlignment(Alignment::AlignRight | Alignment::AlignBottom);
    label.SetMargins(0, 0, 5, 6);
    label.SetFocusable(false);
    label.SetEnabled(false);
}

// Needs a g_data with a renderer. width is a fixed-point scale like the background's 20 *
// kFixedOne, so 10 * kFixedOne passes half of that factor.
void DrawSlotBar(GlobalData* g_data, i16 x, i16 y, lumora::Fixed width, const ColorShift& back,
                 const ColorShift& fill) {
    lumora::Render2D* render = g_data->render;
    const ColorShift saved = render->GetColorShift();
    render->SetColorShift(ColorShift::Sum(saved, back));
    DrawAnimationFrame(g_data, SharedPicture(g_data, GPI_PX_BLACK), x, y, 20 * kFixedOne, 3 * kFixedOne, 0, 0,
                       0, 5, ColorShift(), 255, 0xFFFF, nullptr);
    // Starts again from saved, so the background's shift does not leak into the fill.
    render->SetColorShift(ColorShift::Sum(saved, fill));
    DrawAnimationFrame(g_data, SharedPicture(g_data, GPI_DURABILITY), x, y, width, kFixedOne, 0, 0, 0, 10,
                       ColorShift(), 255, 0xFFFF, nullptr);
    render->SetColorShift(saved);
}
