// MenuLicense: the terms of use window.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/Slider.h"
#include "sources/GameGui/TextBox.h"
#include "sources/GameGui/ViewportFrame.h"

// Shows "license/license_<short name>.lic" of the current language. The accept key appears only once the
// text has been scrolled to its end during this show; accepting stores the terms version 0.4.4 and saves
// the configuration, declining ends the program.
class MenuLicense : public MenuBase {
public:
    static constexpr lumora::i16 kScrollId = 3;
    static constexpr lumora::u16 kKeyStep = 2;  // lines per Up or Down

    MenuLicense();
    // Deletes the text box when the window is destroyed while shown.
    ~MenuLicense() override;

    // The scroll bar moves the text and may offer the accept key; SwitchInputLanguage toggles the input
    // language.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // A fresh text box, the common show steps, the accept key hidden, the text at its start.
    void OnShow() override;
    // The common hide steps, then the text box is deleted.
    void OnHide() override;
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    // While shown: loads the file, fills title and text and measures the scroll range. Without a language
    // service there is nothing to load.
    void FillContent() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    // Decline: the program ends.
    void OnLeftSoftKey() override;
    // Accept: terms version 0.4.4 saved, then the main menu.
    void OnRightSoftKey() override;

    ViewportFrame vf_text;
    Widget w_text;  // holds the text box; moved up and down to scroll
    Slider sl_text;
    lumora::i16 scroll_range = 0;  // how far the text can move up
    LabelBox lb_title;
    TextBox* tb_license_text = nullptr;  // owned; exists only while the window is shown
    Frame fr_title_back;
    Frame fr_title_top;
    Frame fr_title_left;
    Frame fr_title_right;
    Frame fr_title_line;
    Frame fr_left;
    Frame fr_right;
    Frame fr_bottom;
    Frame fr_corner_tl;
    Frame fr_corner_tr;
    Frame fr_corner_bl;
    lumora::i32 read_to_end = 0;  // the text reached its end during this show
};
