// MenuHeroIgnore: the window that adds a hero to the ignore list.
#include "sources/GameGui/MenuHeroIgnore.h"

#include "engine/system/assert.h"
#include "sources/GameConfig.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Network/ClientPackets.h"

using namespace lumora;

namespace {

// Takes one typed name and sends it to the game server as an addition to the ignore list.
// CreateContent hangs a fixed prompt and a one-line text field in the window frame, Layout stacks
// them, and OnShow empties the field so that no name is left from an earlier use. The right soft
// key sends the field's text through the session's net_client and closes; the left one only
// closes. Nothing here changes the local ignore list.
constexpr i32 kPromptString = 136;
constexpr i16 kPromptHeight = 51;
constexpr i16 kNameHeight = 17;

}  // namespace

MenuHeroIgnore::MenuHeroIgnore() = default;

MenuHeroIgnore::~MenuHeroIgnore() = default;

void MenuHeroIgnore::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_HERO_REMOVE));
}

void MenuHeroIgnore::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuHeroIgnore::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_OK));
}

void MenuHeroIgnore::CreateContent() {
    Font* font = g_data ? g_data->font_7 : nullptr;
    tb_prompt.SetFont(font);
    tb_prompt.SetAlignment(Alignment::kCentered);
    tb_prompt.SetMargins(4, 0, 4, 0);
    tb_prompt.SetFocusable(false);
    tb_prompt.SetEnabled(false);
    tb_name.SetFont(font);
    tb_name.SetAlignment(Alignment::AlignCenterX | Alignment::AlignTop);
    tb_name.SetSingleLine();
    tb_name.SetMaxLength(kNameLength);
    tb_name.SetKbdMapper(g_data ? g_data->kbd_mapper : nullptr);
    tb_name.SetFocusable(true);
    tb_name.tab_order = 1;
    window_frame.AddChild(&tb_prompt);
    window_frame.AddChild(&tb_name);
    ShowKeyboardKey();
    DisableDrag();
}

void MenuHeroIgnore::Layout() {
    MenuBase::Layout();
    LM_ASSERT(window_frame.Picture());
    CenterWindowFrame(this, window_frame.Picture());
    // The width is read only after CenterWindowFrame has sized the frame by its picture. The
    // prompt then covers y 0 to 50 and the name field y 51 to 67.
    const i16 w = window_frame.width;
    tb_prompt.SetPosition(0, 0);
    tb_prompt.SetSize(w, kPromptHeight);
    tb_prompt.Reflow();
    tb_name.SetPosition(0, kPromptHeight);
    tb_name.SetSize(w, kNameHeight);
    tb_name.Reflow();
    if (g_data && g_data->game_gui) {
        VirtualKbd& keyboard = g_data->game_gui->virtual_kbd;
        // Only a keyboard open for this window is placed again; one shown in another window is
        // left as it is.
        if (keyboard.Visible() && keyboard.IsShownIn(this))
            keyboard.Layout();
    }
}

void MenuHeroIgnore::FillContent() {
    tb_prompt.SetText(GuiString(g_data, kPromptString));
}

void MenuHeroIgnore::ApplyInputMode() {
    // Without a configuration the condition is false, so multi-tap is off, as it is for input_mode
    // 0.
    tb_name.SetMultiTap(g_data && g_data->game_config && g_data->game_config->input_mode != 0);
}

void MenuHeroIgnore::OnShow() {
    MenuBase::OnShow();
    tb_name.SetText(u"");
}

void MenuHeroIgnore::OnCommand(u16 command_id, u16 code) {
    // A code taken as the language switch ends here, so the base menu does not handle it as well.
    if (TakeInputLanguageSwitch(this, code))
        return;
    MenuBase::OnCommand(command_id, code);
}

void MenuHeroIgnore::OnLeftSoftKey() {
    Close();
}

void MenuHeroIgnore::OnRightSoftKey() {
    GamePlay* game_play = GameSessionOrMainMenu(g_data);
    // Without a session nothing is sent and the Close() below is not reached.
    if (!game_play)
        return;
    SendIgnoreAdd(game_play->net_client, tb_name.text);
    Close();
}

void MenuHeroIgnore::OnKeyboardKey() {
    if (g_data && g_data->game_gui)
        g_data->game_gui->ToggleKeyboard(this);
}
