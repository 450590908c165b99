// MenuLogin: the account name and password for the master server.
#include "sources/GameGui/MenuLogin.h"

#include "engine/core/color_shift.h"
#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "sources/GameConfig.h"
#include "sources/GameGui/Alignment.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GlobalData.h"
#include "sources/HelpManager.h"
#include "sources/Language.h"

using namespace lumora;

namespace {

// Indices into the current language's GUI strings, read by FillContent.
constexpr i32 kLoginString = 0;
constexpr i32 kPasswordString = 1;
constexpr i32 kRegisterString = 147;
// Places inside the window frame. Each 15-high line ends before the next begins: the login label
// covers 11 to 25 and its field 28 to 42, the password label 48 to 62 and its field 66 to 80, with
// the button below at 103.
constexpr i16 kLabelX = 18;
constexpr i16 kFieldX = 20;
constexpr i16 kLabelWidth = 100;
constexpr i16 kFieldWidth = 96;
constexpr i16 kLineHeight = 15;
constexpr i16 kLoginLabelY = 11;
constexpr i16 kLoginFieldY = 28;
constexpr i16 kPasswordLabelY = 48;
constexpr i16 kPasswordFieldY = 66;
constexpr i16 kRegisterY = 103;
constexpr i32 kFocusedTint = 30;

// Captions only label the fields, so they are made neither focusable nor enabled.
void SetupCaption(LabelBox& label, Font* font) {
    label.SetFont(font);
    label.SetAlignment(Alignment::AlignLeft | Alignment::AlignCenterY);
    label.SetFocusable(false);
    label.SetEnabled(false);
}

// The field's text, or the configuration's UTF-8 value when the field is empty.
// An empty field offers the configured text, with the caret after it so that typing goes on from its end.
void FillField(EditBox& field, const String& configured) {
    // The test cannot tell a field that was never filled from one the player emptied, so both get
    // the configured text again at the next fill.
    if (!field.text.empty())
        return;
    field.SetText(Utf8ToWStr(configured));
    field.CaretEnd();
}

}  // namespace

MenuLogin::MenuLogin() = default;

MenuLogin::~MenuLogin() = default;

void MenuLogin::OnShow() {
    MenuBase::OnShow();
    if (g_data && g_data->help_manager)
        g_data->help_manager->ShowTopic(IDH_LOGIN_WND);
}

// The picture has to be set here because Layout asserts that the frame has one and centres the
// window by it.
void MenuLogin::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_LOGIN));
}

void MenuLogin::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuLogin::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_OK));
}

// Builds the widgets without texts or places; FillContent and Layout supply those.
void MenuLogin::CreateContent() {
    Font* caption_font = g_data ? g_data->font_5b : nullptr;
    SetupCaption(lb_login, caption_font);
    SetupCaption(lb_password, caption_font);
    SetupAccountField(&eb_login, g_data, 1);
    SetupAccountField(&eb_password, g_data, 2);
    eb_password.SetPassword();

    // OnCommand recognises the button by this id, so the two must stay the same.
    btn_register.id = kRegisterButtonId;
    btn_register.tab_order = 3;
    const Picture* normal = GuiPicture(GPI_BTN_TEXT);
    btn_register.SetPictures(normal, normal, GuiPicture(GPI_BTN_TEXT_PRESS), normal);
    // The normal and focused states share one picture, so this tint is what makes the focus
    // visible on the button.
    ColorShift focused;
    focused.SetAll(kFocusedTint);
    btn_register.SetTints(ColorShift(), focused, ColorShift(), ColorShift());
    // Applied once pictures and tints are both set, so that the current state is drawn from the
    // complete set.
    btn_register.ApplyState();
    btn_register.SetFocusable(true);
    btn_register.caption.SetFont(caption_font);
    btn_register.caption.SetAlignment(Alignment::AlignCenterX | Alignment::AlignTop);
    btn_register.caption.SetMargins(0, 2, 0, 0);

    window_frame.AddChild(&lb_login);
    window_frame.AddChild(&eb_login);
    window_frame.AddChild(&lb_password);
    window_frame.AddChild(&eb_password);
    window_frame.AddChild(&btn_register);
    DisableDrag();
    ShowKeyboardKey();
}

