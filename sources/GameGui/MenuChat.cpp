// MenuChat: the chat window.
#include "sources/GameGui/MenuChat.h"

MenuChat::MenuChat() = default;

MenuChat::~MenuChat() = default;

void MenuChat::CreateContent() {
    SetMayBeForeground(0);
}

void MenuChat::Layout() {
    MenuBase::Layout();
    window_frame.SetPosition(0, 0);
    window_frame.SetSize(width, static_cast<lumora::i16>(height - left_soft_key.height));
}
