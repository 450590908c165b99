// MenuSettings: the settings window, in its in-game (variant 0) and out-of-game (variant 1) forms.
#include "sources/GameGui/MenuSettings.h"

#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "sources/GameConfig.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuLicense.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/SelectorRows.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/HelpManager.h"
#include "sources/Language.h"
#include "sources/Sound/SoundManager.h"

using namespace lumora;

namespace {

// The six scrolled rows add up to 45 + 45 + 3 * 40 + 60 = 270, the height Layout gives w_rows.
constexpr i16 kSelectorRowHeight = 45;
constexpr i16 kSwitchRowHeight = 40;
constexpr i16 kResetRowHeight = 60;
constexpr i16 kResetTextHeight = 35;
constexpr i16 kSliderWidth = 20;
// The slider is moved this far past the window's right edge: in a window 176 wide it starts at 160
// and ends at 180.
constexpr i16 kSliderOverhang = 4;

void SetupSwitch(CheckBox* check, const MenuBase* menu, i16 check_id, Font* font) {
    check->id = check_id;
    check->SetFocusable(true);
    check->SetPictures(menu->GuiPicture(GPI_CHK_LARGE_CHK), menu->GuiPicture(GPI_CHK_LARGE_UNCHK));
    check->caption.SetFont(font);
    check->caption.SetMargins(5, 0, 0, 6);
}

}  // namespace

MenuSettings::MenuSettings() = default;

MenuSettings::~MenuSettings() = default;

void MenuSettings::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    SetupFakeWindowFrame(&fr_fake_window_frame, GuiPicture(GPI_FR_MENU_CUT_2));
}

void MenuSettings::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuSettings::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_OK));
}

void MenuSettings::CreateContent() {
    // Without g_data the controls are still set up, with null fonts.
    Font* font_7b = g_data ? g_data->font_7b : nullptr;
    Font* font_5 = g_data ? g_data->font_5 : nullptr;
    window_frame.AddChild(&fr_fake_window_frame);
    window_frame.AddChild(&vf_rows);
    window_frame.AddChild(&sl_rows);
    vf_rows.SetFocusable(true);
    vf_rows.AddChild(&w_rows);
    w_rows.SetFocusable(true);
    SetupScrollSlider(&sl_rows, this, kScrollId);
    sl_rows.SetMax(kScrollMax);

    SetupFocusRow(&ff_language, this, 1);
    SetupRowLabel(&lb_language, font_7b, 7);
    // The selector's value is used directly as the language id, so its maximum is the count less
    // one.
    SetupRowSelector(&sel_language, this, kLanguageId, LanguageID::kCount - 1);
    sel_language.SetWrap();
    SetupRowLabel(&lb_language_name, font_5, 5);
    ff_language.AddChild(&lb_language);
    ff_language.AddChild(&sel_language);
    ff_language.AddChild(&lb_language_name);

    FocusedFrame* rows[6] = {&ff_input_mode,      &ff_volume,     &ff_show_names,
                             &ff_show_rank_icons, &ff_help_hints, &ff_reset_help};
    // The order of this array gives the tab orders 2 to 7. Layout stacks the rows from a list of
    // its own, and the two must agree for Up and Down to follow the rows on screen.
    for (i32 i = 0; i < 6; ++i) {
        SetupFocusRow(rows[i], this, static_cast<i16>(i + 2));
        w_rows.AddChild(rows[i]);
    }
    SetupRowLabel(&lb_input_mode, font_7b, 7);
    // Two choices, 0 and 1; they stand for the reverse of config's input_mode, see OnShow.
    SetupRowSelector(&sel_input_mode, this, kInputModeId, 1);
    sel_input_mode.SetWrap();
    SetupRowLabel(&lb_input_mode_name, font_5, 5);
    ff_input_mode.AddChild(&lb_input_mode);
    ff_input_mode.AddChild(&sel_input_mode);
    ff_input_mode.AddChild(&lb_input_mode_name);

    SetupRowLabel(&lb_volume, font_7b, 7);
    // Unlike the other two selectors this one is not set to wrap, so the volume stops at its ends.
    SetupRowSelector(&sel_volume, this, kVolumeId, kVolumeSteps);
    SetupRowLabel(&lb_volume_value, font_5, 5);
    ff_volume.AddChild(&lb_volume);
    ff_volume.AddChild(&sel_volume);
    ff_volume.AddChild(&lb_volume_value);

    SetupSwitch(&cb_show_names, this, kShowNamesId, font_7b);
    SetupSwitch(&cb_show_rank_icons, this, kShowRankIconsId, font_7b);
    SetupSwitch(&cb_help_hints, this, kHelpHintsId, font_7b);
    ff_show_names.AddChild(&cb_show_names);
    ff_show_rank_icons.AddChild(&cb_show_rank_icons);
    ff_help_hints.AddChild(&cb_help_hints);

    tb_reset_help.SetFont(font_7b);
    tb_reset_help.SetAlignment(Alignment::kCentered);
    tb_reset_help.SetMargins(4, -7, 4, 0);
    // The text only explains the button, so it takes neither focus nor input; the button below it
    // does.
    tb_reset_help.SetFocusable(false);
    tb_reset_help.SetEnabled(false);
    btn_reset_help.id = kResetHelpId;
    const Picture* button = GuiPicture(GPI_BTN_TEXT);
    btn_reset_help.SetPictures(button, button, GuiPicture(GPI_BTN_TEXT_PRESS), button);
    ColorShift focused;
    focused.SetAll(30);
    // Only the focused state is tinted. The pressed state differs by its picture instead.
    btn_reset_help.SetTints(ColorShift(), focused, ColorShift(), ColorShift());
    // Comes after the pictures and tints, so that the button's current state picks them up.
    btn_reset_help.ApplyState();
    btn_reset_help.SetFocusable(true);
    btn_reset_help.caption.SetFont(g_data ? g_data->font_5b : nullptr);
    btn_reset_help.caption.SetAlignment(Alignment::AlignCenterX | Alignment::AlignTop);
    btn_reset_help.caption.SetMargins(0, 2, 0, 0);
    ff_reset_help.AddChild(&tb_reset_help);
    ff_reset_help.AddChild(&btn_reset_help);

    SetLayoutVariant(1);
    DisableDrag();
}

