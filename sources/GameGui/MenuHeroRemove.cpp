// MenuHeroRemove: the hero removal window.
#include "sources/GameGui/MenuHeroRemove.h"

#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "engine/system/random.h"
#include "sources/GameConfig.h"
#include "sources/GameGui/CodeWindow.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"
#include "sources/Network/ClientPackets.h"

using namespace lumora;

namespace {

// Guards the removal of a hero behind a code that has to be typed back. OnShow draws the code into
// lb_code and empties tb_answer, and OnRightSoftKey compares the two texts before it changes
// anything. On a match hero_id goes to the server, and the hero leaves the session's list and the
// hotkeys at once. OnHide puts hero_id back to 0, so the id has to be set again before the next
// show.
constexpr i32 kInfoString = 48;
constexpr i32 kWrongCodeString = 49;
constexpr u32 kCodeSpan = 8999;
constexpr u32 kCodeBase = 1000;

}  // namespace

MenuHeroRemove::MenuHeroRemove() = default;

MenuHeroRemove::~MenuHeroRemove() = default;

void MenuHeroRemove::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_HERO_REMOVE));
}

void MenuHeroRemove::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuHeroRemove::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_OK));
}

void MenuHeroRemove::CreateContent() {
    BuildCodeWindow(this, tb_info, lb_code, tb_answer, kCodeLength);
}

void MenuHeroRemove::Layout() {
    MenuBase::Layout();
    PlaceCodeWindow(this, tb_info, lb_code, tb_answer);
}

void MenuHeroRemove::FillContent() {
    tb_info.SetText(GuiString(g_data, kInfoString));
}

void MenuHeroRemove::ApplyInputMode() {
    tb_answer.SetMultiTap(g_data && g_data->game_config && g_data->game_config->input_mode != 0);
}

void MenuHeroRemove::OnShow() {
    MenuBase::OnShow();
    LM_ASSERT(g_data && g_data->random_seed);
    Random random;
    // The shared seed is loaded, advanced one step and stored back, so the next draw from it
    // starts from a new state.
    random.state = *g_data->random_seed;
    *g_data->random_seed = random.Next();
    // The code lies between 1000 and 9998, so it has exactly kCodeLength digits. A seed of 20000
    // gives 20000 % 8999 = 2002 and the code 3002.
    lb_code.SetText(UIntToWStr(*g_data->random_seed % kCodeSpan + kCodeBase));
    tb_answer.SetText(u"");
}

void MenuHeroRemove::OnHide() {
    MenuBase::OnHide();
    hero_id = 0;
}

void MenuHeroRemove::OnCommand(u16 command_id, u16 code) {
    if (TakeInputLanguageSwitch(this, code))
        return;
    MenuBase::OnCommand(command_id, code);
}

void MenuHeroRemove::OnLeftSoftKey() {
    Close();
}

void MenuHeroRemove::OnRightSoftKey() {
    LM_ASSERT(g_data && g_data->game_gui);
    // The texts are compared, not their numeric values. A mismatch leaves the code as it is, so
    // the player can try again.
    if (!(tb_answer.text == lb_code.text)) {
        g_data->game_gui->ShowError(static_cast<i32>(MessageSeverity::Warning), kWrongCodeString);
        return;
    }
    GamePlay* game_play = GameSessionOrMainMenu(g_data);
    if (!game_play)
        return;
    SendRemoveHero(game_play->net_client, static_cast<u32>(hero_id));
    const u16 removed = static_cast<u16>(hero_id);
    game_play->RemoveAccountHero(removed);
    if (g_data->game_config)
        g_data->game_config->RemoveHotkeys(removed);
    // Closing comes last because OnHide resets hero_id, which the steps above still read.
    Close();
}

void MenuHeroRemove::OnKeyboardKey() {
    if (g_data && g_data->game_gui)
        g_data->game_gui->ToggleKeyboard(this);
}
