// MenuServerChoose: the game server list.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/MenuBase.h"

class MenuServerChoose : public MenuBase {
public:
    MenuServerChoose();
    ~MenuServerChoose() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;

    // Re-reads the shown server rows from the session's server list; the window shows no rows yet.
    void RefreshBlocks() {}

    lumora::u32 srv_id = 0;      // the server the player chose
    Frame fr_fake_window_frame;  // the window picture, over the content
};
