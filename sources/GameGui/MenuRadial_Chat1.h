// MenuRadialChat1: the first page of the chat radial menu.
#pragma once

#include "sources/GameGui/MenuRadial.h"

// Chooses the channel of the channel window: up the common channel, centre the private one, right the
// party's; left and down do nothing. Each choice closes the menu first.
class MenuRadialChat1 : public MenuRadial {
public:
    MenuRadialChat1();
    ~MenuRadialChat1() override;

    void CreateContent() override;
    void OnUpButton() override;
    void OnCenterButton() override;
    void OnRightButton() override;

private:
    void Choose(lumora::u32 channel);
};
