// MenuRadialChat2: the second page of the chat radial menu.
#include "sources/GameGui/MenuRadial_Chat2.h"

#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuRadial_Chat1.h"
#include "sources/GlobalData.h"

// Builds a radial page without actions whose right soft key leads back to the first page, so the
// two pages can be turned in a circle.
MenuRadialChat2::MenuRadialChat2() = default;

MenuRadialChat2::~MenuRadialChat2() = default;

void MenuRadialChat2::CreateContent() {
    MenuRadial::CreateContent();
    // The ids run from 3 to 7 without a gap, so the loop reaches all five buttons.
    for (lumora::i16 id = BTN_LEFT; id <= BTN_CENTER; ++id)
        DisableButton(id);
}

void MenuRadialChat2::SetupRightSoftKey() {
    MenuRadial::SetupRightSoftKey();
    ShowNextPageIcon();
}

void MenuRadialChat2::OnRightSoftKey() {
    OpenInstead(g_data->game_gui->menu_radial_chat1);
}
