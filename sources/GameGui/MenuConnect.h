// MenuConnect: the connecting window shown while a master or game connection starts.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuConnect : public MenuBase {
public:
    MenuConnect();
    ~MenuConnect() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;
};
