// MenuMain: the main menu: the start screen of the program.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuMain : public MenuBase {
public:
    MenuMain();
    ~MenuMain() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;
};
