// MenuMain: the start screen: play, settings, web site and SMS purchase, and the exit key.
#include "sources/GameGui/MenuMain.h"

#include "build_settings.h"
#include "engine/core/text.h"
#include "engine/shell/shell.h"
#include "engine/system/assert.h"
#include "engine/system/system.h"
#include "sources/GameConfig.h"
#include "sources/GameGraphics.h"
#include "sources/GameGui/Alignment.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuConnect.h"
#include "sources/GameGui/MenuLogin.h"
#include "sources/GameGui/MenuSettings.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameProject.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"
#include "sources/Network/ConnectManager.h"
#include "sources/Network/MasterPacketTypes.h"

using namespace lumora;

namespace {

// Indices into the current language's GUI strings, read by FillContent.
constexpr i32 kPlayString = 110;
constexpr i32 kSettingsString = 4;
constexpr i32 kWebSiteString = 112;
constexpr i32 kSmsString = 111;
constexpr i16 kVersionX = 0;
constexpr i16 kVersionY = 4;
constexpr i16 kVersionWidth = 100;
constexpr i16 kVersionHeight = 15;
constexpr i16 kVersionMarginLeft = 6;
// The top of button i is 102 + 25 * i, so the four stand at 102, 127, 152 and 177.
constexpr i16 kFirstButtonY = 102;
constexpr i16 kButtonStep = 25;

// The program's version as the label shows it.
const char16_t kVersionText[] = u"v0.4.4";

}  // namespace

MenuMain::MenuMain() = default;

// Covers a window destroyed while shown. After a normal hide holds_graphics is false, so the
// graphics are not released a second time.
MenuMain::~MenuMain() {
    SetPictures(false);
    if (holds_graphics && g_data && g_data->game_graphics)
        g_data->game_graphics->ReleaseMainWndGraphic();
    holds_graphics = false;
}

void MenuMain::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MAIN_BACK));
}

void MenuMain::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

// The buttons get no pictures here; OnShow sets them once the graphics are loaded.
void MenuMain::CreateContent() {
    lb_version.SetFont(g_data ? g_data->font_5b : nullptr);
    lb_version.SetAlignment(Alignment::kTopLeft);
    lb_version.SetMargins(kVersionMarginLeft, 0, 0, 0);
    lb_version.SetFocusable(false);
    lb_version.SetEnabled(false);
    window_frame.AddChild(&lb_version);
    TextButton* buttons[] = {&btn_play, &btn_settings, &btn_web_site, &btn_sms};
    for (i16 i = 0; i < 4; ++i) {
        TextButton& button = *buttons[i];
        // The ids count up from kPlayId in the order of the array. OnCommand tells the buttons
        // apart by them, so kSettingsId, kWebSiteId and kSmsId must follow in the same order.
        button.id = static_cast<i16>(kPlayId + i);
        button.tab_order = static_cast<i16>(i + 1);
        button.SetFocusable(true);
        button.caption.SetFont(g_data ? g_data->font_5b : nullptr);
        button.caption.SetAlignment(Alignment::AlignCenterX | Alignment::AlignTop);
        button.caption.SetMargins(0, 2, 0, 0);
        window_frame.AddChild(&button);
    }
    SetRightSoftKeyVisible(0);
    SetLayoutVariant(1);
    DisableDrag();
}

// Switches the background and the four buttons together between the main window's pictures and
// none. It has to be called with true after the graphics are loaded and with false before they are
// released, so that no widget keeps a picture that is gone.
void MenuMain::SetPictures(bool on) {
    window_frame.SetPicture(on ? GuiPicture(GPI_MAIN_BACK) : nullptr);
    const Picture* normal = on ? GuiPicture(GPI_BTN_MAIN) : nullptr;
    const Picture* focused = on ? GuiPicture(GPI_BTN_MAIN_FOCUSED) : nullptr;
    const Picture* pressed = on ? GuiPicture(GPI_BTN_MAIN_PRESS) : nullptr;
    for (TextButton* button : {&btn_play, &btn_settings, &btn_web_site, &btn_sms}) {
        button->SetPictures(normal, focused, pressed, normal);
        // Makes the button take up the new picture for the state it is in, or let go of the old
        // one.
        button->ApplyState();
    }
}

// The frame is centred first because the buttons' x comes from its width: a frame 176 wide and
// buttons 120 wide give 28. One size, that of the normal picture, serves all four buttons.
void MenuMain::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
    lb_version.SetPosition(kVersionX, kVersionY);
    lb_version.SetSize(kVersionWidth, kVersionHeight);
    i16 button_w = 0;
    i16 button_h = 0;
    PictureSize(GuiPicture(GPI_BTN_MAIN), button_w, button_h);
    const i16 button_x = static_cast<i16>((window_frame.width - button_w) / 2);
    TextButton* buttons[] = {&btn_play, &btn_settings, &btn_web_site, &btn_sms};
    for (i16 i = 0; i < 4; ++i) {
        buttons[i]->SetSize(button_w, button_h);
        buttons[i]->SetPosition(button_x, static_cast<i16>(kFirstButtonY + i * kButtonStep));
    }
}

