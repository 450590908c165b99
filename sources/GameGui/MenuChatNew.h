// MenuChatNew: the chat window of one channel.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuChatNew : public MenuBase {
public:
    MenuChatNew();
    ~MenuChatNew() override;

    void CreateContent() override;
    void Layout() override;
};
