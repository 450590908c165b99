// The text of the two message boxes, which share one window and layout.
#include "sources/GameGui/MessageBoxText.h"

#include "engine/core/types.h"
#include "sources/GameGui/Alignment.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/TextBox.h"
#include "sources/GlobalData.h"

using namespace lumora;

namespace {

// Total over both sides, not per side: PlaceMessageText halves what is left over, so the text
// keeps 10 pixels clear at the left and right.
constexpr i16 kSideRoom = 20;
constexpr i16 kBottomMargin = 8;

}  // namespace

void SetupMessageText(MenuBase* menu, TextBox* text_box) {
    menu->window_frame.AddChild(text_box);
    text_box->SetFont(menu->g_data ? menu->g_data->font_7 : nullptr);
    text_box->SetAlignment(Alignment::kCentered);
    text_box->SetMargins(0, 0, 0, kBottomMargin);
    text_box->SetFocusable(false);
    text_box->SetEnabled(false);
}

void PlaceMessageText(MenuBase* menu, TextBox* text_box) {
    const Frame& window = menu->window_frame;
    text_box->SetSize(static_cast<i16>(window.width - kSideRoom), window.height);
    // In a window 200 wide the text is 180 wide and starts at x = 10. Reflow must follow SetSize,
    // because the line breaks depend on the new width.
    text_box->SetPosition(static_cast<i16>((window.width - text_box->width) >> 1), 0);
    text_box->Reflow();
}
