// Chat: the chat model of a game session: three channels of structured messages and their colours.
#pragma once

#include "engine/core/color_shift.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/Chat/ChatMessage.h"

struct GlobalData;

// The three chat channels.
struct ChannelTypes {
    static constexpr lumora::u32 kCount = 3;
    static bool IsValid(lumora::u32 channel_type) { return channel_type < kCount; }
};

// How a channel's messages are drawn: sender elements in sender_shift, the others but item links in
// text_shift.
struct ChannelColors {
    lumora::ColorShift sender_shift;
    lumora::ColorShift text_shift;
};

// Owns the messages of its channels. No operation of the game adds one: the lists stay empty.
class Chat {
public:
    Chat() = default;
    ~Chat();
    Chat(const Chat&) = delete;
    Chat& operator=(const Chat&) = delete;

    // The default colours: channel 0's senders (-255, 0, 0), everything else untinted. The messages stay.
    void Reset();
    // The colours of the channel; null (and the assertion) for a channel of 3 or more.
    ChannelColors* Channel(lumora::u32 channel_type);
    // The messages of the channel; channel 0's (and the assertion) for a channel of 3 or more.
    lumora::Vector<ChatMessage*>* Messages(lumora::u32 channel_type);

    GlobalData* g_data = nullptr;
    lumora::Vector<ChatMessage*> messages[ChannelTypes::kCount];
    ChannelColors channels[ChannelTypes::kCount];
};
