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
    // Redraws one doll slot; waits for the window's hero content.
    void UpdateDollSlot(lumora::u16 /*slot*/) {}
    void UpdateVitals() {}
    // Show the local hero's five resists or powers, and its two statistics; they wait for the window's
    // hero content.
    virtual void UpdateResists() {}
    virtual void UpdatePowers() {}
    virtual void UpdateStatBytes() {}
};
