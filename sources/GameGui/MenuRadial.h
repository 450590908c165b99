// MenuRadial: the base of the radial menus: full-screen, without window background, a 3 x 3 grid of
// button cells centred on the screen, one action per button, closed by the left soft key.
#pragma once

#include "sources/GameGui/MenuBase.h"

// Ids of the five radial buttons.
constexpr lumora::i16 BTN_LEFT = 3;
constexpr lumora::i16 BTN_RIGHT = 4;
constexpr lumora::i16 BTN_UP = 5;
constexpr lumora::i16 BTN_DOWN = 6;
constexpr lumora::i16 BTN_CENTER = 7;

class MenuRadial : public MenuBase {
public:
    MenuRadial();
    ~MenuRadial() override;

    // Click from BTN_LEFT..BTN_CENTER runs that button's action and goes no further.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // The background picture is removed: a radial menu draws no window background.
    void SetupClientArea() override;
    // The left soft key shows "icon_cancel" and closes the menu.
    void SetupLeftSoftKey() override;
    void OnLeftSoftKey() override;
    // Layout variant 1 (the menu covers the screen) and not draggable. Subclasses call it first.
    void CreateContent() override;
    // The common layout, then window_frame as a 3 x 3 grid of button cells centred on the screen; a cell
    // is the size of the slot frame picture "fr_slot".
    void Layout() override;

    virtual void OnLeftButton() {}
    virtual void OnRightButton() {}
    virtual void OnUpButton() {}
    virtual void OnDownButton() {}
    virtual void OnCenterButton() {}
};
