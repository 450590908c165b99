// Window placement shared by the menus.
#include "sources/GameGui/MenuWindow.h"

#include "engine/math/fixed.h"
#include "engine/render/render2d.h"
#include "engine/system/assert.h"
#include "engine/system/system.h"
#include "sources/GameGui/ClippedFrame.h"
#include "sources/GameGui/EditBox.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/Slider.h"
#include "sources/GameGui/ViewportFrame.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"

using namespace lumora;

// Stateless helpers that place and dress the menus' windows, scrolled lists, sliders and progress
// bars. For a scrolled list, AddScrolledList joins the parts, PlaceScrolledList sizes them once
// the window frame has its size, ScrollRange gives the travel and ScrolledY turns the slider value
// into the content's position. The slider counts upwards: its maximum shows the top of the content
// and 0 the end, and ScrollToFocusedRow steps it accordingly.
void CenterWindowFrame(MenuBase* menu, const lumora::Picture* picture, i16 extra_width, i16 extra_height) {
    i16 w = 0;
    i16 h = 0;
    PictureSize(picture, w, h);
    w = static_cast<i16>(w + extra_width);
    h = static_cast<i16>(h + extra_height);
    Frame& window = menu->window_frame;
    window.SetSize(w, h);
    window.SetPosition(static_cast<i16>((menu->width - w) >> 1), static_cast<i16>((menu->height - h) >> 1));
    if (menu->layout_variant == 0) {
        menu->client_area.SetSize(w, h);
        menu->client_area.SetPosition(window.x, window.y);
    }
}

void PlaceKeyboardAboveSoftKeys(MenuBase* menu) {
    constexpr i32 kKeyboardGap = 5;
    GlobalData* g_data = menu->g_data;
    if (!g_data || !g_data->game_gui || !g_data->render)
        return;
    VirtualKbd& keyboard = g_data->game_gui->virtual_kbd;
    if (!keyboard.Visible() || !keyboard.IsShownIn(menu))
        return;
    // The keyboard is laid out before its height is read. On a screen 320 high, a keyboard of 100
    // and a soft key of 20 give y = 320 - 100 - 20 - 5 = 195.
    keyboard.Layout();
    const i32 screen_h = static_cast<i32>(g_data->render->GetHeight());
    keyboard.SetY(static_cast<i16>(screen_h - keyboard.height - menu->left_soft_key.height - kKeyboardGap));
}

void SetupAccountField(EditBox* field, GlobalData* g_data, i16 tab_order) {
    field->font = g_data ? g_data->font_5 : nullptr;
    field->SetMaxLength(kAccountFieldLength);
    field->SetMargins(3, 2, 3);
    field->SetKbdMapper(g_data ? g_data->kbd_mapper : nullptr);
    field->tab_order = tab_order;
}

// Returns true for the switch code even without a language object, so the caller can treat the
// command as handled either way.
bool TakeInputLanguageSwitch(const MenuBase* menu, u16 code) {
    if (code != GuiCommands::SwitchInputLanguage)
        return false;
    if (menu->g_data && menu->g_data->language)
        menu->g_data->language->ToggleInputLanguage();
    return true;
}

void InsetClientArea(MenuBase* menu) {
    if (menu->layout_variant != 0)
        return;
    const Frame& window = menu->window_frame;
    // Leaves one pixel free at the left, right and top but none at the bottom: a window of 100 x
    // 80 at (10, 20) gives an area of 98 x 79 at (11, 21).
    menu->client_area.SetSize(static_cast<i16>(window.width - 2), static_cast<i16>(window.height - 1));
    menu->client_area.SetPosition(static_cast<i16>(window.x + 1), static_cast<i16>(window.y + 1));
}

void RemoveClientBackground(MenuBase* menu) {
    menu->client_area.background.SetPicture(nullptr);
    menu->client_area.background.SetSize(0, 0);
}

void SetupFakeWindowFrame(Frame* fake, const lumora::Picture* picture) {
    fake->SetPicture(picture);
    fake->SetFocusable(false);
    fake->SetEnabled(false);
}

void PlaceFakeWindowFrame(Frame* fake, const MenuBase* menu) {
    fake->SetPosition(0, 0);
    fake->SetSize(menu->window_frame.width, menu->window_frame.height);
}

WString GuiString(const GlobalData* data, i32 id) {
    if (!data || !data->language)
        return WString();
    return WString(data->language->GetGuiString(id));
}

void SetupScrollSlider(Slider* slider, const MenuBase* menu, i16 slider_id) {
    slider->id = slider_id;
    const lumora::Picture* track = menu->GuiPicture(GPI_BCK_SLIDER_V);
    slider->track.SetPicture(track);
    slider->track.SetMode(FrameMode::Stretched);
    slider->track.SetWidth(slider->track.picture_width);
    const lumora::Picture* thumb = menu->GuiPicture(GPI_BTN_SLIDER);
    slider->thumb.SetPicture(thumb);
    slider->thumb.SetSize(slider->thumb.picture_width, slider->thumb.picture_height);
    Button* buttons[2] = {&slider->up_button, &slider->down_button};
    const GuiPictureId normal[2] = {GPI_BTN_SL_UP, GPI_BTN_SL_DOWN};
    const GuiPictureId pressed[2] = {GPI_BTN_SL_UP_PRESS, GPI_BTN_SL_DOWN_PRESS};
    for (i32 i = 0; i < 2; ++i) {
        const lumora::Picture* picture = menu->GuiPicture(normal[i]);
        buttons[i]->SetPictures(picture, picture, menu->GuiPicture(pressed[i]), picture);
        buttons[i]->ApplyState();
        buttons[i]->SetSize(buttons[i]->picture_width, buttons[i]->picture_height);
    }
}

