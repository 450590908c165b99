// Languages file, keyboard layouts, the second language's multi-tap groups and language switching.
#include "sources/Language.h"

#include "engine/core/byte_stream.h"
#include "engine/core/text.h"
#include "engine/pack/pack_dir.h"
#include "engine/system/assert.h"
#include "engine/system/system.h"
#include "sources/HexText.h"
#include "sources/TextInputLayouts.h"

using namespace lumora;

namespace {

// The multi-tap groups of language 1 for the digit keys 0 to 9, lower case then upper case.
const char16_t* const kSecondKeypad[KeypadLayout::kEntries] = {
    u" +0",
    u" +0",  //
    u".,:;1?!'\"-()\\/",
    u"=_|&$%@*^#{}<>",  //
    u"абвг2",
    u"АБВГ2",  //
    u"дежз3",
    u"ДЕЖЗ3",  //
    u"ийкл4",
    u"ИЙКЛ4",  //
    u"мноп5",
    u"МНОП5",  //
    u"рсту6",
    u"РСТУ6",  //
    u"фхцч7",
    u"ФХЦЧ7",  //
    u"шщъы8",
    u"ШЩЪЫ8",  //
    u"ьэюя9",
    u"ЬЭЮЯ9",  //
};

// Lower-case a to f are not accepted, so LoadVirtualKbdLayout takes them as separators: "00e9"
// reads as two runs, "00" and "9".
bool IsUpperHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

}  // namespace

Language::Language() {
    // The header gives kbd_layouts no initial values, so a language whose layout was not loaded
    // reads as 96 zero codes.
    for (auto& layout : kbd_layouts) {
        for (char16_t& code : layout)
            code = 0;
    }
}

// Reads the languages in file order, each with its keypad and keyboard layout, and binds the
// string tables last. After a failure the languages read so far stay in the map and the tables are
// not bound.
bool Language::Init(System* owner) {
    system = owner;
    ByteStream resource;
    PackDir* pack = system ? system->GetPackDir() : nullptr;
    if (!pack || !pack->LoadFile("local/languages.dat", resource)) {
        ReportAssertFailure("g_data->render->GetPackDir()->LoadFile(\"local/languages.dat\", resource)",
                            __FILE__, __LINE__);
        return false;
    }
    WString text;
    resource.ReadUtf8(text);
    // The record number is the language id. "eng English\r\n" gives the short name "eng"; erasing
    // four characters drops it and the separator; the name is "English", and the last erase drops
    // the CR LF. Lines need the CR: without it the name runs on to the next one, or to the end of
    // the text.
    for (i32 lang_id = 0; !text.empty(); ++lang_id) {
        LanguageInfo ld;
        ld.short_name = text.substr(0, 3);
        text.erase(0, 4);
        u32 line_end = text.find(u"\r");
        if (line_end == WString::npos)
            line_end = text.length();
        ld.name = text.substr(0, line_end);
        text.erase(0, line_end);
        text.erase(0, 2);
        // Checked before the insert, because the id also indexes the arrays of kCount layouts.
        LM_ASSERT(LanguageID::IsValid(lang_id), false);
        languages.insert(lang_id, ld);
        if (lang_id != LanguageID::LNG_ENG)
            BuildKeypadLayout(lang_id);
        LM_ASSERT(LoadVirtualKbdLayout(LanguageID::Enum(lang_id), ld.short_name), false);
    }
    gui_strings.Bind(system, this);
    ingame_strings.Bind(system, this);
    formatted_strings.Bind(system, this);
    chat_strings.Bind(system, this);
    return true;
}

void Language::BuildKeypadLayout(i32 lang_id) {
    LM_ASSERT(LanguageID::IsValid(lang_id));
    for (u32 i = 0; i < KeypadLayout::kEntries; ++i)
        keypad_layouts[lang_id].groups[i] = kSecondKeypad[i];
}

