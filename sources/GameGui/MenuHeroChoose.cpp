// MenuHeroChoose: the hero choice of the account.
#include "sources/GameGui/MenuHeroChoose.h"

#include "engine/system/assert.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/Network/AccountHero.h"

MenuHeroChoose::MenuHeroChoose() = default;

MenuHeroChoose::~MenuHeroChoose() = default;

void MenuHeroChoose::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    SetupFakeWindowFrame(&fr_fake_window_frame, GuiPicture(GPI_FR_MENU_CUT_2));
}

void MenuHeroChoose::CreateContent() {
    window_frame.AddChild(&fr_fake_window_frame);
    SetLayoutVariant(1);
}

void MenuHeroChoose::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, GuiPicture(GPI_FR_MENU_CUT_2));
    PlaceFakeWindowFrame(&fr_fake_window_frame, this);
}

void MenuHeroChoose::SetHeroes(const lumora::Vector<AccountHero>* heroes) {
    if (heroes)
        LM_ASSERT(heroes->size() <= HEROES_PER_ACCOUNT);
    account_heroes_list = heroes;
}
