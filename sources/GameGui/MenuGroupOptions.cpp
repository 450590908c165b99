// MenuGroupOptions: the party options window.
#include "sources/GameGui/MenuGroupOptions.h"

#include "engine/system/assert.h"
#include "sources/GameGui/GroupOptionTexts.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/SelectorRows.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Network/ClientPackets.h"

using namespace lumora;

namespace {

// Edits the party's three options through selectors that serve as the working copy. OnShow loads
// them from the party, each change comes back through OnCommand and refreshes the texts, and only
// the right soft key writes the values out, to the server and to the local party. Closing with the
// left key leaves the party untouched, and the next show overwrites whatever the selectors still
// held.
constexpr i16 kRowHeight = 45;
constexpr u16 kRarityMax = 5;

// Compares at full width and narrows afterwards: 65536 with a maximum of 5 gives 5, while casting
// first would have given 0.
u16 AtMost(u32 value, u16 max) {
    return static_cast<u16>(value < max ? value : max);
}

}  // namespace

MenuGroupOptions::MenuGroupOptions() = default;

MenuGroupOptions::~MenuGroupOptions() = default;

void MenuGroupOptions::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    SetupFakeWindowFrame(&fr_fake_window_frame, GuiPicture(GPI_FR_MENU));
}

void MenuGroupOptions::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuGroupOptions::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_OK));
}

void MenuGroupOptions::CreateContent() {
    Font* font_7b = g_data ? g_data->font_7b : nullptr;
    Font* font_5 = g_data ? g_data->font_5 : nullptr;
    // Four parallel arrays: index i ties together the frame, caption, selector and value label of
    // one option.
    FocusedFrame* rows[3] = {&ff_option1, &ff_option2, &ff_option3};
    LabelBox* captions[3] = {&lb_option1, &lb_option2, &lb_option3};
    Selector* selectors[3] = {&sel_option1, &sel_option2, &sel_option3};
    LabelBox* values[3] = {&lb_option1_value, &lb_option2_value, &lb_option3_value};
    for (i32 i = 0; i < 3; ++i)
        window_frame.AddChild(rows[i]);
    // Added after the three rows so that the picture lies over them, which is why the rows are
    // added in a loop of their own.
    window_frame.AddChild(&fr_fake_window_frame);
    for (i32 i = 0; i < 3; ++i) {
        SetupFocusRow(rows[i], this, static_cast<i16>(i + 1));
        SetupRowLabel(captions[i], font_7b, 7);
        // The selectors get ids 3, 4 and 5, the range OnCommand tests. The first runs from 0 to 1,
        // the other two up to kRarityMax.
        SetupRowSelector(selectors[i], this, static_cast<i16>(kOption1Id + i), i == 0 ? 1 : kRarityMax);
        SetupRowLabel(values[i], font_5, 5);
        rows[i]->AddChild(captions[i]);
        rows[i]->AddChild(selectors[i]);
        rows[i]->AddChild(values[i]);
    }
    sel_option1.SetWrap();
    SetLayoutVariant(0);
    DisableDrag();
}

void MenuGroupOptions::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, GuiPicture(GPI_FR_MENU));
    PlaceFakeWindowFrame(&fr_fake_window_frame, this);
    LM_ASSERT(fr_fake_window_frame.Picture());
    const i16 row_width = window_frame.width;
    PlaceSelectorRow(&lb_option1, &sel_option1, &lb_option1_value, row_width);
    PlaceSelectorRow(&lb_option2, &sel_option2, &lb_option2_value, row_width);
    PlaceSelectorRow(&lb_option3, &sel_option3, &lb_option3_value, row_width);
    FocusedFrame* rows[3] = {&ff_option1, &ff_option2, &ff_option3};
    // The rows lie directly below one another, at y 0, 45 and 90, each as wide as the window
    // frame.
    for (i32 i = 0; i < 3; ++i) {
        rows[i]->SetPosition(0, static_cast<i16>(kRowHeight * i));
        rows[i]->SetSize(row_width, kRowHeight);
    }
}

// Value texts follow the selectors, not the party, so an edit is readable before it is confirmed.
// Options 2 and 3 share one set of texts.
void MenuGroupOptions::FillContent() {
    lb_option1.SetText(GuiString(g_data, kGroupOptionCaptions[0]));
    lb_option1_value.SetText(GuiString(g_data, GroupOption1Text(sel_option1.value)));
    lb_option2.SetText(GuiString(g_data, kGroupOptionCaptions[1]));
    lb_option2_value.SetText(GuiString(g_data, GroupRarityText(sel_option2.value)));
    lb_option3.SetText(GuiString(g_data, kGroupOptionCaptions[2]));
    lb_option3_value.SetText(GuiString(g_data, GroupRarityText(sel_option3.value)));
}

void MenuGroupOptions::OnShow() {
    LM_ASSERT(g_data && g_data->game_play && g_data->game_play->group.Exists());
    const u32* options = g_data->game_play->group.options;
    // Clamping keeps a party value outside a selector's range from reaching it: a stored 7 for the
    // second option is loaded as 5. Confirming would then send the 5.
    sel_option1.SetValue(AtMost(options[0], 1));
    sel_option2.SetValue(AtMost(options[1], kRarityMax));
    sel_option3.SetValue(AtMost(options[2], kRarityMax));
    MenuBase::OnShow();
}

void MenuGroupOptions::OnCommand(u16 command_id, u16 code) {
    if (code == GuiCommands::Changed && command_id >= kOption1Id && command_id <= kOption1Id + 2) {
        FillContent();
        return;
    }
    MenuBase::OnCommand(command_id, code);
}

void MenuGroupOptions::OnKeyUp() {
    FocusPrev();
}

void MenuGroupOptions::OnKeyDown() {
    FocusNext();
}

void MenuGroupOptions::OnLeftSoftKey() {
    Close();
}

// Without a game session nothing is sent, stored or closed here. The casts to u8 lose nothing, as
// the selectors' maxima are 1 and 5.
void MenuGroupOptions::OnRightSoftKey() {
    GamePlay* game_play = GameSessionOrMainMenu(g_data);
    if (!game_play)
        return;
    SendGroupOptions(game_play->net_client, static_cast<u8>(sel_option1.value),
                     static_cast<u8>(sel_option2.value), static_cast<u8>(sel_option3.value));
    // The local party takes the values without waiting for a reply, so showing the window again
    // starts from them.
    game_play->group.SetOption1(sel_option1.value);
    game_play->group.SetOption2(sel_option2.value);
    game_play->group.SetOption3(sel_option3.value);
    Close();
}
