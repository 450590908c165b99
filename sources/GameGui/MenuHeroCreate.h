// MenuHeroCreate: the hero creation window.
#pragma once

#include "sources/GameGui/Frame.h"
#include "sources/GameGui/MenuBase.h"

class MenuHeroCreate : public MenuBase {
public:
    MenuHeroCreate();
    ~MenuHeroCreate() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;

    Frame fr_fake_window_frame;  // the window picture, over the content
};
