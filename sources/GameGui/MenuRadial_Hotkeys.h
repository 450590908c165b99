// MenuRadialHotkeys: the hotkeys radial menu.
#pragma once

#include "sources/GameGui/MenuRadial.h"

class MenuRadialHotkeys : public MenuRadial {
public:
    MenuRadialHotkeys();
    ~MenuRadialHotkeys() override;

    void CreateContent() override;

    // Enables the skill hotkeys the local hero's energy allows; waits for the menu's hotkey buttons.
    void UpdateAvailability() {}
    // The icons and numbers of the shown page; waits for the menu's hotkey buttons.
    void FillSlots() {}
    // The shown hotkey of that skill shows the seconds (0: no number); nothing while the menu is hidden.
    // Waits for the menu's hotkey buttons.
    void SetSkillCooldown(lumora::u32, lumora::i32) {}
};
