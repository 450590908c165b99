// MenuChar: the character window.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuChar : public MenuBase {
public:
    MenuChar();
    ~MenuChar() override;

    void SetupWindowFrame() override;
    void Layout() override;

    // Refills the window from the local hero; shows its vitals and reputation. They wait for the window's
    // hero content.
    void RefreshHero() {}
    void UpdateVitals() {}
    // The local hero's five resists, five powers and two stat bytes.
    void UpdateResists() {}
    void UpdatePowers() {}
    void UpdateStatBytes() {}
};
