// MenuHeroCreate: the hero creation window.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/GameGui/EditBox.h"
#include "sources/GameGui/FocusedFrame.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/Selector.h"
#include "sources/GameGui/Slider.h"
#include "sources/GameGui/ViewportFrame.h"

// The results of CheckHeroName; one number space with the account text checks.
enum HeroNameCheck : lumora::u32 {
    kHeroNameAccepted = 0,
    kHeroNameTooLong = 1,
    kHeroNameTooShort = 2,
    kHeroNameNotALetter = 3,
};

// A hero name holds 3 to 10 characters, each an ASCII letter. The length decides first. On acceptance the
// name is rewritten in place: all lower case, the first letter upper case; otherwise it is left unchanged.
lumora::u32 CheckHeroName(lumora::WString& name);

// Opened from an empty slot of the hero choice while the game session waits for a hero choice. The player
// types a name and picks a faction (2 or 3), a gender, a haircut and one of the hair colours offered to new
// heroes; the right soft key checks the name and sends the creation, waiting under the connection window
// for the server's answer; the left one goes back to the hero choice.
class Player;

class MenuHeroCreate : public MenuBase {
public:
    // Widget ids of the scroll bar and the selectors; their Changed arrives in OnCommand.
    enum ControlId : lumora::i16 {
        kScrollId = 3,
        kFactionId = 4,
        kGenderId = 5,
        kHaircutId = 6,
        kHairColorId = 7,
    };
    static constexpr lumora::u16 kScrollMax = 30;
    static constexpr lumora::i32 kNameLength = 10;  // characters of the name field

    MenuHeroCreate();
    ~MenuHeroCreate() override;

    // The scroll bar moves the rows, each selector sets its choice and refreshes the texts, the input
    // language switch toggles; the rest as a menu.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // The children, then the four preview heroes along the top of the window.
    void Draw(lumora::Render2D* render) override;
    // Pending choices reach the previews, which then step; then the form's update.
    void Update() override;
    // Four new preview heroes facing right, up, down and left; then scrolled to the top, an empty name, every
    // selector at 0 (faction 2, gender 1, haircut 1, the first free hair colour), the name row focused; then
    // layout, texts and input mode.
    void OnShow() override;
    // Deletes the previews.
    void OnHide() override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    // The rows, the free hair colours, the keyboard key; layout variant 1; not draggable.
    void CreateContent() override;
    void Layout() override;
    // Row labels, the choices' names, the faction icon and, once a colour is chosen at the first show, the
    // hair colour's tint.
    void FillContent() override;
    // Multi-tap entry in the name by the configuration's text input mode.
    void ApplyInputMode() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    // Back to the hero choice.
    void OnLeftSoftKey() override;
    void OnRightSoftKey() override;
    void OnKeyboardKey() override;

    // A refused name shows a warning and changes nothing; an accepted one is sent with the choices and
    // the connection window is shown over this one. Without a game session nothing is sent and the main
    // menu is shown.
    void CreateHero();
    // Moves the slider so that the focused row lies inside the view above the soft keys.
    void ScrollToFocused();

    Frame fr_fake_window_frame;  // the window picture, under the rows
    ViewportFrame vf_rows;       // clips the rows below the preview strip
    Widget w_rows;               // the five rows, moved vertically to scroll
    Slider sl_rows;
    lumora::i16 scroll_range = 0;                  // how far the rows can move up
    lumora::Vector<Player*> previews;              // owned; only while the window is shown
    lumora::u32 previews_changed = 0;              // a choice changed since the previews were dressed
    lumora::Vector<lumora::u16> free_hair_colors;  // ids offered, ascending
    lumora::i32 faction = 0;                       // 2 or 3; 0 until first shown
    lumora::i32 gender = -1;                       // 1 or 0; -1 until first shown
    lumora::u8 hair_style = 255;                   // gender + 2 x haircut; 255 until first shown
    lumora::u16 hair_color = 0;                    // 0 until first shown
    FocusedFrame ff_name;
    LabelBox lb_name;
    Frame fr_name;
    EditBox eb_name;
    FocusedFrame ff_faction;
    LabelBox lb_faction;
    Frame is_faction;  // the faction's icon
    Selector sel_faction;
    LabelBox lb_faction_name;
    FocusedFrame ff_gender;
    LabelBox lb_gender;
    Selector sel_gender;
    LabelBox lb_gender_name;
    FocusedFrame ff_haircut;
    LabelBox lb_haircut;
    Selector sel_haircut;
    LabelBox lb_haircut_name;
    FocusedFrame ff_hair_color;
    LabelBox lb_hair_color;
    Selector sel_hair_color;
    Frame fr_hair_color;  // tinted by the chosen colour

private:
    void ScrollRows();
    // Gives every preview the chosen gender, faction and hair and dresses it again.
    void ApplyChoicesToPreviews();
    void DeletePreviews();
    // A choice changed: the previews follow before the next update or draw, and the texts at once.
    void OnChoiceChanged();
    // The choice handlers of the four selectors.
    void OnFactionChanged();
    void OnGenderChanged();
    void OnHaircutChanged();
    void OnHairColorChanged();
    lumora::i16 RowWidth() const;
};
