// ReceivedText: taking the control code units out of received texts, and the one reading of received names.
#include "sources/Network/ReceivedText.h"

#include <cstring>

#include "engine/core/text.h"

using namespace lumora;

namespace {

constexpr char16_t kFirstPrintable = 0x20;
constexpr char16_t kSystemLineMark = 0x1E;
constexpr char16_t kSenderEndMark = 0x1F;

// Compacts the text in place, keeping the units that keep() allows.
template <typename Keep>
void KeepOnly(WString& text, Keep keep) {
    u32 kept = 0;
    for (u32 i = 0; i < text.length(); ++i) {
        if (keep(i, text[i]))
            text[kept++] = text[i];
    }
    text.resize(kept);
}

// The bytes a UTF-8 sequence takes by its lead byte (1 for a stray continuation byte).
u32 SequenceSize(u8 lead) {
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

}  // namespace

void DropControlUnits(WString& text) {
    KeepOnly(text, [](u32, char16_t unit) { return unit >= kFirstPrintable; });
}

void DropChatLineControlUnits(WString& text) {
    bool sender_ended = false;
    KeepOnly(text, [&sender_ended](u32 index, char16_t unit) {
        if (unit >= kFirstPrintable)
            return true;
        if (unit == kSystemLineMark)
            return index == 0;
        if (unit == kSenderEndMark && !sender_ended) {
            sender_ended = true;
            return true;
        }
        return false;
    });
}

u32 ReceivedNameLength(const u8* field, u32 size) {
    const void* end = memchr(field, 0, size);
    u32 length = end ? static_cast<u32>(static_cast<const u8*>(end) - field) : size;
    // A character cut off by the field's end is left out whole.
    u32 lead = length;
    while (lead > 0 && (field[lead - 1] & 0xC0) == 0x80)
        --lead;
    if (lead > 0 && length - (lead - 1) < SequenceSize(field[lead - 1]))
        length = lead - 1;
    return length;
}

WString ReceivedName(const u8* field, u32 size) {
    WString name = Utf8ToWStr(reinterpret_cast<const char*>(field), ReceivedNameLength(field, size));
    DropControlUnits(name);
    return name;
}
