// MenuError: the one message box.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "sources/GameGui/MenuBase.h"

class MenuError : public MenuBase {
public:
    MenuError();
    ~MenuError() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;

    // Stores the severity (MessageSeverity) and the menu string id, refills the box and tints the window
    // by the severity. A severity outside Info..Error is an assertion and changes nothing.
    void SetMessage(lumora::i32 new_severity, lumora::i32 new_string_id);
    // The same with a ready text (string id -1).
    void SetText(lumora::i32 new_severity, const lumora::WString& new_text);

    lumora::i32 severity = 0;    // MessageSeverity of the shown message
    lumora::i32 string_id = -1;  // menu string of the message; -1 for a ready text
    lumora::WString text;        // the ready text

private:
    // Stores the severity and tints the window; false after the assertion.
    bool StoreSeverity(lumora::i32 new_severity);
};
