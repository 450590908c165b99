// MenuMain: the start screen: play, settings, web site and SMS purchase, and the exit key.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/TextButton.h"

// Holds the main-window pictures only while shown: they are loaded at every show and released at every
// hide. The server and SMS roads go through MenuLogin, whose choice comes back through OnLoginAccepted
// and starts the master session.
class MenuMain : public MenuBase {
public:
    static constexpr lumora::i16 kPlayId = 3;
    static constexpr lumora::i16 kSettingsId = 4;
    static constexpr lumora::i16 kWebSiteId = 5;
    static constexpr lumora::i16 kSmsId = 6;

    MenuMain();
    // Releases the main-window pictures while it holds them.
    ~MenuMain() override;

    // Click of the four buttons; the rest as a menu.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // Loads the main-window pictures and gives them to the window and the buttons, then the menu's show;
    // a failed load is an assertion and skips the menu's show.
    void OnShow() override;
    // Clears the pictures and releases the main-window graphics, then the menu's hide.
    void OnHide() override;
    // 0 starts the server list, 1 the SMS offers; any other choice is an assertion.
    void OnLoginAccepted(lumora::u16 action) override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    // The version label and the four buttons; the right soft key hidden; layout variant 1; not draggable.
    void CreateContent() override;
    void Layout() override;
    void FillContent() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    // Exit: the program ends at the next pass of its run loop.
    void OnLeftSoftKey() override;

    // A new master session listing the game servers (StartServerList) or the SMS offers (StartSmsList)
    // with the configured login, and the connection window over the main menu. A session that already
    // exists is an assertion; a session that cannot start leaves an Error box (menu string 51).
    void StartServerList();
    void StartSmsList();
    // The settings window, out-of-game form, in the main menu's place.
    void OpenSettings();
    // The product's web site in the system's browser; the handheld program then ends.
    void OpenWebSite();

    LabelBox lb_version;
    TextButton btn_play;
    TextButton btn_settings;
    TextButton btn_web_site;
    TextButton btn_sms;

private:
    // Starts a master session for that ConnectAction.
    void StartMasterSession(lumora::i32 action);
    // The pictures of the main window (or none) on the window frame and the four buttons.
    void SetPictures(bool on);
    // Shows MenuLogin with this menu as its acceptor.
    void ShowLogin(lumora::u16 choice);

    bool holds_graphics = false;  // LoadMainWndGraphic succeeded and nothing released it since
};
