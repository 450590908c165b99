// MenuRadialIgnoreOperations: the radial menu of the ignore list.
#include "sources/GameGui/MenuRadial_IgnoreOperations.h"

#include "engine/system/assert.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuHeroIgnore.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"

namespace {

// Modes of the list window.
constexpr lumora::u32 kListOnly = 0;
constexpr lumora::u32 kRemove = 1;

}  // namespace

MenuRadialIgnoreOperations::MenuRadialIgnoreOperations() = default;

MenuRadialIgnoreOperations::~MenuRadialIgnoreOperations() = default;

void MenuRadialIgnoreOperations::CreateContent() {
    MenuRadial::CreateContent();
    // Left and right have no handler in this class, so they are disabled and given no icon.
    DisableButton(BTN_LEFT);
    DisableButton(BTN_RIGHT);
    SetButtonIcon(BTN_UP, GPI_ICON_ADD_TO_IGNORE);
    SetButtonIcon(BTN_DOWN, GPI_ICON_REM_FROM_IGNORE);
    SetButtonIcon(BTN_CENTER, GPI_ICON_IGNORE_MEMBERS);
    HideRightSoftKey();
    SetMayBeForeground(0);
}

void MenuRadialIgnoreOperations::OnUpButton() {
    OpenInstead(g_data->game_gui->menu_hero_ignore);
}

void MenuRadialIgnoreOperations::OnDownButton() {
    OpenList(kRemove);
}

void MenuRadialIgnoreOperations::OnCenterButton() {
    // A failed LM_ASSERT leaves the method, so without a session the menu stays open and no list
    // appears.
    LM_ASSERT(g_data->game_play);
    OpenList(kListOnly);
}

void MenuRadialIgnoreOperations::OpenList(lumora::u32 mode) {
    // The list is requested before its window opens, and only once per session, so opening it
    // again sends nothing new. Without a session the request is skipped and the window still
    // opens.
    if (GamePlay* game_play = g_data->game_play)
        game_play->ignore_manager.RequestList();
    g_data->game_gui->ShowIgnoreList(mode);
    Close();
}
