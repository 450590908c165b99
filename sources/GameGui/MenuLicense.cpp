// MenuLicense: the terms of use window.
#include "sources/GameGui/MenuLicense.h"

#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "engine/system/system.h"
#include "sources/GameConfig.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"
#include "sources/TextReader.h"

using namespace lumora;

namespace {

// The title strip's height is also the top edge of the text view and of the side frames, so
// changing it moves all three.
constexpr i16 kTitleHeight = 22;
constexpr i16 kTitleBarX = 4;
constexpr i16 kTitleBarY = 4;
constexpr i16 kTitleBarHeight = 16;
constexpr i16 kSliderWidth = 20;
// The slider is placed this far past the right edge of the frame.
constexpr i16 kSliderOverhang = 4;

// Decorations are neither focusable nor enabled, which keeps them out of key navigation.
void SetupDecoration(Frame* frame, const Picture* picture) {
    frame->SetPicture(picture);
    frame->SetMode(FrameMode::Stretched);
    frame->SetFocusable(false);
    frame->SetEnabled(false);
}

// A decoration frame at (x, y); a size below 0 takes the picture's.
void PlaceDecoration(Frame* frame, i32 x, i32 y, i32 w, i32 h) {
    frame->SetPosition(static_cast<i16>(x), static_cast<i16>(y));
    frame->SetSize(static_cast<i16>(w < 0 ? frame->picture_width : w),
                   static_cast<i16>(h < 0 ? frame->picture_height : h));
}

}  // namespace

MenuLicense::MenuLicense() = default;

MenuLicense::~MenuLicense() {
    delete tb_license_text;
}

void MenuLicense::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuLicense::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_OK));
}

void MenuLicense::CreateContent() {
    window_frame.AddChild(&vf_text);
    vf_text.SetFocusable(false);
    // The view stays in place while w_text moves inside it; scrolling changes only the position of
    // w_text.
    vf_text.AddChild(&w_text);
    w_text.SetFocusable(false);
    struct Decoration {
        Frame* frame;
        GuiPictureId picture;
    };
    // The size must match the number of entries: a missing one would leave a null frame that the
    // loop below dereferences.
    const Decoration decorations[11] = {
        {&fr_title_back, GPI_BCK_CHAT_TITLE},    {&fr_title_top, GPI_FRAME_TITLE_TOP},
        {&fr_title_left, GPI_FRAME_TITLE_LEFT},  {&fr_title_right, GPI_FRAME_TITLE_RIGHT},
        {&fr_title_line, GPI_FRAME_SLIM_BOTTOM}, {&fr_left, GPI_FRAME_SLIM_LEFT},
        {&fr_right, GPI_FRAME_SLIM_RIGHT},       {&fr_bottom, GPI_FRAME_SLIM_BOTTOM},
        {&fr_corner_tl, GPI_CORNER_MAIN_TL},     {&fr_corner_tr, GPI_CORNER_MAIN_TR},
        {&fr_corner_bl, GPI_CORNER_MAIN_BL},
    };
    for (const Decoration& decoration : decorations) {
        SetupDecoration(decoration.frame, GuiPicture(decoration.picture));
        window_frame.AddChild(decoration.frame);
    }
    lb_title.SetFont(g_data ? g_data->font_7 : nullptr);
    lb_title.SetTint(0, 0, -255);
    lb_title.SetAlignment(Alignment::kCentered);
    lb_title.SetMode(LabelMode::Scroll);
    lb_title.SetMargins(0, 0, 0, 3);
    lb_title.SetFocusable(false);
    lb_title.SetEnabled(false);
    window_frame.AddChild(&lb_title);
    SetupScrollSlider(&sl_text, this, kScrollId);
    // There is nothing to scroll until FillContent has measured the text.
    sl_text.SetMax(0);
    window_frame.AddChild(&sl_text);
    SetMayBeForeground(0);
    SetLayoutVariant(1);
    DisableDrag();
    SetRightSoftKeyVisible(read_to_end != 0 ? 1 : 0);
}

