// MenuError: the one message box; closing a box of severity Error ends both sessions.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/TextBox.h"

// Filled by SetMessage or SetText and shown on the root form, on top of whatever is on screen; one box
// serves every message, so a second message replaces the text and tint of the shown one.
class MenuError : public MenuBase {
public:
    MenuError();
    ~MenuError() override;

    // Then string_id := -1.
    void OnHide() override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    // The text box; not draggable; the right soft key hidden.
    void CreateContent() override;
    // The window centred in its picture's size, the text box (W - 20) x H centred in it.
    void Layout() override;
    // The menu string string_id, when the box shows one.
    void FillContent() override;
    // The close rule: an Error box ends the game session, then the master session, and shows the main
    // menu; every box then closes.
    void OnLeftSoftKey() override;

    // Stores the severity (MessageSeverity) and the menu string id, refills the box and tints the window
    // by the severity. A severity outside Info..Error is an assertion and changes nothing. Not shown.
    void SetMessage(lumora::i32 new_severity, lumora::i32 new_string_id);
    // The same with a ready text (string id -1); no menu string is read.
    void SetText(lumora::i32 new_severity, const lumora::WString& new_text);

    TextBox text_box;            // the message
    lumora::i32 string_id = -1;  // menu string of the message; -1 for a ready text
    lumora::i32 severity = 2;    // MessageSeverity of the shown message

private:
    // Stores the severity and tints the window; false after the assertion.
    bool StoreSeverity(lumora::i32 new_severity);
};