// The file is text: runs of upper-case hexadecimal digits, one run for each code, with anything
// else between them as separator. Separators before the first run make an empty run that takes
// code 0 and push the real runs one place on.
bool Language::LoadVirtualKbdLayout(i32 lang_id, const WString& short_name) {
    LM_ASSERT(LanguageID::IsValid(lang_id), false);
    String file_name("local/kbd_");
    file_name += WStrToUtf8(short_name);
    file_name += ".dat";
    ByteStream resource;
    PackDir* pack = system ? system->GetPackDir() : nullptr;
    if (!pack || !pack->LoadFile(file_name.c_str(), resource))
        return false;
    String all_str;
    resource.ReadString(all_str);
    LM_ASSERT(!all_str.empty(), false);
    const u32 length = all_str.length();
    u32 start = 0;
    for (u32 code = 0; code < kKbdCodes; ++code) {
        u32 end = start;
        while (end < length && IsUpperHexDigit(all_str[end]))
            ++end;
        // A run of more than eight digits keeps its last eight.
        u8 value[4] = {};
        HexToBytes(all_str.substr(start, end - start), value, 4);
        // The first byte is the low one: bytes 0x30 and 0x04 give the code 0x0430. The other two
        // bytes of value are dropped.
        kbd_layouts[lang_id][code] = static_cast<char16_t>(value[0] | value[1] << 8);
        u32 next = end;
        while (next < length && !IsUpperHexDigit(all_str[next]))
            ++next;
        // When no further run follows, start stays on the last one, so a short file repeats its
        // last code: with 90 runs, codes 90 to 95 equal code 89.
        if (next < length)
            start = next;
    }
    return true;
}

// The early return spares a repeated call the four table loads. current_language is a copy of the
// entry, which GetLanguageInfo falls back on for unknown ids.
void Language::SetLanguage(i32 language_id) {
    LM_ASSERT(LanguageID::IsValid(language_id));
    if (language_id == current_language_id)
        return;
    current_language_id = language_id;
    auto li = languages.find(current_language_id);
    LM_ASSERT(li != languages.end());
    current_language = li->value;
    LM_ASSERT(gui_strings.LoadTable(current_language_id, "local/menu"));
    LM_ASSERT(ingame_strings.LoadTable(current_language_id, "strings"));
    LM_ASSERT(formatted_strings.LoadTable(current_language_id, "local/formatted"));
    LM_ASSERT(chat_strings.LoadTable(current_language_id, "local/chat_msgs"));
    ResetTextInput();
}

// A null input detaches the current one, since ResetTextInput then returns at once.
void Language::SetTextInput(TextInputLayouts* input) {
    text_input = input;
    ResetTextInput();
}

void Language::ResetTextInput() {
    if (!text_input)
        return;
    text_input->RestoreBuiltInKeypad();
    if (text_input->HasKeyboard())
        text_input->SetKeyboardLayout(kbd_layouts[LanguageID::LNG_ENG]);
}

const char16_t* Language::GetKbdLayout(i32 lang_id) const {
    LM_ASSERT(LanguageID::IsValid(lang_id), nullptr);
    return kbd_layouts[lang_id];
}

const KeypadLayout* Language::GetKeypadLayout(i32 lang_id) const {
    LM_ASSERT(LanguageID::IsValid(lang_id), nullptr);
    // Slot 0 is refused because Init builds no groups for English.
    LM_ASSERT(lang_id != LanguageID::LNG_ENG, nullptr);
    return &keypad_layouts[lang_id];
}

const WString& Language::GetShortName(i32 lang_id) const {
    return GetLanguageInfo(lang_id).short_name;
}

const LanguageInfo& Language::GetLanguageInfo(i32 lang_id) const {
    LM_ASSERT(LanguageID::IsValid(lang_id), current_language);
    auto li = languages.find(lang_id);
    LM_ASSERT(li != languages.end(), current_language);
    return li->value;
}

// Before the first SetLanguage the id is -1, so its validity is tested before it is used as an
// index. With English as the current language both inputs end up English.
void Language::ToggleInputLanguage() {
    LM_ASSERT(text_input);
    const bool other_language =
        LanguageID::IsValid(current_language_id) && current_language_id != LanguageID::LNG_ENG;
    if (text_input->CurrentKeypad() != text_input->BuiltInKeypad())
        text_input->RestoreBuiltInKeypad();
    else if (other_language)
        text_input->SetKeypad(&keypad_layouts[current_language_id]);
    // The keypad has already been switched here, so an input without a keyboard still gets its
    // keypad toggled.
    LM_ASSERT(text_input->HasKeyboard());
    const char16_t* def_layout = kbd_layouts[LanguageID::LNG_ENG];
    const bool english_shown = text_input->KeyboardLayout() == def_layout;
    // With language 1 current, an English keyboard changes to layout 1 and any other layout goes
    // back to English.
    text_input->SetKeyboardLayout(english_shown && other_language ? kbd_layouts[current_language_id]
                                                                  : def_layout);
}
