// QuestWindow: the shared frame of the quest dialog and progress windows.
#include "sources/GameGui/QuestWindow.h"

#include "engine/system/assert.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/Slider.h"
#include "sources/GameGui/ViewportFrame.h"
#include "sources/GlobalData.h"

using namespace lumora;

namespace {

constexpr i16 kTitleHeight = 21;
constexpr i16 kTitleInset = 14;
constexpr i16 kSliderWidth = 20;
// Less than kSliderWidth, so the scroll bar sticks out 4 pixels beyond the window's right edge.
constexpr i16 kSliderInset = 16;  // from the window's right edge
constexpr i16 kScrollId = 3;

}  // namespace

// Wires the parts together once, before PlaceQuestWindow. The picture of fr_fake_window_frame is
// not set here, though PlaceQuestWindow takes the window's size from it.
void SetupQuestWindow(MenuBase* menu, const QuestWindowParts& parts) {
    Frame& window = menu->window_frame;
    window.SetAlignment(Alignment::kTopLeft);
    window.AddChild(parts.viewport);
    window.AddChild(parts.lb_title);
    window.AddChild(parts.fr_fake_window_frame);
    window.AddChild(parts.slider);
    parts.viewport->SetFocusable(true);
    parts.viewport->AddChild(parts.content);
    parts.content->SetFocusable(true);
    GlobalData* g_data = menu->g_data;
    parts.lb_title->SetFont(g_data ? g_data->font_7 : nullptr);
    parts.lb_title->SetAlignment(Alignment::kCentered);
    parts.lb_title->SetMargins(0, 0, 0, 3);
    parts.lb_title->SetFocusable(false);
    parts.lb_title->SetEnabled(false);
    SetupScrollSlider(parts.slider, menu, kScrollId);
    // Starting range and position only; nothing here relates them to the height of the content.
    parts.slider->SetMax(30);
    parts.slider->SetValue(0);
}

// For a menu of 240 x 320 and a picture of 200 x 260 the window lies at (20, 30), the viewport is
// 200 x 239, and the title is 186 wide at x = 7.
i16 PlaceQuestWindow(MenuBase* menu, const QuestWindowParts& parts, bool above_soft_key) {
    Frame& window = menu->window_frame;
    const lumora::Picture* picture = parts.fr_fake_window_frame->Picture();
    LM_ASSERT(parts.fr_fake_window_frame->Picture(), 0);
    i16 w = 0;
    i16 h = 0;
    PictureSize(picture, w, h);
    window.SetSize(w, h);
    window.SetPosition(static_cast<i16>((menu->width - w) >> 1), static_cast<i16>((menu->height - h) >> 1));
    // Needs the window frame's final size and position, as does HeightAboveSoftKey below, so both
    // come after SetSize and SetPosition.
    PlaceFakeWindowFrame(parts.fr_fake_window_frame, menu);
    parts.viewport->SetPosition(0, kTitleHeight);
    parts.viewport->SetSize(w, static_cast<i16>(h - kTitleHeight));
    parts.lb_title->SetSize(static_cast<i16>(w - kTitleInset), kTitleHeight);
    parts.lb_title->SetPosition(static_cast<i16>((w - parts.lb_title->width) / 2), 0);
    const i16 slider_height = above_soft_key ? HeightAboveSoftKey(menu) : h;
    parts.slider->SetSize(kSliderWidth, static_cast<i16>(slider_height - kTitleHeight));
    parts.slider->SetPosition(static_cast<i16>(w - kSliderInset), kTitleHeight);
    parts.slider->Layout();
    // Read after the slider's Layout, so that the track belongs to the size just set.
    return static_cast<i16>(w - parts.slider->track.width);
}
