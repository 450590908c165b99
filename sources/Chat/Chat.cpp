// Chat: the channels' colours and the messages' ownership.
#include "sources/Chat/Chat.h"

#include "engine/system/assert.h"

Chat::~Chat() {
    for (lumora::Vector<ChatMessage*>& list : messages) {
        // The lists hold raw pointers, so each message is deleted here before its list is emptied.
        for (ChatMessage* message : list)
            delete message;
        list.clear();
    }
}

void Chat::Reset() {
    // Any earlier tint is dropped first, since the next step sets one sender shift only.
    for (ChannelColors& colors : channels)
        colors = ChannelColors{};
    channels[0].sender_shift.Set(-255, 0, 0);
}

// The pointer leads into this object's own array, so changes through it take effect directly.
ChannelColors* Chat::Channel(lumora::u32 channel_type) {
    LM_ASSERT(ChannelTypes::IsValid(channel_type), nullptr);
    return &channels[channel_type];
}

lumora::Vector<ChatMessage*>* Chat::Messages(lumora::u32 channel_type) {
    LM_ASSERT(ChannelTypes::IsValid(channel_type), &messages[0]);
    return &messages[channel_type];
}