// The order matters: the frame is centred first because the button's place is worked out from the
// frame's width, and the keyboard is placed last.
void MenuLogin::Layout() {
    MenuBase::Layout();
    LM_ASSERT(window_frame.Picture());
    CenterWindowFrame(this, window_frame.Picture());
    lb_login.SetPosition(kLabelX, kLoginLabelY);
    lb_login.SetSize(kLabelWidth, kLineHeight);
    eb_login.SetPosition(kFieldX, kLoginFieldY);
    eb_login.SetSize(kFieldWidth, kLineHeight);
    lb_password.SetPosition(kLabelX, kPasswordLabelY);
    lb_password.SetSize(kLabelWidth, kLineHeight);
    eb_password.SetPosition(kFieldX, kPasswordFieldY);
    eb_password.SetSize(kFieldWidth, kLineHeight);
    i16 button_w = 0;
    i16 button_h = 0;
    PictureSize(GuiPicture(GPI_BTN_TEXT), button_w, button_h);
    btn_register.SetSize(button_w, button_h);
    // Centred across the frame: a frame 140 wide with a button 80 wide gives x = 30. An odd
    // remainder is rounded down.
    btn_register.SetPosition(static_cast<i16>((window_frame.width - button_w) / 2), kRegisterY);
    PlaceKeyboardAboveSoftKeys(this);
}

// Captions and fields are filled independently: without a language the captions keep their text
// and the fields are still filled, and without a configuration just the captions are set.
void MenuLogin::FillContent() {
    if (!g_data)
        return;
    if (const Language* language = g_data->language) {
        lb_login.SetText(language->GetGuiString(kLoginString));
        lb_password.SetText(language->GetGuiString(kPasswordString));
        btn_register.caption.SetText(language->GetGuiString(kRegisterString));
    }
    if (!g_data->game_config)
        return;
    FillField(eb_login, g_data->game_config->login);
    FillField(eb_password, g_data->game_config->password);
}

// A nonzero input mode means multi-tap. Without a configuration both fields fall back to plain
// entry.
void MenuLogin::ApplyInputMode() {
    const bool multitap = g_data && g_data->game_config && g_data->game_config->input_mode != 0;
    eb_login.SetMultiTap(multitap);
    eb_password.SetMultiTap(multitap);
}

// The registration click is tested first, then the input-language switch; what neither takes goes
// to the common menu handling.
void MenuLogin::OnCommand(u16 command_id, u16 code) {
    if (code == GuiCommands::Click && command_id == kRegisterButtonId) {
        if (g_data && g_data->game_gui)
            g_data->game_gui->ShowRegistration();
        // ShowRegistration runs first and may already have hidden this window, hence the check
        // before closing.
        if (Visible())
            Close();
        return;
    }
    if (TakeInputLanguageSwitch(this, code))
        return;
    MenuBase::OnCommand(command_id, code);
}

void MenuLogin::OnKeyUp() {
    window_frame.FocusPrev();
}

void MenuLogin::OnKeyDown() {
    window_frame.FocusNext();
}

// Lets the player go from the login to the password and on to the button with one key. With the
// focus on the button this handler does nothing.
void MenuLogin::OnKeyFire() {
    if (eb_login.IsFocused() || eb_password.IsFocused())
        window_frame.FocusNext();
}

void MenuLogin::OnLeftSoftKey() {
    Close();
}

// The texts go into the configuration before the acceptor is called because MenuMain reads login
// and password from there when it starts the session. Calling the acceptor earlier would connect
// with the previous account. Empty fields are stored as they stand.
void MenuLogin::OnRightSoftKey() {
    if (g_data && g_data->game_config) {
        g_data->game_config->login = WStrToUtf8(eb_login.text);
        g_data->game_config->password = WStrToUtf8(eb_password.text);
        g_data->game_config->Save();
    }
    // SetLoginAcceptor must have been called before the player can accept. The configuration is
    // already saved at this point.
    LM_ASSERT(login_acceptor);
    login_acceptor->OnLoginAccepted(login_choice);
    Close();
}

// The keyboard is placed again after the toggle, since the last placement was made for its
// previous state.
void MenuLogin::OnKeyboardKey() {
    if (!g_data || !g_data->game_gui)
        return;
    g_data->game_gui->ToggleKeyboard(this);
    PlaceKeyboardAboveSoftKeys(this);
}

// The pointer is kept until the next call, so the acceptor must outlive its use here. The choice
// is passed back unchanged on accept.
void MenuLogin::SetLoginAcceptor(MenuBase* acceptor, u16 choice) {
    LM_ASSERT(acceptor);
    login_acceptor = acceptor;
    login_choice = choice;
}

void MenuLogin::ClearFields() {
    eb_login.SetText(u"");
    eb_password.SetText(u"");
}
