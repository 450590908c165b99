// MenuRadialChat2: the second page of the chat radial menu.
#pragma once

#include "sources/GameGui/MenuRadial.h"

// A page without operations: its five buttons are empty and disabled; the right soft key turns back to the
// first page.
class MenuRadialChat2 : public MenuRadial {
public:
    MenuRadialChat2();
    ~MenuRadialChat2() override;

    void CreateContent() override;
    // The right soft key shows "icon_next" and opens the first page.
    void SetupRightSoftKey() override;
    void OnRightSoftKey() override;
};