void MenuLicense::Layout() {
    MenuBase::Layout();
    window_frame.SetPosition(0, 0);
    // The frame stops where the soft key row begins.
    window_frame.SetSize(width, static_cast<i16>(height - left_soft_key.height));
    const i32 w = window_frame.width;
    const i32 h = window_frame.height;
    // Leaves the same margin on both sides: a frame 176 wide gives a bar of 168, from x = 4 to
    // 172.
    const i32 bar_width = w - 2 * kTitleBarX;
    PlaceDecoration(&fr_title_back, kTitleBarX, kTitleBarY, bar_width, kTitleBarHeight);
    PlaceDecoration(&fr_title_top, kTitleBarX, 0, bar_width, -1);
    PlaceDecoration(&fr_title_left, 0, kTitleBarY, -1, kTitleBarHeight + 2);
    PlaceDecoration(&fr_title_right, w - fr_title_right.picture_width, kTitleBarY, -1, kTitleBarHeight + 2);
    // The line lies directly under the title bar (4 + 16 = 20) and extends one unit past it on
    // each side.
    PlaceDecoration(&fr_title_line, 3, 20, bar_width + 2, -1);
    PlaceDecoration(&fr_left, 0, kTitleHeight, -1, h - kTitleHeight);
    PlaceDecoration(&fr_right, w - 2, kTitleHeight, -1, h - kTitleHeight);
    PlaceDecoration(&fr_bottom, 0, h - 2, w, -1);
    PlaceDecoration(&fr_corner_tl, 0, 0, -1, -1);
    PlaceDecoration(&fr_corner_tr, w - fr_corner_tr.picture_width, 0, -1, -1);
    PlaceDecoration(&fr_corner_bl, 0, h - fr_corner_bl.picture_height, -1, -1);
    lb_title.SetSize(static_cast<i16>(w - 14), kTitleHeight);
    lb_title.SetPosition(static_cast<i16>((w - lb_title.width) >> 1), 0);
    vf_text.SetPosition(0, kTitleHeight);
    // The text ends above the bottom frame line.
    vf_text.SetSize(static_cast<i16>(w), static_cast<i16>(h - kTitleHeight - fr_bottom.picture_height));
    sl_text.SetSize(kSliderWidth, static_cast<i16>(h - 21));
    // With w = 176 the slider starts at 176 - 20 + 4 = 160 and ends at 180, 4 past the frame.
    sl_text.SetPosition(static_cast<i16>(w - kSliderWidth + kSliderOverhang), 21);
    sl_text.Layout();
    // The text box exists only between OnShow and OnHide, so a layout at another time skips it.
    if (tb_license_text) {
        tb_license_text->SetPosition(2, 0);
        // Read after sl_text.Layout(), so that the text keeps clear of the track as it has just
        // been laid out.
        tb_license_text->SetWidth(static_cast<i16>(w - sl_text.track.width - 2));
        w_text.SetSize(vf_text.width, tb_license_text->height);
    }
    if (!Visible())
        return;
    LM_ASSERT(tb_license_text);
    // The width may have changed, so the lines are broken again before FillContent measures the
    // height and derives the scroll range.
    tb_license_text->Reflow();
    FillContent();
}

