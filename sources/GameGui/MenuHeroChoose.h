// MenuHeroChoose: the hero choice of the account.
#pragma once

#include "engine/core/vector.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/MenuBase.h"

struct AccountHero;

class MenuHeroChoose : public MenuBase {
public:
    MenuHeroChoose();
    ~MenuHeroChoose() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;

    // The account's heroes, 0 to HEROES_PER_ACCOUNT of them, one per slot; null empties every slot. A longer
    // list asserts and leaves the slots as they were.
    void SetHeroes(const lumora::Vector<AccountHero>* heroes);

    Frame fr_fake_window_frame;                                        // the window picture, over the content
    const lumora::Vector<AccountHero>* account_heroes_list = nullptr;  // the game session's; not owned
};
