// MenuHeroRemove: the hero removal window.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/TextBox.h"

// Shown over the hero choice for one hero. Each show draws a random four-digit code that the player must
// type back; the right soft key then removes the hero on the game server and from the session's list
// without waiting for an answer. The left soft key closes the window and sends nothing.
class MenuHeroRemove : public MenuBase {
public:
    static constexpr lumora::i32 kCodeLength = 4;  // characters of the answer

    MenuHeroRemove();
    ~MenuHeroRemove() override;

    // SwitchInputLanguage toggles the input language; the rest as a menu.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // The common show steps, then a new code (the game's random seed advanced once: 1000 + state mod 8999)
    // and an empty answer.
    void OnShow() override;
    // The common hide steps; hero_id back to 0.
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
    // Back: closes, sending nothing.
    void OnLeftSoftKey() override;
    // A wrong answer shows a warning and keeps the window and its code; the right one removes the hero
    // (on the server, from the session's list and from the server's hotkeys) and closes.
    void OnRightSoftKey() override;
    void OnKeyboardKey() override;

    // The hero to remove; set before the window is shown.
    void SetHeroId(lumora::i32 id) { hero_id = id; }

    TextBox tb_info;
    LabelBox lb_code;         // the code to type back
    TextBox tb_answer;        // at most kCodeLength characters
    lumora::i32 hero_id = 0;  // 0 while hidden
};
