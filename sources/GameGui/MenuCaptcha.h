// MenuCaptcha: the picture code window.
#pragma once

#include "engine/core/string.h"
#include "sources/GameGui/MenuBase.h"

class MenuCaptcha : public MenuBase {
public:
    MenuCaptcha();
    ~MenuCaptcha() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;

    // The picture code as UTF-8 text; shown as the code label's text at the next refill. Null is an
    // assertion.
    void SetCode(const char* code);

    lumora::WString code_text;
};
