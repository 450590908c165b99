// MenuGame: the in-game screen.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuGame : public MenuBase {
public:
    MenuGame();
    ~MenuGame() override;

    void CreateContent() override;
    void Layout() override;
};
