// MultiTapInput: phone-keypad letter entry: repeated presses of a digit cycle its letters, another key or
// the commit time fixes the letter.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "sources/Language.h"

// One instance for the whole program (GlobalData::kbd_mapper), updated once per update step before the
// GUI. Text widgets hand it their digit characters and insert or replace the letters it reports: a
// non-zero HandleKey result is the letter a new key fixed; pending_char is the letter shown meanwhile.
class MultiTapInput {
public:
    // The case mode values.
    static constexpr lumora::i32 kLowerCase = 0;
    static constexpr lumora::i32 kOneUpperCase = 1;  // the next letter only
    static constexpr lumora::i32 kUpperCase = 2;

    // Fills the built-in English layout and makes it active; one Update adds the length of an update step
    // at the application description's rate.
    MultiTapInput();
    MultiTapInput(const MultiTapInput&) = delete;
    MultiTapInput& operator=(const MultiTapInput&) = delete;

    // One press of a key (a Char event's code); returns the letter it fixed, else 0.
    lumora::u16 HandleKey(lumora::u16 key);
    // One update step; returns the letter fixed by the commit time, else 0.
    lumora::u16 Update();
    // Ends the pending state; the letter a widget already shows stays in its text.
    void CancelPending();
    // Lower case, one upper-case letter, upper case, and around; cancels the pending letter.
    void CycleCaseMode();
    void SetCaseMode(lumora::i32 mode) { case_mode = mode; }
    // A one-letter upper case goes back to lower case.
    void EndOneShotUpper();
    // Makes layout active and cancels the pending letter.
    void SetLayout(const KeypadLayout* layout);
    // Makes the built-in layout active again; a pending letter stays pending.
    void UseBuiltInLayout() { active_layout = &built_in_layout; }
    const KeypadLayout* BuiltInLayout() const { return &built_in_layout; }
    const KeypadLayout* ActiveLayout() const { return active_layout; }
    // The active layout's letters of a digit key '0'..'9', upper or lower case; empty for other keys.
    void GetGroup(bool upper, lumora::u16 key, lumora::WString& out) const;

    KeypadLayout built_in_layout;
    const KeypadLayout* active_layout = nullptr;
    lumora::u32 commit_ms = 0;   // a pending letter is fixed this long after the last press
    lumora::u32 elapsed_ms = 0;  // since the last press, while a letter is pending
    lumora::u32 tick_ms = 0;     // one update step; 1000 ms without an update rate
    lumora::i32 pending = 0;     // 1 while a letter is shown but not fixed
    lumora::u16 last_key = 0;    // the last press that had letters
    lumora::i32 group_index = 0;
    lumora::WString group;  // the letters of last_key
    lumora::u16 pending_char = 0;
    lumora::u16 committed_char = 0;  // fixed by the last HandleKey or Update, else 0
    lumora::i32 case_mode = kLowerCase;
};
