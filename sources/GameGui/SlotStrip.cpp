// SlotStrip: building, placing, scrolling and navigating the row of item slots of the item windows.
#include "sources/GameGui/SlotStrip.h"

#include "engine/system/assert.h"
#include "sources/GameGui/BaseSlot.h"
#include "sources/GameGui/Button.h"
#include "sources/GameGui/ItemInfo.h"
#include "sources/GameGui/ItemSlot.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/Selector.h"
#include "sources/GameGui/ViewportFrame.h"

using namespace lumora;

namespace {

// Runs a single row of item slots that slides sideways inside a viewport, working through pointers
// on widgets and a slot list held by the window. Create attaches the widgets, AddItemSlot and
// FillUp append to strip and list together, UpdateMaximum derives the selector's range from the
// list, and Layout places everything. The selector's value drives Scroll, ScrollToFocused turns a
// focus move into selector steps, and the key methods pass the focus between strip and panel. List
// order must match strip order, because Layout and KeyRight rely on it.
constexpr u32 kSourceFlashPeriod = 7;
const ColorShift kSourceFlashTint{10, 30, 55};
constexpr u16 kCountThreshold = 2;
// Past this many pixels right of the view's left edge a slot is beyond the fifth place.
constexpr i32 kLastPlaceX = 4 * SlotStrip::kSlotStep;

void SetupBigArrow(Button* arrow, const MenuBase* menu, GuiPictureId normal, GuiPictureId pressed) {
    const Picture* picture = menu->GuiPicture(normal);
    arrow->SetPictures(picture, picture, menu->GuiPicture(pressed), picture);
    // The size below is read from the arrow's own picture fields, so the pictures are set and the
    // state applied first.
    arrow->ApplyState();
    arrow->SetSize(arrow->picture_width, arrow->picture_height);
}

}  // namespace

SlotStrip::SlotStrip(MenuBase* menu, ViewportFrame* view, Widget* strip, Selector* selector,
                     Vector<BaseSlot*>* slots, ItemInfo* panel)
    : menu(menu), view(view), strip(strip), selector(selector), slots(slots), panel(panel) {}

void SlotStrip::Create() {
    selector->id = kFirstMenuWidgetId;
    selector->SetFocusable(false);
    selector->SetMax(0);
    selector->value = 0;
    SetupBigArrow(&selector->right_arrow, menu, GPI_BTN_SEL_BIG_RIGHT, GPI_BTN_SEL_BIG_RIGHT_PR);
    SetupBigArrow(&selector->left_arrow, menu, GPI_BTN_SEL_BIG_LEFT, GPI_BTN_SEL_BIG_LEFT_PR);
    view->tab_order = 1;
    view->SetFocusable(true);
    strip->SetFocusable(true);
    menu->window_frame.AddChild(selector);
    menu->window_frame.AddChild(view);
    view->AddChild(strip);
}

void SlotStrip::Layout() {
    const i16 arrow_width = selector->left_arrow.width;
    // A frame 176 wide with arrows of 8 leaves 160, exactly five steps of 32.
    const i16 between = static_cast<i16>(menu->window_frame.width - 2 * arrow_width);
    selector->value_frame.SetSize(between, kSlotStep);
    selector->SetSize(static_cast<i16>(2 * arrow_width + between), kSlotStep);
    selector->SetPosition(0, 1);
    selector->Layout();
    view->SetPosition(arrow_width, 0);
    view->SetSize(between, kSlotStep);
    strip->SetPosition(0, 0);
    i16 x = 0;
    for (BaseSlot* slot : *slots) {
        slot->SetPosition(x, 1);
        slot->FitToBorder();
        // Uses the width after FitToBorder, so each slot starts where the fitted one before it
        // ends. Scroll counts on kSlotStep pixels per slot, whatever widths add up here.
        x = static_cast<i16>(x + slot->width);
    }
    strip->SetSize(x, kSlotStep);
}

void SlotStrip::LayoutWithPanel() {
    // The order matters: the window's height needs the panel's, Layout needs the window's width,
    // and the panel's position needs the view that Layout has placed.
    panel->Layout();
    Frame& window = menu->window_frame;
    LM_ASSERT(window.Picture());
    window.SetSize(MenuBase::kClientAreaWidth, static_cast<i16>(window.picture_height + panel->height));
    // The vertical offset centres the client area, not the window's own height, so the window's
    // top stays put however tall the panel is.
    window.SetPosition(static_cast<i16>((menu->width - MenuBase::kClientAreaWidth) >> 1),
                       static_cast<i16>((menu->height - MenuBase::kClientAreaHeight) >> 1));
    Layout();
    panel->SetPosition(0, static_cast<i16>(view->y + view->height + 1));
}

