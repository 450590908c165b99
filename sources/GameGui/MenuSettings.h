// MenuSettings: the settings window, in its in-game (variant 0) and out-of-game (variant 1) forms.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/CheckBox.h"
#include "sources/GameGui/FocusedFrame.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/Selector.h"
#include "sources/GameGui/Slider.h"
#include "sources/GameGui/TextBox.h"
#include "sources/GameGui/TextButton.h"
#include "sources/GameGui/ViewportFrame.h"

// The user settings of GameConfig: the volume and the two display switches act while the window is open,
// OK stores and saves everything, cancel puts back what acted at once. While the terms of use are not
// accepted only OK is offered and it leads to the terms.
class MenuSettings : public MenuBase {
public:
    // Widget ids of the controls; their Changed (Click for the reset button) arrives in OnCommand.
    enum ControlId : lumora::i16 {
        kScrollId = 3,
        kLanguageId = 4,
        kInputModeId = 5,
        kVolumeId = 6,
        kShowNamesId = 7,
        kShowRankIconsId = 8,
        kHelpHintsId = 9,
        kResetHelpId = 10,
    };
    static constexpr lumora::u16 kScrollMax = 2;
    static constexpr lumora::u16 kVolumeSteps = 8;  // the selector's top value; one step is 8 volume units

    MenuSettings();
    ~MenuSettings() override;

    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // Slider at the top, every control from GameConfig (applying what acts at once), cancel offered only
    // with accepted terms, then the common show steps.
    void OnShow() override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    void FillContent() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    // Cancel: language, switches and volume back as GameConfig holds them; nothing is saved.
    void OnLeftSoftKey() override;
    // OK: stores and saves, refreshes the shown menus, then the terms, the main menu or back to the game.
    void OnRightSoftKey() override;

    // Moves the slider so that the focused row lies fully inside the view above the soft keys.
    void ScrollToFocused();

    Frame fr_fake_window_frame;  // the window picture, under the rows
    ViewportFrame vf_rows;
    Widget w_rows;  // the visible rows, moved up and down to scroll
    Slider sl_rows;
    lumora::i16 scroll_range = 0;  // how far the rows can move up
    lumora::i32 saved_show_names = 0;
    lumora::i32 saved_show_rank_icons = 0;
    // Built but not among the rows: the language stays as GameConfig holds it.
    FocusedFrame ff_language;
    LabelBox lb_language;
    Selector sel_language;
    LabelBox lb_language_name;
    FocusedFrame ff_input_mode;
    LabelBox lb_input_mode;
    Selector sel_input_mode;  // 0 multi-tap entry on, 1 off
    LabelBox lb_input_mode_name;
    FocusedFrame ff_volume;
    LabelBox lb_volume;
    Selector sel_volume;  // volume / 8
    LabelBox lb_volume_value;
    FocusedFrame ff_show_names;
    CheckBox cb_show_names;
    FocusedFrame ff_show_rank_icons;
    CheckBox cb_show_rank_icons;
    FocusedFrame ff_help_hints;
    CheckBox cb_help_hints;
    FocusedFrame ff_reset_help;
    TextBox tb_reset_help;
    TextButton btn_reset_help;

private:
    // The rows' y for the slider's value.
    void ScrollRows();
    // The game screen is not shown: the window was opened outside the game.
    bool IsOutsideGame() const;
    lumora::i16 RowWidth() const;
};