void MenuLicense::FillContent() {
    const Language* language = g_data ? g_data->language : nullptr;
    if (!Visible() || !language)
        return;
    // The language's short name picks the file: "en" would load license/license_en.lic. An empty
    // name is asserted against because it would fit no language.
    const WString& w_language = language->current_language.short_name;
    LM_ASSERT(!w_language.empty());
    String license_file_name = "license/license_";
    license_file_name += WStrToUtf8(w_language);
    license_file_name += ".lic";
    TextReader license_file;
    license_file.SetSystem(g_data->system);
    LM_ASSERT(license_file.Load(license_file_name));
    lb_title.SetText(license_file.GetValue(u"general", u"title"));
    // Stays 0 without a text box, and the division below is then skipped.
    i32 line_height = 0;
    i16 content_height = 0;
    if (tb_license_text) {
        tb_license_text->SetText(license_file.GetValue(u"general", u"text"));
        i16 corner_w = 0;
        i16 corner_h = 0;
        PictureSize(GuiPicture(GPI_CORNER_MAIN_BL), corner_w, corner_h);
        // The added corner height leaves blank space under the text, so the last line can scroll
        // clear of the corner picture at the bottom left.
        tb_license_text->SetHeight(static_cast<i16>(tb_license_text->TextHeight() + corner_h));
        content_height = tb_license_text->height;
        line_height = tb_license_text->LineHeight();
    }
    w_text.SetSize(vf_text.width, content_height);
    // A text 1000 high in a view of 250 gives a range of 750; a text shorter than the view gives a
    // negative value, which becomes 0.
    const i32 range = w_text.height - vf_text.height;
    scroll_range = static_cast<i16>(range > 0 ? range : 0);
    sl_text.SetMax(static_cast<u16>(line_height > 0 ? scroll_range / line_height : 0));
    sl_text.SetValue(sl_text.value);
}

void MenuLicense::OnShow() {
    // Each show must be paired with a hide, which deletes the box and resets the pointer.
    LM_ASSERT(tb_license_text == 0);
    tb_license_text = new TextBox;
    tb_license_text->SetFont(g_data ? g_data->font_chat : nullptr);
    tb_license_text->SetMargins(4, 4, 0, 4);
    tb_license_text->SetFocusable(false);
    tb_license_text->SetEnabled(false);
    // The box has to exist before the base show steps, because Layout asserts it once the window
    // is visible.
    w_text.AddChild(tb_license_text);
    MenuBase::OnShow();
    // Reset after the base steps, so that a slider change during them cannot count as having read
    // the text.
    read_to_end = 0;
    SetRightSoftKeyVisible(0);
    // The maximum is the start of the text and 0 its end. This follows the reset, so a change
    // reported here for a text with no scroll range (maximum 0) marks it as read.
    sl_text.SetValue(sl_text.max_value);
}

void MenuLicense::OnHide() {
    MenuBase::OnHide();
    delete tb_license_text;
    tb_license_text = nullptr;
}

void MenuLicense::OnCommand(u16 command_id, u16 code) {
    if (command_id == kScrollId && code == GuiCommands::Changed) {
        w_text.SetPosition(0, ScrolledY(scroll_range, sl_text.value, sl_text.max_value));
        // Once the end is reached the flag holds while the window is visible: going from 62 to 0
        // sets it, and scrolling back to 10 keeps it. A change while hidden clears it.
        read_to_end = Visible() && (read_to_end == 1 || sl_text.value == 0) ? 1 : 0;
        SetRightSoftKeyVisible(read_to_end != 0 ? 1 : 0);
        return;
    }
    // A handled input language switch stops here and is not passed to MenuBase.
    if (TakeInputLanguageSwitch(this, code))
        return;
    MenuBase::OnCommand(command_id, code);
}

void MenuLicense::OnKeyUp() {
    // Up steps forward because the slider's value grows towards the start of the text; Down steps
    // back towards 0, the end.
    sl_text.StepForward(kKeyStep);
}

void MenuLicense::OnKeyDown() {
    sl_text.StepBack(kKeyStep);
}

void MenuLicense::OnLeftSoftKey() {
    // Declining the terms asks the system to quit; the window is not closed here.
    if (g_data && g_data->system)
        g_data->system->RequestQuit();
}

// read_to_end is not tested here: the rule that the text must be read first rests on this soft key
// staying hidden until then.
void MenuLicense::OnRightSoftKey() {
    GameConfig* config = g_data ? g_data->game_config : nullptr;
    LM_ASSERT(config);
    config->SetAgreementAccepted();
    // Saved before the main menu opens, so the acceptance is handed to the configuration's storage
    // before play goes on.
    config->Save();
    if (g_data->game_gui)
        g_data->game_gui->ShowMainMenu();
    Close();
}
