// MenuTrade: the trade window.
#pragma once

#include "engine/core/string.h"
#include "sources/GameGui/MenuBase.h"

class MenuTrade : public MenuBase {
public:
    MenuTrade();
    ~MenuTrade() override;

    void SetupWindowFrame() override;
    void Layout() override;

    lumora::WString partner_name;  // the text of the partner's name label
};
