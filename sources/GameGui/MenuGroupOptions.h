// MenuGroupOptions: the party options window.
#pragma once

#include "sources/GameGui/Frame.h"
#include "sources/GameGui/MenuBase.h"

class MenuGroupOptions : public MenuBase {
public:
    MenuGroupOptions();
    ~MenuGroupOptions() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;

    Frame fr_fake_window_frame;  // the window picture, over the content
};
