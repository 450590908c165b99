// MenuChar: the character window.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuChar : public MenuBase {
public:
    MenuChar();
    ~MenuChar() override;

    void SetupWindowFrame() override;
    void Layout() override;
};
