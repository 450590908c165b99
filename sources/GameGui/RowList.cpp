// RowList: the scrolled list of rows of one height shared by the ignore and targets windows.
#include "sources/GameGui/RowList.h"

#include "sources/GameGui/FocusedFrame.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/Slider.h"
#include "sources/GameGui/ViewportFrame.h"
#include "sources/GlobalData.h"

using namespace lumora;

// Lays out rows of equal height in a content widget and ties its position to a slider that counts
// whole rows. StackRows gives the content its height and the slider its maximum; ScrollRowsByStep
// turns the slider's value back into the content's y, so both need the same row_height. The
// slider's maximum stands for the top of the list and 0 for its end. Restoring the focus comes
// before scrolling, because the view follows the focused row.
i16 StackRows(Widget* content, const ViewportFrame& view, i16 row_width, i16 row_height, Slider* slider) {
    i32 y = 0;
    for (Widget* row : content->Children()) {
        row->SetSize(row_width, row_height);
        row->SetPosition(0, static_cast<i16>(y));
        y += row->height;
    }
    content->SetSize(view.width, static_cast<i16>(y));
    const i32 excess = y - view.height;
    const i16 range = static_cast<i16>(excess > 0 ? excess : 0);
    // A partly hidden row still needs a step: a range of 50 with rows of 20 gives (50 + 19) / 20 =
    // 3.
    slider->SetMax(static_cast<u16>(range > 0 ? (range + row_height - 1) / row_height : 0));
    return range;
}

void ScrollRowsByStep(Widget* content, const Slider& slider, i16 row_height) {
    // With a maximum of 3, rows of 20 and value 1, y is -20 * (3 - 1) = -40.
    const i32 y = slider.max_value == 0 ? 0 : -row_height * (slider.max_value - slider.value);
    content->SetY(static_cast<i16>(y));
}

void ShowFocusedRow(const Widget& content, const ViewportFrame& view, Slider* slider) {
    ScrollToFocusedRow(content.FocusedChild(), content, view, *slider, 0);
}

void RestoreRowFocus(MenuBase* menu, i32 focused_index, u32 row_count, Widget* focused_row,
                     const Widget& content, const ViewportFrame& view, Slider* slider) {
    // The negative test must come first: cast to u32, -1 would pass as a huge index and focus the
    // last widget.
    if (focused_index < 0)
        menu->FocusFirst();
    else if (static_cast<u32>(focused_index) >= row_count)
        menu->FocusLast();
    else if (focused_row)
        focused_row->SetFocus();
    slider->SetValue(slider->value);
    ShowFocusedRow(content, view, slider);
}

void SetupNamedRow(FocusedFrame* row, LabelBox* name, GlobalData* data, const MenuBase* menu) {
    row->SetFocusable(true);
    row->SetMode(FrameMode::Stretched);
    row->SetPictures(nullptr, menu->GuiPicture(GPI_PX_BLUE_A_2));
    name->SetFont(data ? data->font_5 : nullptr);
    name->SetAlignment(Alignment::AlignCenterY | Alignment::AlignLeft);
    name->SetMargins(2, 0, 0, 5);
    name->SetMode(LabelMode::Ellipsis);
    name->SetFocusable(false);
    name->SetEnabled(false);
}