// Only the slider's track is taken off the window's width, not the whole kSliderWidth. Layout
// calls this after sl_rows.Layout(), so that the track is read as laid out.
i16 MenuSettings::RowWidth() const {
    return static_cast<i16>(window_frame.width - sl_rows.track.width);
}

void MenuSettings::Layout() {
    MenuBase::Layout();
    const Picture* window = GuiPicture(GPI_FR_MENU_CUT_2);
    CenterWindowFrame(this, window);
    PlaceFakeWindowFrame(&fr_fake_window_frame, this);
    LM_ASSERT(fr_fake_window_frame.Picture());

    sl_rows.SetSize(kSliderWidth, HeightAboveSoftKey(this));
    sl_rows.SetPosition(static_cast<i16>(window_frame.width - kSliderWidth + kSliderOverhang), 0);
    sl_rows.Layout();
    vf_rows.SetPosition(0, 0);
    vf_rows.SetSize(window_frame.width, window_frame.height);

    const i16 row_width = RowWidth();
    PlaceSelectorRow(&lb_language, &sel_language, &lb_language_name, row_width);
    ff_language.SetSize(row_width, kSelectorRowHeight);
    PlaceSelectorRow(&lb_input_mode, &sel_input_mode, &lb_input_mode_name, row_width);
    // Must come before the switches below, which borrow sel_volume's width to line up with the
    // selectors.
    PlaceSelectorRow(&lb_volume, &sel_volume, &lb_volume_value, row_width);
    CheckBox* switches[3] = {&cb_show_names, &cb_show_rank_icons, &cb_help_hints};
    for (CheckBox* check : switches) {
        check->SetSize(sel_volume.width, kSwitchRowHeight);
        // Centres the switch in the row: a row of 160 with a selector of 120 puts it at x 20.
        check->SetPosition(static_cast<i16>((row_width - sel_volume.width) >> 1), 0);
    }
    tb_reset_help.SetPosition(0, 0);
    tb_reset_help.SetSize(row_width, kResetTextHeight);
    btn_reset_help.SetSize(btn_reset_help.picture_width, btn_reset_help.picture_height);
    // The button begins where the text ends, at 35, which leaves it 25 of the row's 60.
    btn_reset_help.SetPosition(static_cast<i16>((row_width - btn_reset_help.width) >> 1), kResetTextHeight);

    struct RowPlace {
        FocusedFrame* row;
        i16 height;
    };
    const RowPlace rows[6] = {{&ff_input_mode, kSelectorRowHeight}, {&ff_volume, kSelectorRowHeight},
                              {&ff_show_names, kSwitchRowHeight},   {&ff_show_rank_icons, kSwitchRowHeight},
                              {&ff_help_hints, kSwitchRowHeight},   {&ff_reset_help, kResetRowHeight}};
    // Running sum of the heights: the rows start at 0, 45, 90, 130, 170 and 210, and the final 270
    // becomes the content height. A new row needs an entry here as well as in CreateContent.
    i16 top = 0;
    for (const RowPlace& place : rows) {
        place.row->SetPosition(0, top);
        place.row->SetSize(row_width, place.height);
        top = static_cast<i16>(top + place.height);
    }
    w_rows.SetSize(vf_rows.width, top);
    // The soft key's height is added so that the last row can rise above the keys. With content
    // 270, a view of 208 and a key of 20 the range is 82; content that fits gives a negative
    // number, which becomes 0.
    const i32 range = w_rows.height - vf_rows.height + right_soft_key.height;
    scroll_range = static_cast<i16>(range > 0 ? range : 0);
    // The range may have changed while the slider kept its value, so the position is worked out
    // again.
    ScrollRows();
}

