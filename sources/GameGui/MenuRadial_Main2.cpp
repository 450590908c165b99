// MenuRadialMain2: the second page of the in-game radial main menu.
#include "sources/GameGui/MenuRadial_Main2.h"

#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuChat.h"
#include "sources/GameGui/MenuInventory.h"
#include "sources/GameGui/MenuMap.h"
#include "sources/GameGui/MenuQuestsList.h"
#include "sources/GameGui/MenuRadial_Main3.h"
#include "sources/GameGui/MenuSkills.h"
#include "sources/GlobalData.h"

namespace {

// Works purely as a switchboard: the five buttons and the right soft key each replace this menu
// with another window through OpenInstead. It sends no request and keeps no state of its own.
constexpr lumora::i32 kHelpTopic = 2;

}  // namespace

MenuRadialMain2::MenuRadialMain2() = default;

MenuRadialMain2::~MenuRadialMain2() = default;

void MenuRadialMain2::OnShow() {
    // The help topic is asked for only after the base has shown the menu.
    MenuRadial::OnShow();
    ShowHelpTopic(kHelpTopic);
}

void MenuRadialMain2::SetupRightSoftKey() {
    MenuRadial::SetupRightSoftKey();
    ShowNextPageIcon();
}

void MenuRadialMain2::OnRightSoftKey() {
    OpenInstead(g_data->game_gui->menu_radial_main3);
}

void MenuRadialMain2::CreateContent() {
    MenuRadial::CreateContent();
    // Each icon stands for the window that the handler of the same button opens below, so the two
    // have to be changed together.
    SetButtonIcon(BTN_LEFT, GPI_ICON_SKILLS);
    SetButtonIcon(BTN_RIGHT, GPI_ICON_QUESTS);
    SetButtonIcon(BTN_UP, GPI_ICON_INVENTORY);
    SetButtonIcon(BTN_DOWN, GPI_ICON_MAP);
    SetButtonIcon(BTN_CENTER, GPI_ICON_CHAT);
    SetMayBeForeground(0);
}

void MenuRadialMain2::OnLeftButton() {
    // OpenInstead takes care of this menu as well, so the handlers here make no Close call.
    OpenInstead(g_data->game_gui->menu_skills);
}

void MenuRadialMain2::OnRightButton() {
    OpenInstead(g_data->game_gui->menu_quests_list);
}

void MenuRadialMain2::OnUpButton() {
    OpenInstead(g_data->game_gui->menu_inventory);
}

void MenuRadialMain2::OnDownButton() {
    OpenInstead(g_data->game_gui->menu_map);
}

void MenuRadialMain2::OnCenterButton() {
    OpenInstead(g_data->game_gui->menu_chat);
}