ItemSlot* SlotStrip::AddItemSlot(i16 id, i16 tab_order, const InventorySlot* inv_slot) {
    auto* slot = new ItemSlot;
    slot->Init(menu->g_data);
    slot->id = id;
    slot->tab_order = tab_order;
    slot->SetItem(inv_slot, kCountThreshold, 1);
    strip->AddChild(slot);
    // The strip shows the slot but the list is how it is found and deleted, so a slot has to enter
    // both.
    slots->push_back(slot);
    return slot;
}

void SlotStrip::MarkSourceSlot(BaseSlot* slot) {
    slot->slot_border.flash_period = kSourceFlashPeriod;
    slot->slot_border.SetColorShift(kSourceFlashTint);
    slot->slot_border.EnableTintWhenDisabled();
}

void SlotStrip::FillUp(i16 next_id, i16 next_tab_order) {
    // AddItemSlot grows the list, which ends the loop. Three slots with next_id 13 gain ids 13 and
    // 14; five or more gain none.
    while (slots->size() < kSlotsInView) {
        ItemSlot* slot = AddItemSlot(next_id++, next_tab_order++, nullptr);
        slot->SetEmptyBackground(0);
        // Repeats the SetItem of AddItemSlot with 0 as the last argument, since that call passed 1
        // and filler slots show no background.
        slot->SetItem(nullptr, kCountThreshold, 0);
    }
}

void SlotStrip::UpdateMaximum() {
    const u32 count = slots->size();
    // Eight slots give 3, so the last position shows slots 3 to 7. The comparison keeps the
    // unsigned subtraction from wrapping.
    selector->SetMax(static_cast<u16>(count > kSlotsInView ? count - kSlotsInView : 0));
}

void SlotStrip::DeleteSlots() {
    // The list stays whole until every slot is out of the tree: a slot reports to the window on its way.
    for (BaseSlot* slot : *slots)
        Widget::DeleteLater(slot);
    slots->clear();
}

void SlotStrip::Scroll() {
    if (selector->max_value == 0)
        return;
    // The value is the index of the leftmost slot in view, so it has to name an existing slot
    // before the strip moves.
    if (selector->value >= slots->size()) {
        ReportAssertFailure("sel_selector.Value() < slots.size()", __FILE__, __LINE__);
        return;
    }
    // Value 2 puts the strip at x = -64, with the third slot at the view's left edge.
    strip->SetX(static_cast<i16>(-kSlotStep * selector->value));
}

bool SlotStrip::ScrollToFocused() {
    const BaseSlot* focused_slot = FocusedSlot();
    LM_ASSERT(focused_slot, false);
    // Screen positions already include the current scroll, so d is the distance still to cover. A
    // slot 64 pixels left of the view gives d = 64 and two steps back. One 192 pixels to the right
    // gives (192 - 128) / 32 = 2 steps on, which brings it to the fifth place. From 0 to -128
    // nothing moves.
    const i32 d = i32{view->screen_x} - focused_slot->screen_x;
    if (d > 0)
        selector->Decrease(static_cast<u16>(d / kSlotStep));
    else if (d < -kLastPlaceX)
        selector->Increase(static_cast<u16>((-d - kLastPlaceX) / kSlotStep));
    return true;
}

BaseSlot* SlotStrip::FocusedSlot() const {
    for (BaseSlot* slot : *slots) {
        if (slot->IsFocused())
            return slot;
    }
    return nullptr;
}

void SlotStrip::KeyLeft() {
    if (panel->IsFocused())
        panel->MoveFocusLeft();
    else
        menu->FocusPrev();
}

void SlotStrip::KeyRight() {
    if (panel->IsFocused()) {
        panel->FocusNextSlot();
        return;
    }
    const BaseSlot* focused = FocusedSlot();
    // Stops here because FocusNext would carry the focus out of the strip. Empty slots from FillUp
    // count as well, so the last one may be a filler.
    if (focused && !slots->empty() && focused == slots->back())
        return;
    menu->FocusNext();
}

void SlotStrip::KeyUp() {
    if (panel->IsFocused())
        panel->MoveFocusUp();
}

void SlotStrip::KeyDown() {
    if (panel->IsFocused()) {
        panel->MoveFocusDown();
        return;
    }
    // The first part is chosen inside the panel before the panel itself takes the focus; a panel
    // without parts just takes the focus.
    if (Widget* first = panel->FirstByTabOrder())
        first->FocusFirst();
    panel->SetFocus();
}
