// MenuCaptcha: the picture code window of a registration.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/TextBox.h"

// Shown by the master session over the registration form with the code the master asks for; the player
// types it back and the send key answers the master. Laid out as the hero removal window.
class MenuCaptcha : public MenuBase {
public:
    static constexpr lumora::i32 kCodeLength = 4;  // characters of the answer

    MenuCaptcha();
    ~MenuCaptcha() override;

    // The input-language switch of the answer toggles the input language; the rest as a menu.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // The common show steps, then an empty answer and the on-screen keyboard closed.
    void OnShow() override;
    // The common hide steps, then an empty answer.
    void OnHide() override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    // Texts and the answer field; the keyboard key shown; not draggable.
    void CreateContent() override;
    // The fixed places in the window; a keyboard shown in this window is laid out again.
    void Layout() override;
    void FillContent() override;
    // Multi-tap entry in the answer by the configuration's text input mode.
    void ApplyInputMode() override;
    // Back: over the registration form the master session is disconnected (an assertion, and the window
    // stays, without one); elsewhere the window only closes.
    void OnLeftSoftKey() override;
    // Send: the answer goes to the master session, whose connection window takes this window's place.
    // With no session left nothing is sent and the window only closes.
    void OnRightSoftKey() override;
    void OnKeyboardKey() override;

    // The code's bytes, decoded as UTF-8, become the code shown. Null is an assertion.
    void SetCode(const char* code);

    TextBox tb_info;
    LabelBox lb_code;   // the code to type back
    TextBox tb_answer;  // at most kCodeLength characters
};
