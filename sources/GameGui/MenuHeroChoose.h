// MenuHeroChoose: the hero choice of the account.
#pragma once

#include "sources/GameGui/Frame.h"
#include "sources/GameGui/MenuBase.h"

class MenuHeroChoose : public MenuBase {
public:
    MenuHeroChoose();
    ~MenuHeroChoose() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;

    Frame fr_fake_window_frame;  // the window picture, over the content
};
