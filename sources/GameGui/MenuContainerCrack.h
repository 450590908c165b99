// MenuContainerCrack: the waiting window while a locked container opens.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuContainerCrack : public MenuBase {
public:
    MenuContainerCrack();
    ~MenuContainerCrack() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;
};
