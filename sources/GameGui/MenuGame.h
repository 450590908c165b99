// MenuGame: the in-game screen.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuGame : public MenuBase {
public:
    MenuGame();
    ~MenuGame() override;

    void CreateContent() override;
    void Layout() override;

    lumora::u32 tap_pending =
        0;  // a world tap happened in the current update step; the game object clears it
};
