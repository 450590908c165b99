// MenuHotkeys: the window that puts a skill or an item on a hotkey.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuHotkeys : public MenuBase {
public:
    MenuHotkeys();
    ~MenuHotkeys() override;

    void SetupWindowFrame() override;
    void Layout() override;
};
