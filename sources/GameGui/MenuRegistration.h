// MenuRegistration: the form that registers a new account on the master server.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "sources/GameGui/EditBox.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/TextBox.h"

// The results of the account text checks; one number space with the hero name check (1 too long, 2 too
// short, 3 a character that is not a letter).
enum AccountTextCheck : lumora::u32 {
    kAccountTextAccepted = 0,
    kLoginTooShort = 5,
    kLoginBadCharacter = 6,
    kPasswordTooShort = 7,
    kPasswordBadCharacter = 8,
};

// An account name or password holds at least 6 characters, each an ASCII letter or digit. The length
// decides first; then the first character outside A-Z, a-z, 0-9 (any other letter too) is refused.
lumora::u32 CheckLogin(const lumora::WString& text);
lumora::u32 CheckPassword(const lumora::WString& text);

// Shown over the whole screen from the login window's register button. The register key checks both
// texts and starts the master session's registration, which reads eb_login and eb_password itself; both
// fields start empty at every show and keep their texts until the next one.
class MenuRegistration : public MenuBase {
public:
    MenuRegistration();
    ~MenuRegistration() override;

    // The input-language switch of the fields toggles the input language; the rest as a menu.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // Empties both fields, then the common show steps.
    void OnShow() override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    // Captions, field frames, fields and the info text; the keyboard key shown; over the whole screen; not
    // draggable.
    void CreateContent() override;
    // The widgets down the centred window; a keyboard shown in this window goes below the fields.
    void Layout() override;
    void FillContent() override;
    // Multi-tap entry in both fields by the configuration's text input mode.
    void ApplyInputMode() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    // In a field: on to the next widget.
    void OnKeyFire() override;
    // Back: ends any master session and returns to the main menu.
    void OnLeftSoftKey() override;
    // Register: the first refusal of the texts shows its warning and sends nothing; otherwise the master
    // session (created when there is none) starts the registration under the connection window.
    void OnRightSoftKey() override;
    void OnKeyboardKey() override;

    LabelBox lb_login;
    Frame fr_login;
    EditBox eb_login;  // the account name the master session sends and, once registered, stores
    LabelBox lb_password;
    Frame fr_password;
    EditBox eb_password;  // drawn as one '*' per character; its text is never logged
    TextBox tb_info;

private:
    // GUI string id of the warning for the texts, or 0 when they may be registered.
    lumora::i32 RefusalString() const;
};
