// ReceivedText: taking the control code units out of received texts.
#include "sources/Network/ReceivedText.h"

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
