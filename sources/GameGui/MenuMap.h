// MenuMap: the world map window.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuMap : public MenuBase {
public:
    MenuMap();
    ~MenuMap() override;

    void SetupWindowFrame() override;
    void Layout() override;

    // The map view places the party marks again; waits for the window's map view.
    void UpdateGroupMarks() {}
    // The map view takes the quest mark off and repaints; waits for the window's map view.
    void ClearQuestMark() {}
};
