// MenuRadialHotkeys: the hotkeys radial menu.
#pragma once

#include "sources/GameGui/MenuRadial.h"

class MenuRadialHotkeys : public MenuRadial {
public:
    MenuRadialHotkeys();
    ~MenuRadialHotkeys() override;

    void CreateContent() override;

    // Enables the skill hotkeys the local hero's energy allows; waits for the menu's hotkey buttons.
    virtual void UpdateAvailability() {}
};
