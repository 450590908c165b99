// MenuChat: the chat window.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuChat : public MenuBase {
public:
    MenuChat();
    ~MenuChat() override;

    void CreateContent() override;
    void Layout() override;
};
