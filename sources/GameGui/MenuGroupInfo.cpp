// MenuGroupInfo: the party information window.
#include "sources/GameGui/MenuGroupInfo.h"

#include "engine/system/assert.h"
#include "sources/GameGui/GroupOptionTexts.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/SelectorRows.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"

using namespace lumora;

namespace {

// Shows the party's three settings as caption and value pairs stacked in a centred window, with
// nothing to edit. CreateContent adds the six labels to the window frame, Layout stacks them by
// the distances set here, and FillContent writes their texts from the group of the game session.
// CreateContent and Layout walk the label arrays in the same order, so index i means the same
// setting in both. The left soft key closes the window and the right one stays hidden.
constexpr i16 kLineHeight = 15;
constexpr i16 kFirstCaptionY = 10;
constexpr i16 kCaptionStep = 40;  // from one caption to the next
// Equal to kLineHeight, so a value starts right where its caption ends; 10 of the 40 pixels of a
// step remain as the gap before the next caption.
constexpr i16 kValueBelowCaption = 15;

}  // namespace

MenuGroupInfo::MenuGroupInfo() = default;

MenuGroupInfo::~MenuGroupInfo() = default;

void MenuGroupInfo::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_FR_MENU));
}

void MenuGroupInfo::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuGroupInfo::CreateContent() {
    LabelBox* captions[3] = {&lb_option1, &lb_option2, &lb_option3};
    LabelBox* values[3] = {&lb_option1_value, &lb_option2_value, &lb_option3_value};
    for (i32 i = 0; i < 3; ++i) {
        window_frame.AddChild(captions[i]);
        window_frame.AddChild(values[i]);
        SetupRowLabel(captions[i], g_data ? g_data->font_7b : nullptr, 7);
        captions[i]->SetTint(0, 0, -255);
        SetupRowLabel(values[i], g_data ? g_data->font_5b : nullptr, 5);
    }
    SetLayoutVariant(0);
    DisableDrag();
    SetRightSoftKeyVisible(0);
    ApplySoftKeys();
}

void MenuGroupInfo::Layout() {
    MenuBase::Layout();
    LM_ASSERT(window_frame.Picture());
    CenterWindowFrame(this, window_frame.Picture());
    LabelBox* captions[3] = {&lb_option1, &lb_option2, &lb_option3};
    LabelBox* values[3] = {&lb_option1_value, &lb_option2_value, &lb_option3_value};
    for (i32 i = 0; i < 3; ++i) {
        // The captions land at y 10, 50 and 90, their values at 25, 65 and 105.
        const auto y = static_cast<i16>(kFirstCaptionY + kCaptionStep * i);
        captions[i]->SetPosition(0, y);
        captions[i]->SetSize(window_frame.width, kLineHeight);
        values[i]->SetPosition(0, static_cast<i16>(y + kValueBelowCaption));
        values[i]->SetSize(window_frame.width, kLineHeight);
    }
}

void MenuGroupInfo::FillContent() {
    if (!g_data || !g_data->game_play)
        return;
    const Group& group = g_data->game_play->group;
    LM_ASSERT(group.Exists());
    lb_option1.SetText(GuiString(g_data, kGroupOptionCaptions[0]));
    lb_option1_value.SetText(GuiString(g_data, GroupOption1Text(group.options[0])));
    LabelBox* captions[2] = {&lb_option2, &lb_option3};
    LabelBox* values[2] = {&lb_option2_value, &lb_option3_value};
    // Settings 2 and 3 share the rarity texts, so i stands for option i + 1 here; the first
    // setting has its own text lookup above.
    for (i32 i = 0; i < 2; ++i) {
        captions[i]->SetText(GuiString(g_data, kGroupOptionCaptions[i + 1]));
        const i32 text = GroupRarityText(group.options[i + 1]);
        if (text >= 0)
            values[i]->SetText(GuiString(g_data, text));
    }
}

void MenuGroupInfo::OnLeftSoftKey() {
    Close();
}
