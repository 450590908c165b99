// MenuGroupInfo: the party information window.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuGroupInfo : public MenuBase {
public:
    MenuGroupInfo();
    ~MenuGroupInfo() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;
};
