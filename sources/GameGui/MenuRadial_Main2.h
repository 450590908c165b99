// MenuRadialMain2: the second page of the in-game radial main menu: the hero's windows.
#pragma once

#include "sources/GameGui/MenuRadial.h"

class MenuRadialMain2 : public MenuRadial {
public:
    MenuRadialMain2();
    ~MenuRadialMain2() override;

    // Then help topic 2.
    void OnShow() override;
    // The right soft key ("icon_next") opens the third page.
    void SetupRightSoftKey() override;
    void OnRightSoftKey() override;
    // Left "icon_skills", right "icon_quests", up "icon_inventory", down "icon_map", centre "icon_chat".
    // Nothing beneath is darkened.
    void CreateContent() override;
    void OnLeftButton() override;
    void OnRightButton() override;
    void OnUpButton() override;
    void OnDownButton() override;
    void OnCenterButton() override;
};
