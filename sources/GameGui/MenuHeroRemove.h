// MenuHeroRemove: the hero removal window.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/MenuBase.h"

class MenuHeroRemove : public MenuBase {
public:
    MenuHeroRemove();
    ~MenuHeroRemove() override;

    void SetupWindowFrame() override;
    void Layout() override;

    lumora::i32 hero_id = 0;  // the hero to remove
};