void MenuSettings::ScrollRows() {
    w_rows.SetPosition(0, ScrolledY(scroll_range, sl_rows.value, sl_rows.max_value));
}

void MenuSettings::FillContent() {
    lb_language.SetText(GuiString(g_data, 5));
    if (g_data && g_data->language)
        lb_language_name.SetText(g_data->language->GetLanguageInfo(sel_language.value).name);
    lb_input_mode.SetText(GuiString(g_data, 6));
    // Follows the selector and not config, so the name shows the choice before it is saved.
    lb_input_mode_name.SetText(GuiString(g_data, sel_input_mode.value == 0 ? 21 : 22));
    lb_volume.SetText(GuiString(g_data, 46));
    lb_volume_value.SetText(IntToWStr(sel_volume.value));
    cb_show_names.caption.SetText(GuiString(g_data, 50));
    cb_show_rank_icons.caption.SetText(GuiString(g_data, 84));
    cb_help_hints.caption.SetText(GuiString(g_data, 132));
    tb_reset_help.SetText(GuiString(g_data, 134));
    btn_reset_help.caption.SetText(GuiString(g_data, 135));
}

void MenuSettings::OnShow() {
    // The slider's maximum is the top of the rows.
    sl_rows.SetValue(sl_rows.max_value);
    GameConfig* config = g_data ? g_data->game_config : nullptr;
    if (config) {
        if (g_data->language)
            sel_language.SetValue(static_cast<u16>(g_data->language->current_language_id));
        // The selector runs opposite to the stored mode: stored 0 shows as 1 and anything else as
        // 0. OnRightSoftKey reverses it again, so the two lines have to change together.
        sel_input_mode.SetValue(config->input_mode == 0 ? 1 : 0);
        // One step is 8 units of volume and the division drops the rest: 37 gives step 4, which
        // would be saved as 32. The next line limits the step to the selector's range.
        const u16 steps = static_cast<u16>(config->volume / 8);
        sel_volume.SetValue(steps < kVolumeSteps ? steps : kVolumeSteps);
        // These two switches write into config as soon as they change, so their old values are
        // kept for OnLeftSoftKey. They are copied before the boxes are set below, so that a change
        // raised by that cannot spoil them.
        saved_show_names = config->show_names;
        saved_show_rank_icons = config->show_rank_icons;
        cb_show_names.SetChecked(config->show_names != 0);
        cb_show_rank_icons.SetChecked(config->show_rank_icons != 0);
        cb_help_hints.SetChecked(config->help_hints != 0);
        // Until the agreement is accepted soft key 0 stays hidden, and OnRightSoftKey leads on to
        // the licence window.
        soft_key_visible[0] = config->IsAgreementAccepted() ? 1 : 0;
    }
    ApplySoftKeys();
    MenuBase::OnShow();
}

