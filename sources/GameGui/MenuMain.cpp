// MenuMain: the main menu: the start screen of the program.
#include "sources/GameGui/MenuMain.h"

#include "sources/GameGraphics.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GlobalData.h"

MenuMain::MenuMain() = default;

MenuMain::~MenuMain() = default;

void MenuMain::OnShow() {
    if (g_data && g_data->game_graphics)
        g_data->game_graphics->LoadMainWndGraphic();
    window_frame.SetPicture(GuiPicture(GPI_MAIN_BACK));
    MenuBase::OnShow();
}

void MenuMain::OnHide() {
    window_frame.SetPicture(nullptr);
    if (g_data && g_data->game_graphics)
        g_data->game_graphics->ReleaseMainWndGraphic();
    MenuBase::OnHide();
}

void MenuMain::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MAIN_BACK));
}

void MenuMain::CreateContent() {
    SetLayoutVariant(1);
    SetRightSoftKeyVisible(0);
}

void MenuMain::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}
