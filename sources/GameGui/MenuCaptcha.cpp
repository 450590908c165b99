// MenuCaptcha: the picture code window of a registration.
#include "sources/GameGui/MenuCaptcha.h"

#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "sources/GameConfig.h"
#include "sources/GameGui/CodeWindow.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuConnect.h"
#include "sources/GameGui/MenuRegistration.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GlobalData.h"
#include "sources/Network/ConnectManager.h"

using namespace lumora;

namespace {

constexpr i32 kInfoString = 148;

}  // namespace

MenuCaptcha::MenuCaptcha() = default;

MenuCaptcha::~MenuCaptcha() = default;

void MenuCaptcha::OnCommand(u16 command_id, u16 code) {
    // This helper sees the code first; one it takes returns here and never reaches the soft-key
    // dispatch in MenuBase.
    if (TakeInputLanguageSwitch(this, code))
        return;
    MenuBase::OnCommand(command_id, code);
}

void MenuCaptcha::OnShow() {
    MenuBase::OnShow();
    // The same window object serves each showing, so text typed for an earlier code must not greet
    // the player with a new one.
    tb_answer.SetText(u"");
    // ToggleKeyboard flips the state, so without the visibility test a closed keyboard would be
    // opened here.
    if (g_data && g_data->game_gui && g_data->game_gui->virtual_kbd.Visible())
        g_data->game_gui->ToggleKeyboard(this);
}

void MenuCaptcha::OnHide() {
    MenuBase::OnHide();
    tb_answer.SetText(u"");
}

void MenuCaptcha::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_HERO_REMOVE));
}

void MenuCaptcha::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuCaptcha::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_OK));
}

void MenuCaptcha::CreateContent() {
    BuildCodeWindow(this, tb_info, lb_code, tb_answer, kCodeLength);
}

void MenuCaptcha::Layout() {
    MenuBase::Layout();
    PlaceCodeWindow(this, tb_info, lb_code, tb_answer);
}

void MenuCaptcha::FillContent() {
    tb_info.SetText(GuiString(g_data, kInfoString));
}

void MenuCaptcha::ApplyInputMode() {
    // With no configuration the whole expression is false and multi-tap is switched off.
    tb_answer.SetMultiTap(g_data && g_data->game_config && g_data->game_config->input_mode != 0);
}

void MenuCaptcha::OnLeftSoftKey() {
    LM_ASSERT(g_data && g_data->game_gui);
    if (!g_data->game_gui->menu_registration->Visible()) {
        Close();
        return;
    }
    // Needed only on this path: closing the window away from the registration form works without a
    // connection manager.
    LM_ASSERT(g_data->connect_manager);
    g_data->connect_manager->Disconnect();
    Close();
}

void MenuCaptcha::OnRightSoftKey() {
    LM_ASSERT(g_data && g_data->game_gui);
    if (ConnectManager* session = g_data->connect_manager) {
        // The answer is read before ShowForm and Close, because OnHide empties tb_answer and a
        // later read would send an empty string.
        session->SendCodeAnswer(WStrToUtf8(tb_answer.text));
        ShowForm(g_data->game_gui->menu_connect);
    }
    Close();
}

void MenuCaptcha::OnKeyboardKey() {
    if (g_data && g_data->game_gui)
        g_data->game_gui->ToggleKeyboard(this);
}

void MenuCaptcha::SetCode(const char* code) {
    LM_ASSERT(code);
    // StrLen counts bytes, not characters, which is the length a UTF-8 decoder needs; a two-byte
    // letter counts as 2 but becomes one character.
    lb_code.SetText(Utf8ToWStr(code, StrLen(code)));
}
