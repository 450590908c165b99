// MenuSkillInfo: the skill and bonus information window.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/Slider.h"
#include "sources/GameGui/TextBox.h"
#include "sources/GameGui/ViewportFrame.h"

// A skill's or bonus's icon in a slot border, its name beside it and its description below, scrolled by
// Up and Down three text lines at a time; the left soft key closes the window.
class MenuSkillInfo : public MenuBase {
public:
    static constexpr lumora::i16 kScrollId = 3;
    static constexpr lumora::u16 kKeyStep = 3;  // text lines per Up or Down

    MenuSkillInfo();
    ~MenuSkillInfo() override;

    // The scroll bar's Changed scrolls the content.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // Asserts that SetSkill ran; the common show steps, then the text at its top.
    void OnShow() override;
    // Forgets the three ids and empties the texts and the icon.
    void OnHide() override;
    void SetupWindowFrame() override;
    void SetupClientArea() override;
    void SetupLeftSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    // The name, icon and description of the stored ids (all empty while unset), then SizeContent.
    void FillContent() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    void OnLeftSoftKey() override;

    // The description's height (its lines and the right soft key's height, so that the last lines scroll
    // clear of it), the content's size and the scroll bar's maximum in description lines.
    void SizeContent();

    // The in-game string ids of the name and description and the IconsTable id; -1 is an assertion
    // and changes nothing.
    void SetSkill(lumora::i32 new_name_id, lumora::i32 new_description_id, lumora::i32 new_icon_id);

    ViewportFrame info_view;
    Widget info_box;  // the icon, name and description; moves up to scroll
    Slider info_slider;
    lumora::i16 scroll_height = 0;  // pixels info_box is taller than info_view
    lumora::i32 name_id = -1;
    lumora::i32 description_id = -1;
    lumora::i32 icon_id = -1;
    Frame icon_border;
    Frame skill_icon;
    TextBox name_text;
    TextBox description_text;
};
