// MenuRadialMain3: the third page of the in-game radial main menu.
#include "sources/GameGui/MenuRadial_Main3.h"

#include "engine/shell/shell.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuConfirm.h"
#include "sources/GameGui/MenuRadial_Main1.h"
#include "sources/GameGui/MenuSettings.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"

namespace {

constexpr lumora::i32 kHelpTopic = 3;
constexpr lumora::u16 kExitQuestion = 0;
constexpr lumora::u16 kConfirmed = 0;

}  // namespace

MenuRadialMain3::MenuRadialMain3() = default;

MenuRadialMain3::~MenuRadialMain3() = default;

void MenuRadialMain3::OnShow() {
    MenuRadial::OnShow();
    ShowHelpTopic(kHelpTopic);
}

void MenuRadialMain3::SetupRightSoftKey() {
    MenuRadial::SetupRightSoftKey();
    ShowNextPageIcon();
}

void MenuRadialMain3::OnRightSoftKey() {
    OpenInstead(g_data->game_gui->menu_radial_main1);
}

void MenuRadialMain3::CreateContent() {
    MenuRadial::CreateContent();
    DisableButton(BTN_LEFT);
    SetButtonIcon(BTN_RIGHT, GPI_ICON_SETTINGS);
    DisableButton(BTN_UP);
    SetButtonIcon(BTN_DOWN, GPI_ICON_EXIT);
    SetButtonIcon(BTN_CENTER, GPI_ICON_MINIMIZE);
    SetMayBeForeground(0);
}

void MenuRadialMain3::OnRightButton() {
    MenuSettings* settings = g_data->game_gui->menu_settings;
    settings->SetLayoutVariant(0);
    OpenInstead(settings);
}

void MenuRadialMain3::OnDownButton() {
    GameGui* gui = g_data->game_gui;
    gui->menu_confirm->SetQuestion(this, kExitQuestionString, lumora::WString());
    gui->root_form->ShowForm(gui->menu_confirm);
    Close();
}

void MenuRadialMain3::OnCenterButton() {
    lumora::MinimizeWindow();
    Close();
}

void MenuRadialMain3::OnConfirm(lumora::u16 question_id, lumora::u16 answer) {
    if (question_id != kExitQuestion || answer != kConfirmed)
        return;
    // Deleting the session here would pull it from under the GUI walk that delivered the answer and from
    // under the in-game screen's OnHide; the game object deletes it after the GUI's update.
    if (g_data->game_play)
        g_data->game_play->RequestEnd();
    g_data->game_gui->ShowMainMenu();
}
