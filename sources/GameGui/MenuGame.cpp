// MenuGame: the in-game screen.
#include "sources/GameGui/MenuGame.h"

MenuGame::MenuGame() = default;

MenuGame::~MenuGame() = default;

void MenuGame::CreateContent() {
    SetLayoutVariant(1);
}

void MenuGame::Layout() {
    MenuBase::Layout();
    window_frame.SetPosition(0, 0);
    window_frame.SetSize(width, height);
}
