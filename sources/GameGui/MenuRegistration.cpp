// MenuRegistration: the form that registers a new account on the master server.
#include "sources/GameGui/MenuRegistration.h"

#include "engine/system/assert.h"
#include "sources/GameConfig.h"
#include "sources/GameGui/Alignment.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuConnect.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/GameProject.h"
#include "sources/GlobalData.h"
#include "sources/Network/ConnectManager.h"

using namespace lumora;

namespace {

// Collects an account name and a password, checks them and hands the registration to the connect
// manager. The right soft key asks RefusalString for a verdict: a non-zero string id is shown as a
// warning, and zero lets the manager start. The manager takes the texts from the two fields, so
// the form must keep them while it works. The left soft key destroys the manager and leaves for
// the main menu.
constexpr u32 kAccountTextMinLength = 6;
constexpr i32 kLoginString = 139;
constexpr i32 kPasswordString = 140;
constexpr i32 kLoginTooShortString = 142;
constexpr i32 kPasswordTooShortString = 143;
constexpr i32 kLoginBadCharacterString = 144;
constexpr i32 kPasswordBadCharacterString = 145;
constexpr i32 kInfoString = 146;
constexpr i32 kPasswordIsLoginString = 153;
constexpr i16 kCaptionHeight = 30;
constexpr i16 kCaptionTopMargin = 6;
constexpr i16 kFieldInset = 10;  // the field is this much narrower than its frame
constexpr i16 kInfoHeight = 100;
constexpr i16 kInfoSideMargin = 5;

// The ranges are spelled out so that the result does not depend on a locale; an accented letter is
// refused.
bool IsAsciiLetterOrDigit(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

u32 CheckAccountText(const WString& text, u32 too_short, u32 bad_character) {
    // The length is tested first, so "ab!" is reported as too short, while "abc!ef" passes here
    // and is refused at index 3. An empty text counts as too short.
    if (text.length() < kAccountTextMinLength)
        return too_short;
    for (u32 i = 0; i < text.length(); ++i) {
        if (!IsAsciiLetterOrDigit(text[i]))
            return bad_character;
    }
    return kAccountTextAccepted;
}

void SetupCaption(LabelBox& label, Font* font) {
    label.SetFont(font);
    label.SetAlignment(Alignment::AlignCenterX | Alignment::AlignTop);
    label.SetMargins(0, kCaptionTopMargin, 0, 0);
    // Captions take neither focus nor input, which leaves the up and down keys to move between the
    // fields.
    label.SetFocusable(false);
    label.SetEnabled(false);
}

void SetupFieldFrame(Frame& frame, const Picture* picture) {
    frame.SetPicture(picture);
    frame.SetFocusable(false);
    frame.SetEnabled(false);
}

// The frame centred across the window at y with its field on it, kFieldInset narrower; returns the
// frame's bottom.
i16 PlaceField(Frame& frame, EditBox& field, i16 window_width, i16 y) {
    // The frame is sized first because its width is used for the centring. In a window 200 wide
    // with a 120 by 24 picture at y = 30, the frame goes to x = 40, the field is 110 wide at x =
    // 45, and 54 is returned.
    frame.SetSize(frame.picture_width, frame.picture_height);
    frame.SetPosition(static_cast<i16>((window_width - frame.width) / 2), y);
    field.SetSize(static_cast<i16>(frame.width - kFieldInset), frame.height);
    field.SetPosition(static_cast<i16>((window_width - field.width) / 2), y);
    return static_cast<i16>(y + frame.height);
}

}  // namespace

u32 CheckLogin(const WString& text) {
    return CheckAccountText(text, kLoginTooShort, kLoginBadCharacter);
}

u32 CheckPassword(const WString& text) {
    return CheckAccountText(text, kPasswordTooShort, kPasswordBadCharacter);
}

MenuRegistration::MenuRegistration() = default;

MenuRegistration::~MenuRegistration() = default;

void MenuRegistration::OnCommand(u16 command_id, u16 code) {
    // A command taken as a language switch ends here and does not reach the base menu.
    if (TakeInputLanguageSwitch(this, code))
        return;
    MenuBase::OnCommand(command_id, code);
}

void MenuRegistration::OnShow() {
    // Emptied before the base show, so the form does not come up with an earlier name or password.
    eb_login.SetText(u"");
    eb_password.SetText(u"");
    MenuBase::OnShow();
}

void MenuRegistration::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_FR_MENU));
}

void MenuRegistration::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuRegistration::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_OK));
}

