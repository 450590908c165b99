// MenuHeroIgnore: the window that adds a hero to the ignore list.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/TextBox.h"

// Asks for a hero's name (at most kNameLength characters, empty at every show). OK sends it to the game
// server and closes; the list changes only when the server answers. Cancel closes.
class MenuHeroIgnore : public MenuBase {
public:
    static constexpr lumora::i32 kNameLength = 10;

    MenuHeroIgnore();
    ~MenuHeroIgnore() override;

    // SwitchInputLanguage toggles the input language; the rest as a menu.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // The common show steps, then the name emptied.
    void OnShow() override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    // The prompt and the name field; the keyboard key shown; not draggable.
    void CreateContent() override;
    // The window centred at its picture's size; a keyboard shown in this window is laid out again.
    void Layout() override;
    void FillContent() override;
    // Multi-tap entry in the name by the configuration's text input mode.
    void ApplyInputMode() override;
    void OnLeftSoftKey() override;
    // Sends the name (CLP_IGNORE_ADD) and closes.
    void OnRightSoftKey() override;
    void OnKeyboardKey() override;

    TextBox tb_prompt;
    TextBox tb_name;
};
