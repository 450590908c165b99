// MenuLogin: the account name and password for the master server; hands the player's choice back to the
// window that opened it.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/EditBox.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/TextButton.h"

// Keeps what was typed between shows; an empty field is refilled from the configuration at each show.
class MenuLogin : public MenuBase {
public:
    static constexpr lumora::i16 kRegisterButtonId = 4;

    MenuLogin();
    ~MenuLogin() override;

    // Click of the registration button: the registration window replaces this one. The input-language
    // switch of the fields toggles the input language. The rest as a menu.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // The common show steps, then the window's help page when it is due.
    void OnShow() override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    // Labels, fields and the registration button; the keyboard key shown; not draggable.
    void CreateContent() override;
    // The fixed places in the window; a keyboard shown in this window goes below the fields.
    void Layout() override;
    // Captions; each empty field from the configuration's login and password.
    void FillContent() override;
    // Multi-tap entry in both fields by the configuration's text input mode.
    void ApplyInputMode() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    // In a field: on to the next widget.
    void OnKeyFire() override;
    // Back: closes without touching the configuration.
    void OnLeftSoftKey() override;
    // Accept: stores and saves both texts, hands the choice to the acceptor, then closes.
    void OnRightSoftKey() override;
    void OnKeyboardKey() override;

    // The menu that receives OnLoginAccepted(choice) on accept: choice 0 lists the servers, 1 the SMS
    // offers. A null acceptor is an assertion and stores nothing. The caller then shows the window.
    void SetLoginAcceptor(MenuBase* acceptor, lumora::u16 choice);
    // Empties both fields, so that the next show fills them from the configuration.
    void ClearFields();

    LabelBox lb_login;
    LabelBox lb_password;
    EditBox eb_login;
    EditBox eb_password;
    TextButton btn_register;
    MenuBase* login_acceptor = nullptr;  // not owned
    lumora::u16 login_choice = 0;
};
