// MenuCharStats: the hero statistics window.
#include "sources/GameGui/MenuCharStats.h"

#include <initializer_list>

#include "engine/system/assert.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GlobalData.h"

using namespace lumora;

namespace {

// Shows nine pairs of labels as a two-column table in a centred picture frame. CreateContent
// styles the labels and attaches them, Layout takes the frame's place from its picture and stacks
// the rows, and FillContent writes the titles and values. A title and its value share one index
// across all three steps, and that index also picks the title's string.
constexpr i32 kFirstTitleString = 113;
// The window reads no hero value: every row shows this.
constexpr char16_t kStatValue[] = u"9999";

constexpr i16 kTop = 10;
constexpr i16 kRowHeight = 15;
constexpr i16 kTitleX = 5;
constexpr i16 kTitleWidth = 130;
constexpr i16 kValueX = 138;
constexpr i16 kValueWidth = 33;

}  // namespace

MenuCharStats::MenuCharStats() = default;

MenuCharStats::~MenuCharStats() = default;

void MenuCharStats::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_ITEM_INFO));
}

void MenuCharStats::SetupClientArea() {
    MenuBase::SetupClientArea();
    RemoveClientBackground(this);
}

void MenuCharStats::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuCharStats::CreateContent() {
    for (i32 i = 0; i < kRows; ++i) {
        LabelBox& title = stat_title_labels[i];
        LabelBox& value = stat_value_labels[i];
        title.SetFont(g_data ? g_data->font_5b : nullptr);
        title.SetTint(0, 0, -255);
        value.SetFont(g_data ? g_data->font_5 : nullptr);
        for (LabelBox* label : {&title, &value}) {
            label->SetAlignment(Alignment::kTopLeft);
            label->SetMargins(0, 1, 0, 0);
            label->SetFocusable(false);
            label->SetEnabled(false);
            window_frame.AddChild(label);
        }
    }
    SetRightSoftKeyVisible(0);
}

void MenuCharStats::Layout() {
    MenuBase::Layout();
    // SetupWindowFrame sets this picture, so it has to run before the first layout.
    LM_ASSERT(window_frame.Picture());
    CenterWindowFrame(this, window_frame.Picture());
    for (i32 i = 0; i < kRows; ++i) {
        // Row 0 starts at y 10 and row 8 at 10 + 15 * 8 = 130, so the table ends at y 145.
        const i16 y = static_cast<i16>(kTop + kRowHeight * i);
        stat_title_labels[i].SetPosition(kTitleX, y);
        stat_title_labels[i].SetSize(kTitleWidth, kRowHeight);
        stat_value_labels[i].SetPosition(kValueX, y);
        stat_value_labels[i].SetSize(kValueWidth, kRowHeight);
    }
}

void MenuCharStats::FillContent() {
    for (i32 i = 0; i < kRows; ++i) {
        // The titles use string ids 113 to 121, which must stay consecutive and in row order.
        stat_title_labels[i].SetText(GuiString(g_data, kFirstTitleString + i));
        stat_value_labels[i].SetText(WString(kStatValue));
    }
}

void MenuCharStats::OnLeftSoftKey() {
    Close();
}
