// MenuRadial: the radial menus' window, their button actions and the cancel key.
#include "sources/GameGui/MenuRadial.h"

#include "sources/GameGui/MenuWindow.h"

using namespace lumora;

MenuRadial::MenuRadial() = default;

MenuRadial::~MenuRadial() = default;

void MenuRadial::OnCommand(u16 command_id, u16 code) {
    if (code == GuiCommands::Click) {
        switch (command_id) {
            case BTN_LEFT:
                OnLeftButton();
                return;
            case BTN_RIGHT:
                OnRightButton();
                return;
            case BTN_UP:
                OnUpButton();
                return;
            case BTN_DOWN:
                OnDownButton();
                return;
            case BTN_CENTER:
                OnCenterButton();
                return;
            default:
                break;
        }
    }
    MenuBase::OnCommand(command_id, code);
}

void MenuRadial::SetupClientArea() {
    MenuBase::SetupClientArea();
    RemoveClientBackground(this);
}

void MenuRadial::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuRadial::OnLeftSoftKey() {
    Close();
}

void MenuRadial::CreateContent() {
    SetLayoutVariant(1);
    DisableDrag();
}

void MenuRadial::Layout() {
    MenuBase::Layout();
    i16 cell = 0;
    i16 cell_height = 0;
    PictureSize(GuiPicture(GPI_FR_SLOT), cell, cell_height);
    const i16 side = static_cast<i16>(3 * cell);
    window_frame.SetSize(side, side);
    window_frame.SetPosition(static_cast<i16>((width - side) >> 1), static_cast<i16>((height - side) >> 1));
}
