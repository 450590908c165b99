// MenuRadial: the base of the radial menus: full-screen, without window background, five icon buttons in a
// plus sign on a 3 x 3 grid of button cells centred on the screen, one action per button, closed by the
// left soft key.
#pragma once

#include "sources/GameGui/IconSlot.h"
#include "sources/GameGui/MenuBase.h"

// Ids of the five radial buttons.
constexpr lumora::i16 BTN_LEFT = 3;
constexpr lumora::i16 BTN_RIGHT = 4;
constexpr lumora::i16 BTN_UP = 5;
constexpr lumora::i16 BTN_DOWN = 6;
constexpr lumora::i16 BTN_CENTER = 7;

// The direction keys and Fire click the button in that direction (Fire the centre); a pen-down on an
// enabled button clicks it at once. A disabled button never acts, and its key is consumed all the same.
class MenuRadial : public MenuBase {
public:
    static constexpr lumora::u32 kButtonCount = 5;

    MenuRadial();
    ~MenuRadial() override;

    // Click from BTN_LEFT..BTN_CENTER runs that button's action and goes no further.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // The background picture is removed: a radial menu draws no window background.
    void SetupClientArea() override;
    // The left soft key shows "icon_cancel" and closes the menu.
    void SetupLeftSoftKey() override;
    void OnLeftSoftKey() override;
    // The five buttons (enabled, never focused, one tap clicks, disabled tint -50), ids BTN_LEFT..BTN_CENTER,
    // layout variant 1 (the menu covers the screen), not draggable. Subclasses call it first.
    void CreateContent() override;
    // The common layout; then window_frame as a 3 x 3 grid of cells the size of the left button, centred,
    // and the buttons on it: left (0, s), right (2s, s), up (s, 0), down (s, 2s), centre (s, s).
    void Layout() override;
    void OnKeyLeft() override;
    void OnKeyRight() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    void OnKeyFire() override;

    virtual void OnLeftButton() {}
    virtual void OnRightButton() {}
    virtual void OnUpButton() {}
    virtual void OnDownButton() {}
    virtual void OnCenterButton() {}

    // The button of that id; any id outside BTN_LEFT..BTN_CENTER is an assertion and gives null.
    IconSlot* Button(lumora::i16 btn_id);

    IconSlot buttons[kButtonCount];  // left, right, up, down, centre

protected:
    // A button with a function: that GUI picture over the empty-slot background, enabled.
    void SetButtonIcon(lumora::i16 btn_id, GuiPictureId icon);
    // A button without a function: emptied (the empty-slot background only) and disabled.
    void DisableButton(lumora::i16 btn_id);
    // The right soft key of a menu without a further page is hidden.
    void HideRightSoftKey();
    // The right soft key of a menu with a further page shows "icon_next".
    void ShowNextPageIcon();
    // Shows menu on top of this one and closes this one, so that menu takes its place on its opener.
    void OpenInstead(Form* menu);
    // The shared help topic of that index, shown once while the help option is on.
    void ShowHelpTopic(lumora::i32 topic);
    // A skill selected and waiting for its target is dropped (a pending use stays pending) and the game
    // screen's selected icon slides out.
    void DropSelectedSkill();

private:
    void ClickButton(lumora::i16 btn_id);
};
