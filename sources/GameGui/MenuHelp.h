// MenuHelp: the context help window.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/MenuBase.h"

class MenuHelp : public MenuBase {
public:
    MenuHelp();
    ~MenuHelp() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;

    lumora::i32 topic = 0;
};
