// MenuRadialMain3: the third page of the in-game radial main menu: the settings, leaving the game and
// minimising the program.
#pragma once

#include "sources/GameGui/MenuRadial.h"

class MenuRadialMain3 : public MenuRadial {
public:
    static constexpr lumora::i32 kExitQuestionString = 2;

    MenuRadialMain3();
    ~MenuRadialMain3() override;

    // Then help topic 3.
    void OnShow() override;
    // The right soft key ("icon_next") opens the first page.
    void SetupRightSoftKey() override;
    void OnRightSoftKey() override;
    // Left and up empty and disabled; right "icon_settings", down "icon_exit", centre "icon_minimize".
    // Nothing beneath is darkened.
    void CreateContent() override;
    // The settings in their in-game form.
    void OnRightButton() override;
    // Asks whether to leave the game, then closes; the answer arrives at the closed menu.
    void OnDownButton() override;
    // Minimises the program window, then closes.
    void OnCenterButton() override;
    // Only (0, 0), the confirmed exit question, acts: the game session is asked to end (the game object
    // deletes it after the GUI's update) and the main menu replaces every menu.
    void OnConfirm(lumora::u16 question_id, lumora::u16 answer) override;
};
