// MenuMain: the main menu: the start screen of the program.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuMain : public MenuBase {
public:
    MenuMain();
    ~MenuMain() override;

    // Loads the main-window pictures and takes "main_back" as the window picture, then shows.
    void OnShow() override;
    // Drops the window picture and releases the main-window pictures.
    void OnHide() override;
    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;
};
