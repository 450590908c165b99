// MenuIgnoreList: the ignore list window.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/MenuBase.h"

class MenuIgnoreList : public MenuBase {
public:
    MenuIgnoreList();
    ~MenuIgnoreList() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;

    // The ignore list changed: nothing while the window is hidden; shown, it is laid out and filled again
    // when relayout is asked for. Without a game session, the assertion.
    virtual void Refresh(bool relayout);

    lumora::u32 mode = 0;  // 0 lists the ignored heroes, 1 removes the chosen one
};
