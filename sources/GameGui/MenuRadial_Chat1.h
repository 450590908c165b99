// MenuRadialChat1: the first page of the chat radial menu.
#pragma once

#include "sources/GameGui/MenuRadial.h"

// Chooses the channel of the channel window: up the common channel, centre the private one, right the
// party's; left and down do nothing. Each choice closes the menu first. The right soft key turns to the
// second page.
class MenuRadialChat1 : public MenuRadial {
public:
    MenuRadialChat1();
    ~MenuRadialChat1() override;

    // The three channel icons sit in the top-left corner of their buttons.
    void CreateContent() override;
    // The right soft key shows "icon_next" and opens the second page.
    void SetupRightSoftKey() override;
    void OnRightSoftKey() override;
    void OnUpButton() override;
    void OnCenterButton() override;
    void OnRightButton() override;

private:
    void Choose(lumora::u32 channel);
};