// The version label needs no language, so it is filled before the check; without a language the
// button captions stay as they are.
void MenuMain::FillContent() {
    lb_version.SetText(WString(kVersionText));
    if (!g_data || !g_data->language)
        return;
    const Language* language = g_data->language;
    btn_play.caption.SetText(language->GetGuiString(kPlayString));
    btn_settings.caption.SetText(language->GetGuiString(kSettingsString));
    btn_web_site.caption.SetText(language->GetGuiString(kWebSiteString));
    btn_sms.caption.SetText(language->GetGuiString(kSmsString));
}

void MenuMain::OnShow() {
    LM_ASSERT(g_data && g_data->game_graphics);
    // The load runs as the assertion's argument, so this line does real work and is not a mere
    // check.
    LM_ASSERT(g_data->game_graphics->LoadMainWndGraphic());
    // Records that a release is owed; OnHide or the destructor pays it back once.
    holds_graphics = true;
    // Needs the graphics loaded above, and comes before the common show steps so that they find
    // the pictures in place.
    SetPictures(true);
    MenuBase::OnShow();
}

// Undoes OnShow: the widgets drop their pictures before the graphics are released, and clearing
// the flag keeps the destructor from releasing them again.
void MenuMain::OnHide() {
    SetPictures(false);
    if (holds_graphics && g_data && g_data->game_graphics)
        g_data->game_graphics->ReleaseMainWndGraphic();
    holds_graphics = false;
    MenuBase::OnHide();
}

// Ids are signed 16-bit values, hence the cast before comparing. Clicks with another id and other
// codes go to the common menu handling.
void MenuMain::OnCommand(u16 command_id, u16 code) {
    if (code == GuiCommands::Click) {
        switch (static_cast<i16>(command_id)) {
            case kPlayId:
                ShowLogin(0);
                return;
            case kSettingsId:
                OpenSettings();
                return;
            case kWebSiteId:
                OpenWebSite();
                return;
            case kSmsId:
                ShowLogin(1);
                return;
            default:
                break;
        }
    }
    MenuBase::OnCommand(command_id, code);
}

// Play and SMS purchase both pass through the login window, and the choice (0 or 1) tells them
// apart when it returns in OnLoginAccepted. The acceptor is set before the window is shown because
// accepting relies on it. This window is not closed here.
void MenuMain::ShowLogin(u16 choice) {
    GameGui* gui = g_data ? g_data->game_gui : nullptr;
    LM_ASSERT(gui);
    gui->menu_login->SetLoginAcceptor(this, choice);
    gui->root_form->ShowForm(gui->menu_login);
}

// The layout variant is set before the settings window is shown. Unlike the login path, this
// window then closes.
void MenuMain::OpenSettings() {
    GameGui* gui = g_data ? g_data->game_gui : nullptr;
    LM_ASSERT(gui);
    gui->menu_settings->SetLayoutVariant(1);
    ShowForm(gui->menu_settings);
    Close();
}

void MenuMain::OpenWebSite() {
    const String address(kBuiltInWebSite);
    OpenUrl(Utf8ToWStr(address));
    // On a handheld the program asks to quit once the address has been handed over; other client
    // kinds keep running.
    if (GetClientKind() == ClientKind::Handheld && g_data && g_data->system)
        g_data->system->RequestQuit();
}

// Called by the login window after it has saved the account. ShowLogin passes just 0 and 1, so
// another value means a caller and this switch disagree, which is reported as a failed assertion.
void MenuMain::OnLoginAccepted(u16 action) {
    switch (action) {
        case 0:
            StartServerList();
            return;
        case 1:
            StartSmsList();
            return;
        default:
            ReportAssertFailure("false", __FILE__, __LINE__);
            return;
    }
}

void MenuMain::StartServerList() {
    StartMasterSession(static_cast<i32>(ConnectAction::ListServers));
}

void MenuMain::StartSmsList() {
    StartMasterSession(static_cast<i32>(ConnectAction::ListSms));
}

// Both lists start the same way and differ in the action alone. Login and password are read from
// the configuration, so they must be stored there before this is called.
void MenuMain::StartMasterSession(i32 action) {
    LM_ASSERT(g_data && g_data->game_config && g_data->game_gui);
    const String login = g_data->game_config->login;
    const String password = g_data->game_config->password;
    // A session still in place must be gone before another is created.
    LM_ASSERT(!g_data->connect_manager);
    // When creation fails the connect window is not opened.
    if (!CreateConnectManager(g_data, login, password))
        return;
    // The action is started before the connect window is shown, so the window opens on a session
    // already under way.
    g_data->connect_manager->Start(static_cast<ConnectAction>(action));
    ShowForm(g_data->game_gui->menu_connect);
}

void MenuMain::OnKeyUp() {
    window_frame.FocusPrev();
}

void MenuMain::OnKeyDown() {
    window_frame.FocusNext();
}

// Asks the system to end the program instead of closing the window; the graphics are given back
// later by OnHide or the destructor.
void MenuMain::OnLeftSoftKey() {
    if (g_data && g_data->system)
        g_data->system->RequestQuit();
}
