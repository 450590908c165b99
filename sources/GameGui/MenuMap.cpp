// MenuMap: the world map window.
#include "sources/GameGui/MenuMap.h"

#include "sources/GameGui/MenuWindow.h"

MenuMap::MenuMap() = default;

MenuMap::~MenuMap() = default;

void MenuMap::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_FR_MAP));
}

void MenuMap::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture(), 40, 40);
}
