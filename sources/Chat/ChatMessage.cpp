// ChatMessage: owning the elements, and the plain text they make.
#include "sources/Chat/ChatMessage.h"

#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"
#include "sources/Tables/ItemsTable.h"

namespace {

// Where the channel window switches to the next element's colour.
constexpr char16_t kElementMark = 0x1F;

}  // namespace

void ChatMessage::Clear() {
    for (ChatElement* element : elements)
        delete element;
    elements.clear();
    // The count describes the elements just deleted, so it must return to zero with them.
    selectable_count = 0;
}

void ChatMessage::AddElement(ChatElement* element) {
    // A null element is neither stored nor counted.
    if (!element)
        return;
    elements.push_back(element);
    // The element is asked once, on insertion, so the count does not follow a later change of its
    // answer.
    if (element->IsSelectable())
        ++selectable_count;
}

lumora::WString ChatMessage::ToText() const {
    lumora::WString text;
    LM_ASSERT(g_data, text);
    for (const ChatElement* element : elements) {
        LM_ASSERT(element, text);
        // The kind selects the static_cast below, so a class must return the kind whose case casts
        // to that class.
        const lumora::i32 elem_type = element->GetType();
        LM_ASSERT(ChatElementTypes::IsValid(elem_type), text);
        switch (elem_type) {
            case ChatElementTypes::Sender:
                text += kElementMark;
                text += lumora::Utf8ToWStr(static_cast<const ChatSenderElement*>(element)->name);
                text += u": ";
                break;
            case ChatElementTypes::Text:
                text += kElementMark;
                text += static_cast<const ChatTextElement*>(element)->text;
                break;
            case ChatElementTypes::Item: {
                // The mark goes in before the item is looked up, so a failed lookup returns text
                // that ends with a bare mark.
                text += kElementMark;
                const lumora::u16 item_id = static_cast<const ChatItemElement*>(element)->item_id;
                const ItemData* item = g_data->items_table ? g_data->items_table->GetItem(item_id) : nullptr;
                LM_ASSERT(item, text);
                text += g_data->language->GetIngameString(static_cast<lumora::i32>(item->name_id));
                break;
            }
            // Kinds 2 and 4 pass the range check above and end here without even a mark.
            default:
                break;
        }
    }
    return text;
}
