// MenuMapLegend: the legend of the world map.
#include "sources/GameGui/MenuMapLegend.h"

#include "sources/GameGui/MenuWindow.h"

MenuMapLegend::MenuMapLegend() = default;

MenuMapLegend::~MenuMapLegend() = default;

void MenuMapLegend::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_MAP_LEGEND));
}

void MenuMapLegend::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}