// Language, volume and the two display switches take effect at once as a preview; the input mode
// and the help hints wait for OnRightSoftKey. A setting previewed here must also be undone in
// OnLeftSoftKey.
void MenuSettings::OnCommand(u16 command_id, u16 code) {
    GameConfig* config = g_data ? g_data->game_config : nullptr;
    if (code == GuiCommands::Changed) {
        switch (command_id) {
            case kScrollId:
                ScrollRows();
                return;
            case kLanguageId:
                // Changes the active language but not config->language_id, which keeps the old one
                // for a cancel.
                if (g_data && g_data->language)
                    g_data->language->SetLanguage(sel_language.value);
                if (Visible())
                    FillContent();
                return;
            case kInputModeId:
                FillContent();
                return;
            case kVolumeId:
                // Steps become volume units again, so step 4 plays at 32. config->volume stays as
                // it was until the settings are confirmed.
                if (g_data && g_data->sound_manager)
                    g_data->sound_manager->SetVolume(sel_volume.value * 8);
                if (Visible())
                    FillContent();
                return;
            case kShowNamesId:
                if (config)
                    config->show_names = cb_show_names.checked != 0 ? 1 : 0;
                return;
            case kShowRankIconsId:
                if (config)
                    config->show_rank_icons = cb_show_rank_icons.checked != 0 ? 1 : 0;
                return;
            // Nothing to preview: the box is read when the settings are confirmed.
            case kHelpHintsId:
                return;
            default:
                break;
        }
    }
    // Takes effect immediately and is not undone by cancelling.
    if (code == GuiCommands::Click && command_id == kResetHelpId) {
        if (g_data && g_data->help_manager)
            g_data->help_manager->ResetTopics();
        return;
    }
    MenuBase::OnCommand(command_id, code);
}

bool MenuSettings::IsOutsideGame() const {
    const GameGui* gui = g_data ? g_data->game_gui : nullptr;
    // A missing interface or game menu counts as outside, as does a game menu that is hidden.
    return !gui || !gui->menu_game || (gui->menu_game->flags & WidgetFlags::Hidden) != 0;
}

void MenuSettings::OnLeftSoftKey() {
    GameConfig* config = g_data ? g_data->game_config : nullptr;
    if (config) {
        // config still holds the language and volume from before the previews, so they are
        // restored from there, the volume exactly and not rounded to a step. The display switches
        // come from the saved copies, since config itself was changed.
        if (g_data->language)
            g_data->language->SetLanguage(config->language_id);
        config->show_names = saved_show_names;
        config->show_rank_icons = saved_show_rank_icons;
        if (g_data->sound_manager)
            g_data->sound_manager->SetVolume(config->volume);
    }
    // Within a game the window just closes; outside one the main menu has to be brought up first.
    if (IsOutsideGame() && g_data && g_data->game_gui)
        g_data->game_gui->ShowMainMenu();
    Close();
}

void MenuSettings::OnRightSoftKey() {
    GameConfig* config = g_data ? g_data->game_config : nullptr;
    LM_ASSERT(config);
    config->language_id = static_cast<u8>(sel_language.value);
    // Turns the selector's value back into the stored mode, the reverse of the line in OnShow.
    config->input_mode = sel_input_mode.value == 0 ? 1 : 0;
    config->volume = static_cast<u8>(sel_volume.value * 8);
    config->show_names = cb_show_names.checked != 0 ? 1 : 0;
    config->show_rank_icons = cb_show_rank_icons.checked != 0 ? 1 : 0;
    config->help_hints = cb_help_hints.checked != 0 ? 1 : 0;
    // Written once, after all six settings are in config.
    config->Save();
    // In a game session the names in the world and the quest texts take the new language.
    if (g_data->game_play) {
        g_data->game_play->RefreshNames();
        g_data->game_play->quests_manager.LoadQuestTexts();
    }
    GameGui* gui = g_data->game_gui;
    LM_ASSERT(gui);
    // The other windows hold texts and input settings of their own, so both are renewed everywhere
    // after a possible change of language or mode.
    gui->FillContentAll();
    gui->ApplyInputModeAll();
    // Without an accepted agreement the licence window takes the place of the main menu, so this
    // return has to come before the check below.
    if (!config->IsAgreementAccepted()) {
        ShowForm(gui->menu_license);
        Close();
        return;
    }
    if (IsOutsideGame())
        gui->ShowMainMenu();
    Close();
}

void MenuSettings::OnKeyUp() {
    FocusPrev();
    ScrollToFocused();
}

void MenuSettings::OnKeyDown() {
    FocusNext();
    ScrollToFocused();
}

void MenuSettings::ScrollToFocused() {
    const bool focused_block =
        ScrollRowsToFocused(w_rows, scroll_range, vf_rows.height - right_soft_key.height, sl_rows);
    // The keys are expected to leave the focus on one of the rows in w_rows; anything else is
    // reported here.
    LM_ASSERT(focused_block);
}
