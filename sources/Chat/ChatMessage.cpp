// ChatMessage: owning the elements.
#include "sources/Chat/ChatMessage.h"

void ChatMessage::Clear() {
    for (ChatElement* element : elements)
        delete element;
    elements.clear();
    selectable_count = 0;
}

void ChatMessage::AddElement(ChatElement* element) {
    if (!element)
        return;
    elements.push_back(element);
    if (element->IsSelectable())
        ++selectable_count;
}
