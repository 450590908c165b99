// MenuArenaRate: the arena rating window.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuArenaRate : public MenuBase {
public:
    MenuArenaRate();
    ~MenuArenaRate() override;

    void SetupWindowFrame() override;
    void SetupClientArea() override;
    void CreateContent() override;
    void Layout() override;
};
