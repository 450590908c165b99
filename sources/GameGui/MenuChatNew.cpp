// MenuChatNew: the chat window of one channel.
#include "sources/GameGui/MenuChatNew.h"

MenuChatNew::MenuChatNew() = default;

MenuChatNew::~MenuChatNew() = default;

void MenuChatNew::CreateContent() {
    SetMayBeForeground(0);
}

void MenuChatNew::Layout() {
    MenuBase::Layout();
    window_frame.SetPosition(0, 0);
    window_frame.SetSize(width, static_cast<lumora::i16>(height - left_soft_key.height));
}