// True when the right soft key is taller than the gap below the window and starts left of the
// window's right edge. In a menu 320 high, a window from 20 to 300 leaves 20, so a key of 25
// reaches in and one of 20 does not.
bool SoftKeyReachesIntoFrame(const MenuBase* menu) {
    const Frame& window = menu->window_frame;
    const Widget& key = menu->right_soft_key;
    const i32 room_below = menu->height - (window.y + window.height);
    return key.height > room_below && key.x < window.x + window.width;
}

i16 HeightAboveSoftKey(const MenuBase* menu) {
    const Frame& window = menu->window_frame;
    if (SoftKeyReachesIntoFrame(menu))
        return static_cast<i16>(window.height - menu->right_soft_key.height);
    return window.height;
}

void AddScrolledList(MenuBase* menu, ViewportFrame* view, Widget* content, Frame* fake, Slider* slider,
                     i16 slider_id) {
    menu->window_frame.AddChild(view);
    menu->window_frame.AddChild(fake);
    menu->window_frame.AddChild(slider);
    view->SetFocusable(true);
    view->AddChild(content);
    content->SetFocusable(true);
    SetupScrollSlider(slider, menu, slider_id);
}

// Returns the width left beside the slider's track, so the slider must have been set up before.
// The slider sticks out 4 to the right: in a window 200 wide it spans 184 to 204.
i16 PlaceScrolledList(MenuBase* menu, ViewportFrame* view, Slider* slider) {
    constexpr i16 kSliderWidth = 20;
    constexpr i16 kSliderOverhang = 4;
    const i16 w = menu->window_frame.width;
    view->SetPosition(0, 0);
    view->SetSize(w, menu->window_frame.height);
    slider->SetSize(kSliderWidth, HeightAboveSoftKey(menu));
    slider->SetPosition(static_cast<i16>(w - kSliderWidth + kSliderOverhang), 0);
    slider->Layout();
    return static_cast<i16>(w - slider->track.width);
}

// The key height is added so that the last row can be scrolled clear of the soft key: content 300,
// view 200 and key 25 give 125. Content that fits gives 0.
i16 ScrollRange(i32 content_height, i32 view_height, i32 key_height) {
    const i32 range = content_height - view_height + key_height;
    return static_cast<i16>(range > 0 ? range : 0);
}

// Gives 0 at the maximum and -range at value 0: with range 120, value 3 of 4 gives 90 - 120 = -30.
// A maximum of 0 counts as the full ratio, which avoids a division by zero and keeps the content
// at the top.
i16 ScrolledY(i32 range, u16 value, u16 max) {
    const i64 ratio = max == 0 ? kFixedOne : (i64{value} * kFixedOne) / max;
    return static_cast<i16>((ratio * range - i64{range} * kFixedOne) / kFixedOne);
}

void ScrollToFocusedRow(const Widget* focused, const Widget& content, const ViewportFrame& view, Slider& slider,
                        i32 key_height) {
    if (!focused) {
        slider.SetValue(0);
        return;
    }
    // Both loops read content.y anew, so a step must move the content for them to stop at the row;
    // otherwise they run to the slider's limit. The lower edge is tested last and wins for a row
    // taller than the view.
    while (content.y + focused->y < 0 && slider.value < slider.max_value)
        slider.StepForward(1);
    const i32 view_bottom = view.height - key_height;
    while (content.y + focused->y + focused->height > view_bottom && slider.value > 0)
        slider.StepBack(1);
}

// Null means that the main menu was shown instead, so the caller must stop there.
GamePlay* GameSessionOrMainMenu(GlobalData* g_data) {
    if (g_data->game_play)
        return g_data->game_play;
    g_data->system->Log("ERROR: No game session.");
    g_data->game_gui->ShowMainMenu();
    return nullptr;
}

bool PlaceProgress(ClippedFrame* progress, i16 x, i16 y) {
    constexpr i16 kProgressWidth = 108;
    constexpr i16 kProgressHeight = 20;
    if (!progress->background.Picture()) {
        ReportAssertFailure("cf_progress.GetFrame()->Picture()", __FILE__, __LINE__);
        return false;
    }
    progress->SetPosition(x, y);
    progress->SetSize(kProgressWidth, kProgressHeight);
    i16 picture_w = 0;
    i16 picture_h = 0;
    PictureSize(progress->background.Picture(), picture_w, picture_h);
    // The picture keeps its own width, which SlideProgress uses for its wrap; only the height is
    // fitted to the bar.
    progress->background.SetSize(picture_w, kProgressHeight);
    return true;
}

void SlideProgress(ClippedFrame* progress) {
    constexpr i16 kProgressStep = 3;
    Frame& picture = progress->background;
    i32 next = picture.x + kProgressStep;
    // Past the right edge the picture restarts just out of view on the left: with a bar of 108 and
    // a picture of 40, x 105 steps to 108 and becomes -40.
    if (next >= progress->width)
        next -= progress->width + picture.width;
    if (next != picture.x)
        picture.SetX(static_cast<i16>(next));
}
