// MenuSettings: the settings window, in its in-game (variant 0) and out-of-game (variant 1) forms.
#pragma once

#include "sources/GameGui/Frame.h"
#include "sources/GameGui/MenuBase.h"

class MenuSettings : public MenuBase {
public:
    MenuSettings();
    ~MenuSettings() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;

    Frame fr_fake_window_frame;  // the window picture, over the content
};