void MenuRegistration::CreateContent() {
    Font* caption_font = g_data ? g_data->font_7b : nullptr;
    SetupCaption(lb_login, caption_font);
    SetupCaption(lb_password, caption_font);
    SetupFieldFrame(fr_login, GuiPicture(GPI_FR_EDITOR));
    SetupFieldFrame(fr_password, GuiPicture(GPI_FR_EDITOR));
    SetupAccountField(&eb_login, g_data, 1);
    SetupAccountField(&eb_password, g_data, 2);
    eb_password.SetPassword();
    tb_info.SetFont(g_data ? g_data->font_chat : nullptr);
    tb_info.SetAlignment(Alignment::kCentered);
    tb_info.SetMargins(kInfoSideMargin, 0, kInfoSideMargin, 0);
    tb_info.SetFocusable(false);
    tb_info.SetEnabled(false);

    // Each frame is added before the field that Layout puts over it, and the login group before
    // the password group; keep that order when adding widgets.
    window_frame.AddChild(&lb_login);
    window_frame.AddChild(&fr_login);
    window_frame.AddChild(&eb_login);
    window_frame.AddChild(&lb_password);
    window_frame.AddChild(&fr_password);
    window_frame.AddChild(&eb_password);
    window_frame.AddChild(&tb_info);
    DisableDrag();
    ShowKeyboardKey();
    SetLayoutVariant(1);
}

void MenuRegistration::Layout() {
    MenuBase::Layout();
    LM_ASSERT(window_frame.Picture());
    CenterWindowFrame(this, window_frame.Picture());
    const i16 w = window_frame.width;
    lb_login.SetPosition(0, 0);
    lb_login.SetSize(w, kCaptionHeight);
    // Each block starts at the bottom of the one above. With frames 24 high, the login field
    // covers 30 to 54, the password caption 54 to 84, its field 84 to 108, and the info text
    // starts at 108.
    const i16 login_bottom = PlaceField(fr_login, eb_login, w, kCaptionHeight);
    lb_password.SetPosition(0, login_bottom);
    lb_password.SetSize(w, kCaptionHeight);
    const i16 password_bottom =
        PlaceField(fr_password, eb_password, w, static_cast<i16>(login_bottom + kCaptionHeight));
    tb_info.SetPosition(0, password_bottom);
    tb_info.SetSize(w, kInfoHeight);
    tb_info.Reflow();
    PlaceKeyboardAboveSoftKeys(this);
}

void MenuRegistration::FillContent() {
    lb_login.SetText(GuiString(g_data, kLoginString));
    lb_password.SetText(GuiString(g_data, kPasswordString));
    tb_info.SetText(GuiString(g_data, kInfoString));
}

void MenuRegistration::ApplyInputMode() {
    // Missing global data or configuration means no multi-tap; any non-zero input mode turns it
    // on.
    const bool multitap = g_data && g_data->game_config && g_data->game_config->input_mode != 0;
    eb_login.SetMultiTap(multitap);
    eb_password.SetMultiTap(multitap);
}

void MenuRegistration::OnKeyUp() {
    window_frame.FocusPrev();
}

void MenuRegistration::OnKeyDown() {
    window_frame.FocusNext();
}

void MenuRegistration::OnKeyFire() {
    // Fire only moves the focus; registration starts from the right soft key alone.
    if (eb_login.IsFocused() || eb_password.IsFocused())
        window_frame.FocusNext();
}

void MenuRegistration::OnLeftSoftKey() {
    LM_ASSERT(g_data && g_data->game_gui);
    // The manager goes first, so no registration is still running under the main menu.
    DestroyConnectManager(g_data);
    g_data->game_gui->ShowMainMenu();
    // ShowMainMenu may already have closed this form, so it is closed only if still visible.
    if (Visible())
        Close();
}

i32 MenuRegistration::RefusalString() const {
    // The login is judged first and one refusal is reported at a time: login "abc" with password
    // "x!" gives only the short-login warning, string 142.
    switch (CheckLogin(eb_login.text)) {
        case kLoginTooShort:
            return kLoginTooShortString;
        case kLoginBadCharacter:
            return kLoginBadCharacterString;
        default:
            break;
    }
    switch (CheckPassword(eb_password.text)) {
        case kPasswordTooShort:
            return kPasswordTooShortString;
        case kPasswordBadCharacter:
            return kPasswordBadCharacterString;
        default:
            break;
    }
    // Reached only when both texts have passed their own checks. "abc123" in both fields gives
    // 153, and two different texts give 0.
    return eb_password.text == eb_login.text ? kPasswordIsLoginString : 0;
}

void MenuRegistration::OnRightSoftKey() {
    LM_ASSERT(g_data && g_data->game_gui);
    // Zero means accepted, so a warning string must have a non-zero id.
    if (const i32 refusal = RefusalString()) {
        g_data->game_gui->ShowError(static_cast<i32>(MessageSeverity::Warning), refusal);
        return;
    }
    // An existing manager is reused. If there is none and it cannot be created, the method stops
    // here, before anything is started.
    if (!g_data->connect_manager && !CreateConnectManager(g_data, String(), String()))
        return;
    g_data->connect_manager->Start(ConnectAction::Register);
    // This form is not closed here, so the fields stay available to the registration just started.
    ShowForm(g_data->game_gui->menu_connect);
}

void MenuRegistration::OnKeyboardKey() {
    if (!g_data || !g_data->game_gui)
        return;
    // The keyboard is placed after the toggle, since only then is it known whether it is shown in
    // this window.
    g_data->game_gui->ToggleKeyboard(this);
    PlaceKeyboardAboveSoftKeys(this);
}
