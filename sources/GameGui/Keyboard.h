// VirtualKbd: the on-screen keyboard for stylus typing: 48 character keys in 4 rows of 12 and a row of 8
// function keys, whose taps reach the focused text widget as ordinary key and character events.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/IconButton.h"
#include "sources/GameGui/TextButton.h"

struct GlobalData;
class Form;

// One keyboard exists, a member of the GUI root. It is shown inside a menu's form frame and belongs to no
// widget while hidden: hiding it, or hiding the menu around it, takes it out of its parent.
class VirtualKbd : public Widget {
public:
    static constexpr lumora::i32 kSymbKeys = 48;
    static constexpr lumora::i32 kFuncKeys = 8;
    static constexpr lumora::i32 kKeysPerRow = 12;

    // Ids of the function keys; the character keys have the ids 0 to 47, row by row.
    enum FuncKeyId : lumora::u16 {
        Key_Language = 48,   // switches the input language of this keyboard and the phone keys
        Key_Shift = 49,      // switches between the two halves of the layout
        Key_Backspace = 50,  // Char 8
        Key_Delete = 51,     // KeyDown 46
        Key_Space = 52,      // Char 32; the wide key
        Key_Home = 53,       // KeyDown 36
        Key_End = 54,        // KeyDown 35
        Key_Unused = 55,     // does nothing
    };

    // Builds the keys, with no global data, no layout, not shifted; the keyboard starts hidden.
    VirtualKbd();
    ~VirtualKbd() override = default;

    // Stores g_data and adds the keys as children that never take the focus; the captions are drawn with
    // the font "fonts/chat_7" (g_data->font_chat).
    void Init(GlobalData* g_data);
    // Takes the 96 codes of a layout: 48 keys unshifted, then shifted; not owned. The captions change at
    // once while the keyboard is visible, else at its next showing.
    void SetLayout(const char16_t* codes);
    // Captions from the current half of the layout and the function keys' icons; asserts a layout.
    void ApplyLayout();
    void ToggleShift();
    // Whether the keyboard is shown in that form's frame; asserts a form.
    bool IsShownIn(const Form* form) const;
    // Big keys when twelve of them are narrower than the screen, else small ones; the keyboard is 12 keys
    // wide and 5 high, centred on the screen, at the top of its parent. Asserts a parent.
    void Layout();

    // Each sends one event to the parent's HandleEvent, as typed: the character of key i (0..47) of the
    // current half of the layout, Backspace (Char 8), Delete (KeyDown 46), space (Char 32), Home (KeyDown
    // 36), End (KeyDown 35). Each asserts a parent; SendChar also a layout.
    void SendChar(lumora::i32 i);
    void SendBackspace();
    void SendDelete();
    void SendSpace();
    void SendHome();
    void SendEnd();

    // The keys with their captions drawn bold (every glyph twice, one pixel apart); clears dirty.
    void Draw(lumora::Render2D* render) override;
    void OnVisibilityChanged() override;
    // Pressed goes on to the parent (it starts the form's press delay); any other code of a key runs the
    // key; commands of other ids go on to the parent.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // Lays the keyboard out and applies the layout.
    virtual void OnShown();
    // Leaves the parent.
    virtual void OnHidden();

    GlobalData* g_data = nullptr;
    TextButton symb_buttons[kSymbKeys];
    IconButton func_buttons[kFuncKeys];    // ids 48 to 55, left to right
    const char16_t* kbd_layout = nullptr;  // 96 codes owned by the language data; null until set
    lumora::i32 shifted = 0;               // 1: the second half of the layout is shown

private:
    using KeyAction = void (VirtualKbd::*)();
    static const KeyAction kFuncKeyActions[kFuncKeys];

    // Switches the input language of this keyboard and the phone keys (the language data's toggle).
    void ToggleInputLanguage();
    void SendEvent(lumora::u32 type, lumora::u16 code);
};
