// MenuQuestsList: the quest list window.
#pragma once

#include "sources/GameGui/Frame.h"
#include "sources/GameGui/MenuBase.h"

class MenuQuestsList : public MenuBase {
public:
    MenuQuestsList();
    ~MenuQuestsList() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;

    // Rebuilds one row per quest of the log; waits for the window's rows.
    void Refresh(bool /*relayout*/) {}

    Frame fr_fake_window_frame;  // the window picture, over the content
};
