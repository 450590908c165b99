// MenuSkillInfo: the skill and bonus information window.
#include "sources/GameGui/MenuSkillInfo.h"

#include "engine/system/assert.h"
#include "sources/GameGui/Alignment.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"
#include "sources/Tables/IconsTable.h"

using namespace lumora;

namespace {

// The view is inset on all four sides, so it ends up 4 pixels narrower and 4 pixels lower than the
// window frame.
constexpr i16 kViewInset = 2;
// The slider sticks out this far past the right edge of the frame: at 20 wide in a frame of 176 it
// starts at x = 160 and ends at 180.
constexpr i16 kSliderOverhang = 4;
constexpr i16 kSliderWidth = 20;
constexpr u16 kNameAlignment = Alignment::AlignLeft | Alignment::AlignCenterY;
constexpr i16 kNameMargin = 10;

}  // namespace

MenuSkillInfo::MenuSkillInfo() = default;

MenuSkillInfo::~MenuSkillInfo() = default;

// Only info_box moves when scrolling; info_view stays where Layout put it. Commands other than the
// scroll bar's Changed go on to the base window.
void MenuSkillInfo::OnCommand(u16 command_id, u16 code) {
    if (command_id == kScrollId && code == GuiCommands::Changed) {
        info_box.SetPosition(0, ScrolledY(scroll_height, info_slider.value, info_slider.max_value));
        return;
    }
    MenuBase::OnCommand(command_id, code);
}

// SetSkill has to run before each show, not just the first, because OnHide sets the three ids back
// to -1.
void MenuSkillInfo::OnShow() {
    LM_ASSERT(name_id != -1);
    LM_ASSERT(description_id != -1);
    LM_ASSERT(icon_id != -1);
    MenuBase::OnShow();
    // The slider's maximum stands for the top of the text, so each show starts there and not where
    // the last one was left.
    info_slider.SetValue(info_slider.max_value);
}

// With the ids back at -1, a later show without a new SetSkill trips the assertions in OnShow
// instead of showing the previous skill.
void MenuSkillInfo::OnHide() {
    MenuBase::OnHide();
    name_id = -1;
    description_id = -1;
    icon_id = -1;
    name_text.SetText(WString());
    description_text.SetText(WString());
    skill_icon.SetPicture(nullptr);
}

void MenuSkillInfo::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_ITEM_INFO));
}

void MenuSkillInfo::SetupClientArea() {
    MenuBase::SetupClientArea();
    RemoveClientBackground(this);
}

void MenuSkillInfo::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

// The icon, border and texts are children of info_box and scroll together, while the slider hangs
// on the window frame and stays put.
void MenuSkillInfo::CreateContent() {
    window_frame.AddChild(&info_view);
    info_view.AddChild(&info_box);
    info_box.AddChild(&skill_icon);
    info_box.AddChild(&icon_border);
    icon_border.SetPicture(GuiPicture(GPI_FR_SLOT));
    icon_border.SetEnabled(false);
    info_box.AddChild(&name_text);
    info_box.AddChild(&description_text);
    Font* font = g_data ? g_data->font_5b : nullptr;
    for (TextBox* text : {&name_text, &description_text}) {
        text->SetFont(font);
        text->SetFocusable(false);
        text->SetEnabled(false);
    }
    name_text.SetAlignment(kNameAlignment);
    name_text.SetMargins(kNameMargin, 0, kNameMargin, kNameMargin);
    description_text.SetAlignment(Alignment::kTopLeft);
    window_frame.AddChild(&info_slider);
    SetupScrollSlider(&info_slider, this, kScrollId);
    // The right soft key has no action here, but its height still counts in SizeContent.
    SetRightSoftKeyVisible(0);
}

