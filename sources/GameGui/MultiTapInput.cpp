// MultiTapInput: the built-in English letter groups and the press and commit state machine.
#include "sources/GameGui/MultiTapInput.h"

#include "engine/shell/shell.h"
#include "sources/GameProject.h"

using namespace lumora;

namespace {

// Digit keys 0 to 9: the lower-case group, then the upper-case group.
const char16_t* const kEnglishKeypad[KeypadLayout::kEntries] = {
    u" +0",
    u" +0",  //
    u".,:;1?!'\"-()\\/",
    u"=_|&$%@*^#{}<>",  //
    u"abc2",
    u"ABC2",  //
    u"def3",
    u"DEF3",  //
    u"ghi4",
    u"GHI4",  //
    u"jkl5",
    u"JKL5",  //
    u"mno6",
    u"MNO6",  //
    u"pqrs7",
    u"PQRS7",  //
    u"tuv8",
    u"TUV8",  //
    u"wxyz9",
    u"WXYZ9",  //
};

}  // namespace

MultiTapInput::MultiTapInput() {
    for (u32 i = 0; i < KeypadLayout::kEntries; ++i)
        built_in_layout.groups[i] = kEnglishKeypad[i];
    active_layout = &built_in_layout;
    AppInfo info;
    GetAppInfo(info);
    // Whole milliseconds, rounded down: 30 updates per second give 33. A rate of 0 counts as 1,
    // which avoids a division by zero.
    tick_ms = 1000 / (info.updates_per_second ? info.updates_per_second : 1);
}

void MultiTapInput::GetGroup(bool upper, u16 key, WString& out) const {
    out.clear();
    if (!active_layout || key < u'0' || key > u'9')
        return;
    // Lower and upper case alternate in the table: '3' in upper case reads entry 2 * 3 + 1 = 7,
    // "DEF3".
    out = active_layout->groups[2 * (key - u'0') + (upper ? 1 : 0)];
}

// With the built-in layout in lower case, pressing 2, 2, 3 shows 'a', then 'b', then returns 'b'
// and shows 'd'. Only a change of key returns a letter here; a repeat just moves pending_char on,
// and Update fixes a letter by time.
u16 MultiTapInput::HandleKey(u16 key) {
    committed_char = 0;
    if (key == last_key) {
        elapsed_ms = 0;
        GetGroup(case_mode != kLowerCase, key, group);
        if (pending) {
            if (!group.empty()) {
                // After the last letter the cycle starts again, so a fifth press of 2 on "abc2"
                // shows 'a'.
                if (++group_index >= static_cast<i32>(group.length()))
                    group_index = 0;
                pending_char = group[group_index];
            } else {
                group_index = 0;
            }
            return 0;
        }
        // A key without letters never becomes pending: a pending 0 would make the next key's press look
        // like a repeat to the text widgets, which then delete the character before the caret.
        if (group.empty())
            return 0;
        pending = 1;
        group_index = 0;
        pending_char = group[0];
        return 0;
    }
    // The one upper-case letter is the pending one, so the mode drops before the new key's group
    // is fetched.
    if (pending && case_mode == kOneUpperCase)
        case_mode = kLowerCase;
    GetGroup(case_mode != kLowerCase, key, group);
    // Returns before last_key, elapsed_ms or pending_char change, so a pending letter stays
    // pending and its commit time runs on.
    if (group.empty())
        return 0;
    last_key = key;
    elapsed_ms = 0;
    if (pending)
        committed_char = pending_char;
    else
        pending = 1;
    group_index = 0;
    pending_char = group[0];
    return committed_char;
}

u16 MultiTapInput::Update() {
    committed_char = 0;
    if (!pending)
        return 0;
    // last_key survives the commit; since pending is then 0, pressing the same key again starts a
    // new letter at group[0] instead of cycling.
    elapsed_ms += tick_ms;
    if (elapsed_ms >= commit_ms) {
        pending = 0;
        elapsed_ms = 0;
        committed_char = pending_char;
        pending_char = 0;
        EndOneShotUpper();
    }
    return committed_char;
}

void MultiTapInput::CancelPending() {
    pending = 0;
    elapsed_ms = 0;
    pending_char = 0;
}

void MultiTapInput::CycleCaseMode() {
    case_mode = case_mode >= kUpperCase ? kLowerCase : case_mode + 1;
    CancelPending();
}

void MultiTapInput::EndOneShotUpper() {
    if (case_mode == kOneUpperCase)
        case_mode = kLowerCase;
}

void MultiTapInput::SetLayout(const KeypadLayout* layout) {
    active_layout = layout;
    CancelPending();
}
