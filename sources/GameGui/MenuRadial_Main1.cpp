// MenuRadialMain1: the first page of the in-game radial main menu.
#include "sources/GameGui/MenuRadial_Main1.h"

#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuChar.h"
#include "sources/GameGui/MenuGroupLoot.h"
#include "sources/GameGui/MenuRadial_Main2.h"
#include "sources/GameGui/MenuRadial_PlayersOperations1.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Network/ClientPackets.h"

namespace {

// Forms the first page of a chain of radial menus, in which the right soft key leads on to the
// next page. Right, up and down open another menu in this one's place through OpenInstead, while
// the centre acts at once: it sends its request and closes.
constexpr lumora::i32 kHelpTopic = 1;

}  // namespace

MenuRadialMain1::MenuRadialMain1() = default;

MenuRadialMain1::~MenuRadialMain1() = default;

void MenuRadialMain1::OnShow() {
    MenuRadial::OnShow();
    ShowHelpTopic(kHelpTopic);
}

void MenuRadialMain1::SetupRightSoftKey() {
    MenuRadial::SetupRightSoftKey();
    // The icon is set after the base's setup of the key, which would otherwise have the last word.
    ShowNextPageIcon();
}

void MenuRadialMain1::OnRightSoftKey() {
    OpenInstead(g_data->game_gui->menu_radial_main2);
}

void MenuRadialMain1::CreateContent() {
    MenuRadial::CreateContent();
    // Left has no handler in this class, so it is disabled and carries no icon.
    DisableButton(BTN_LEFT);
    SetButtonIcon(BTN_RIGHT, GPI_ICON_PLAYERS_OPER);
    SetButtonIcon(BTN_UP, GPI_ICON_CHAR);
    SetButtonIcon(BTN_DOWN, GPI_ICON_GROUP_LOOT);
    SetButtonIcon(BTN_CENTER, GPI_ICON_SWAP_SET);
    SetMayBeForeground(0);
}

void MenuRadialMain1::OnRightButton() {
    OpenInstead(g_data->game_gui->menu_radial_players_operations1);
}

void MenuRadialMain1::OnUpButton() {
    OpenInstead(g_data->game_gui->menu_char);
}

void MenuRadialMain1::OnDownButton() {
    OpenInstead(g_data->game_gui->menu_group_loot);
}

void MenuRadialMain1::OnCenterButton() {
    // Without a session nothing is sent, but the menu closes all the same.
    if (g_data->game_play)
        SendRadialCommand(g_data->game_play->net_client);
    Close();
}