// The order matters: the frame takes its size from its picture first, the view, slider and text
// widths are derived from that size, and SizeContent comes last because it needs the reflowed
// description and the border's height.
void MenuSkillInfo::Layout() {
    MenuBase::Layout();
    LM_ASSERT(window_frame.Picture());
    CenterWindowFrame(this, window_frame.Picture());
    const i16 w = window_frame.width;
    const i16 h = window_frame.height;
    info_view.SetPosition(kViewInset, kViewInset);
    info_view.SetSize(static_cast<i16>(w - 2 * kViewInset), static_cast<i16>(h - 2 * kViewInset));
    info_slider.SetSize(kSliderWidth, h);
    info_slider.SetPosition(static_cast<i16>(w - info_slider.width + kSliderOverhang), 0);
    info_slider.Layout();
    const i16 border_w = icon_border.picture_width;
    const i16 border_h = icon_border.picture_height;
    // The text stops short of the slider's track, not of the whole slider widget.
    const i16 text_width = static_cast<i16>(w - info_slider.track.width);
    icon_border.SetPosition(0, 0);
    icon_border.SetSize(border_w, border_h);
    skill_icon.SetPosition(0, 0);
    skill_icon.SetSize(border_w, border_h);
    name_text.SetPosition(border_w, 0);
    // The name gets what the border leaves of the text width, less 2 pixels.
    name_text.SetSize(static_cast<i16>(text_width - border_w - 2), static_cast<i16>(border_h + 2));
    name_text.Reflow();
    description_text.SetPosition(0, border_h);
    description_text.SetWidth(text_width);
    description_text.Reflow();
    SizeContent();
}

void MenuSkillInfo::FillContent() {
    const Language* language = g_data ? g_data->language : nullptr;
    // Testing name_id alone is enough, since SetSkill stores all three ids or none and OnHide
    // clears them together. A null g_data yields a null language, so the else branch can use
    // g_data without another test.
    if (name_id == -1 || !language) {
        name_text.SetText(WString());
        description_text.SetText(WString());
        skill_icon.SetPicture(nullptr);
    } else {
        name_text.SetText(language->GetIngameString(name_id));
        Picture* st_icon =
            g_data->icons_table ? g_data->icons_table->GetIcon(static_cast<u32>(icon_id)) : nullptr;
        LM_ASSERT(st_icon);
        skill_icon.SetPicture(st_icon);
        skill_icon.SetSize(skill_icon.picture_width, skill_icon.picture_height);
        description_text.SetText(language->GetIngameString(description_id));
    }
    // A new description has a new height, so the scroll range has to be worked out again.
    SizeContent();
}

void MenuSkillInfo::SizeContent() {
    description_text.SetHeight(static_cast<i16>(description_text.TextHeight() + right_soft_key.height));
    info_box.SetSize(info_view.width, static_cast<i16>(icon_border.height + description_text.height));
    const i32 range = info_box.height - info_view.height;
    // Content shorter than the view would give a negative range; it becomes 0 and nothing scrolls.
    scroll_height = static_cast<i16>(range > 0 ? range : 0);
    const i32 line_height = description_text.LineHeight();
    // One slider step stands for one text line: 120 pixels of overhang with 12 pixel lines give a
    // maximum of 10. A line height of 0 gives 0 instead of a division by zero.
    info_slider.SetMax(static_cast<u16>(line_height > 0 ? scroll_height / line_height : 0));
    // Setting the same value again after SetMax brings it within a maximum that may have shrunk.
    info_slider.SetValue(info_slider.value);
}

// Up raises the value because the maximum is the top of the text; Down lowers it.
void MenuSkillInfo::OnKeyUp() {
    info_slider.StepForward(kKeyStep);
}

void MenuSkillInfo::OnKeyDown() {
    info_slider.StepBack(kKeyStep);
}

void MenuSkillInfo::OnLeftSoftKey() {
    Close();
}

// Only stores the ids; the texts and icon change when FillContent next runs. The first id that is
// -1 is the one reported: with 12, -1, 7 the report names description_id, and the previous ids all
// stay.
void MenuSkillInfo::SetSkill(i32 new_name_id, i32 new_description_id, i32 new_icon_id) {
    const char* failed = new_name_id == -1          ? "name_id != -1"
                         : new_description_id == -1 ? "description_id != -1"
                         : new_icon_id == -1        ? "icon_id != -1"
                                                    : nullptr;
    if (failed) {
        ReportAssertFailure(failed, __FILE__, __LINE__);
        return;
    }
    name_id = new_name_id;
    description_id = new_description_id;
    icon_id = new_icon_id;
}
