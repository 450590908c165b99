// MenuSmsChoose: the list of SMS offers.
#pragma once

#include "sources/GameGui/Frame.h"
#include "sources/GameGui/MenuBase.h"

class MenuSmsChoose : public MenuBase {
public:
    MenuSmsChoose();
    ~MenuSmsChoose() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;

    Frame fr_fake_window_frame;  // the window picture, over the content
};
