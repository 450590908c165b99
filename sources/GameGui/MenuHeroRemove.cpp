// MenuHeroRemove: the hero removal window.
#include "sources/GameGui/MenuHeroRemove.h"

#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "engine/system/random.h"
#include "sources/GameConfig.h"
#include "sources/GameGui/Alignment.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"
#include "sources/Network/ClientPackets.h"

using namespace lumora;

namespace {

constexpr i32 kInfoString = 48;
constexpr i32 kWrongCodeString = 49;
constexpr u32 kCodeSpan = 8999;
constexpr u32 kCodeBase = 1000;
constexpr i16 kInfoHeight = 35;
constexpr i16 kCodeY = 35;
constexpr i16 kCodeHeight = 15;
constexpr i16 kAnswerY = 52;
constexpr i16 kAnswerHeight = 17;
constexpr i16 kInfoTopMargin = 3;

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
    Font* font_7 = g_data ? g_data->font_7 : nullptr;
    tb_info.SetFont(font_7);
    tb_info.SetAlignment(Alignment::AlignCenterX | Alignment::AlignTop);
    tb_info.SetMargins(0, kInfoTopMargin, 0, 0);
    tb_info.SetFocusable(false);
    tb_info.SetEnabled(false);
    lb_code.SetFont(g_data ? g_data->font_7b : nullptr);
    lb_code.SetTint(-255, 0, -255);
    lb_code.SetAlignment(Alignment::AlignCenterX | Alignment::AlignTop);
    lb_code.SetFocusable(false);
    lb_code.SetEnabled(false);
    tb_answer.SetFont(font_7);
    tb_answer.SetAlignment(Alignment::AlignCenterX | Alignment::AlignTop);
    tb_answer.SetSingleLine();
    tb_answer.SetMaxLength(kCodeLength);
    tb_answer.SetKbdMapper(g_data ? g_data->kbd_mapper : nullptr);
    tb_answer.SetFocusable(true);
    tb_answer.tab_order = 1;
    window_frame.AddChild(&tb_info);
    window_frame.AddChild(&lb_code);
    window_frame.AddChild(&tb_answer);
    DisableDrag();
    ShowKeyboardKey();
}

void MenuHeroRemove::Layout() {
    MenuBase::Layout();
    LM_ASSERT(window_frame.Picture());
    CenterWindowFrame(this, window_frame.Picture());
    const i16 w = window_frame.width;
    tb_info.SetPosition(0, 0);
    tb_info.SetSize(w, kInfoHeight);
    tb_info.Reflow();
    lb_code.SetPosition(0, kCodeY);
    lb_code.SetSize(w, kCodeHeight);
    tb_answer.SetPosition(0, kAnswerY);
    tb_answer.SetSize(w, kAnswerHeight);
    tb_answer.Reflow();
    if (g_data && g_data->game_gui) {
        VirtualKbd& keyboard = g_data->game_gui->virtual_kbd;
        if (keyboard.Visible() && keyboard.IsShownIn(this))
            keyboard.Layout();
    }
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
    random.state = *g_data->random_seed;
    *g_data->random_seed = random.Next();
    lb_code.SetText(UIntToWStr(*g_data->random_seed % kCodeSpan + kCodeBase));
    tb_answer.SetText(u"");
}

void MenuHeroRemove::OnHide() {
    MenuBase::OnHide();
    hero_id = 0;
}

void MenuHeroRemove::OnCommand(u16 command_id, u16 code) {
    if (code == GuiCommands::SwitchInputLanguage) {
        if (g_data && g_data->language)
            g_data->language->ToggleInputLanguage();
        return;
    }
    MenuBase::OnCommand(command_id, code);
}

void MenuHeroRemove::OnLeftSoftKey() {
    Close();
}

void MenuHeroRemove::OnRightSoftKey() {
    LM_ASSERT(g_data && g_data->game_gui);
    if (!(tb_answer.text == lb_code.text)) {
        g_data->game_gui->ShowError(static_cast<i32>(MessageSeverity::Warning), kWrongCodeString);
        return;
    }
    GamePlay* game_play = g_data->game_play;
    LM_ASSERT(game_play);
    SendRemoveHero(game_play->net_client, static_cast<u32>(hero_id));
    const u16 removed = static_cast<u16>(hero_id);
    game_play->RemoveAccountHero(removed);
    if (g_data->game_config)
        g_data->game_config->RemoveHotkeys(removed);
    Close();
}

void MenuHeroRemove::OnKeyboardKey() {
    if (g_data && g_data->game_gui)
        g_data->game_gui->ToggleKeyboard(this);
}
