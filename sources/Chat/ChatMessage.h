// ChatMessage: one structured chat message, a list of typed elements (sender, text, item link).
#pragma once

#include "engine/core/color_shift.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"

struct GlobalData;

// Kinds of message element; 2 and 4 are valid kinds that contribute no text.
struct ChatElementTypes {
    enum Enum : lumora::i32 { Sender = 0, Text = 1, Item = 3 };
    static bool IsValid(lumora::i32 elem_type) { return elem_type >= 0 && elem_type <= 4; }
};

// One element of a message; owned by its message.
class ChatElement {
public:
    virtual ~ChatElement() = default;
    // The ChatElementTypes value.
    virtual lumora::i32 GetType() const = 0;
    // The element can take the focus inside a message block.
    virtual bool IsSelectable() const { return false; }
};

class ChatSenderElement : public ChatElement {
public:
    lumora::i32 GetType() const override { return ChatElementTypes::Sender; }
    lumora::String name;  // UTF-8
};

class ChatTextElement : public ChatElement {
public:
    lumora::i32 GetType() const override { return ChatElementTypes::Text; }
    lumora::WString text;
};

class ChatItemElement : public ChatElement {
public:
    lumora::i32 GetType() const override { return ChatElementTypes::Item; }
    bool IsSelectable() const override { return true; }
    lumora::u16 item_id = 0;   // an item record id
    lumora::ColorShift shift;  // the link's own colour
};

// Owns its elements and deletes them with itself or at Clear.
class ChatMessage {
public:
    ChatMessage() = default;
    ~ChatMessage() { Clear(); }
    ChatMessage(const ChatMessage&) = delete;
    ChatMessage& operator=(const ChatMessage&) = delete;

    bool IsEmty() const { return elements.empty(); }
    // Deletes every element.
    void Clear();
    // Takes ownership of the element and counts it when it is selectable.
    void AddElement(ChatElement* element);
    // The plain text: U+001F before each sender (its name and ": "), text (its text) and item link (the
    // item's name); kinds 2 and 4 add nothing. A missing g_data, element or item, or a kind past 4, is an
    // assertion and gives the text built so far.
    lumora::WString ToText() const;

    GlobalData* g_data = nullptr;
    lumora::Vector<ChatElement*> elements;  // in display order
    lumora::u16 selectable_count = 0;       // elements the player can step through in the message's block
};
