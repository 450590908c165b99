// Language: the languages the game ships, their string tables and their text-input layouts.
#pragma once

#include "engine/core/map.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "sources/Tables/StringTable.h"

namespace lumora {
class System;
}
class TextInputLayouts;

// A language id: the line of the language in "local/languages.dat".
struct LanguageID {
    enum Enum : lumora::i32 { LNG_ENG = 0 };
    static constexpr lumora::i32 kCount = 2;

    static bool IsValid(lumora::i32 id) { return id >= 0 && id < kCount; }
};

struct LanguageInfo {
    lumora::WString name;        // shown in the settings
    lumora::WString short_name;  // three characters, used in file names
};

// The multi-tap letter groups of one language: entry 2k is the group of digit key k in lower case, 2k + 1
// in upper case.
struct KeypadLayout {
    static constexpr lumora::u32 kEntries = 20;
    lumora::WString groups[kEntries];
};

class Language {
public:
    // Codes of one on-screen keyboard layout: 48 keys in their normal state, then shifted.
    static constexpr lumora::u32 kKbdCodes = 96;
    static constexpr lumora::u32 kKbdKeys = 48;

    Language();
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;

    // Reads "local/languages.dat" and each language's keyboard layout from the system's pack. False, with
    // an assertion, when the languages file or a keyboard layout is missing or the file lists more than two
    // languages.
    bool Init(lumora::System* owner);
    // Attaches the text inputs that SetLanguage and ToggleInputLanguage switch (null until the GUI exists)
    // and gives them the English layouts at once: the language is set before the inputs exist.
    void SetTextInput(TextInputLayouts* input);

    // Loads the four string tables of the language and returns text input to English. The current id
    // reloads nothing; an id that is not a language is an assertion and changes nothing.
    void SetLanguage(lumora::i32 language_id);

    // The text of the id in the current language's table, or "<NO STRING>".
    const char16_t* GetGuiString(lumora::i32 id) const { return gui_strings.GetString(id); }
    const char16_t* GetIngameString(lumora::i32 id) const { return ingame_strings.GetString(id); }
    const char16_t* GetFormattedString(lumora::i32 id) const { return formatted_strings.GetString(id); }
    const char16_t* GetChatString(lumora::i32 id) const { return chat_strings.GetString(id); }

    // The 96 keyboard codes of the language; null after an assertion for an id that is not a language.
    const char16_t* GetKbdLayout(lumora::i32 lang_id) const;
    // The multi-tap layout of a language other than English; null after an assertion otherwise.
    const KeypadLayout* GetKeypadLayout(lumora::i32 lang_id) const;
    // The language's short name and entry; for an unknown id an assertion and the current language's.
    const lumora::WString& GetShortName(lumora::i32 lang_id) const;
    const LanguageInfo& GetLanguageInfo(lumora::i32 lang_id) const;

    // Flips the multi-tap input and the on-screen keyboard, each on its own, between English and the
    // current language.
    void ToggleInputLanguage();

    // Fills the multi-tap layout of language 1; any other id is an assertion.
    void BuildKeypadLayout(lumora::i32 lang_id);
    // Reads "local/kbd_<short name>.dat" into the language's keyboard codes; false when it is missing or
    // empty (assertion).
    bool LoadVirtualKbdLayout(lumora::i32 lang_id, const lumora::WString& short_name);

    lumora::System* system = nullptr;
    TextInputLayouts* text_input = nullptr;
    lumora::Map<lumora::i32, LanguageInfo> languages;
    lumora::i32 current_language_id = -1;
    LanguageInfo current_language;
    StringTable gui_strings;                          // "local/menu"
    StringTable ingame_strings;                       // "strings"
    StringTable formatted_strings;                    // "local/formatted"
    StringTable chat_strings;                         // "local/chat_msgs"
    KeypadLayout keypad_layouts[LanguageID::kCount];  // slot 0 unused: English is built into the input
    char16_t kbd_layouts[LanguageID::kCount][kKbdCodes];

private:
    // The attached inputs back to the multi-tap input's built-in layout and the English keyboard codes.
    void ResetTextInput();
};
