// Languages: the languages file, keyboard layouts, switching the string tables and the text input.
#include "sources/Language.h"

#include <gtest/gtest.h>

#include <string>

#include "sources/TextInputLayouts.h"
#include "tests/sources/game_data_fixture.h"
#include "tools/gamedata/language_files.h"
#include "tools/gamedata/string_table_writer.h"

namespace game_test {
namespace {

using gamedata::KbdCodes;
using gamedata::StringTableWriter;
using gamedata::TextBytes;

// The multi-tap input and on-screen keyboard as Language sees them, with what was done to them.
class FakeInput : public TextInputLayouts {
public:
    const KeypadLayout* BuiltInKeypad() const override { return &built_in; }
    const KeypadLayout* CurrentKeypad() const override { return keypad; }
    // Sets pending_cleared, which RestoreBuiltInKeypad does not, so a test can tell which of the
    // two calls was made.
    void SetKeypad(const KeypadLayout* layout) override {
        keypad = layout;
        pending_cleared = true;
    }
    void RestoreBuiltInKeypad() override { keypad = &built_in; }
    bool HasKeyboard() const override { return has_keyboard; }
    const char16_t* KeyboardLayout() const override { return keyboard; }
    void SetKeyboardLayout(const char16_t* codes) override { keyboard = codes; }

    // Compared by address; its contents play no part in the tests.
    KeypadLayout built_in;
    // Points into this same object, so a copied FakeInput would still refer to the keypad of the
    // original.
    const KeypadLayout* keypad = &built_in;
    bool pending_cleared = false;
    bool has_keyboard = true;
    // Stays null until a layout is set, which shows whether the keyboard was touched.
    const char16_t* keyboard = nullptr;
};

// Entry i is first + i, so each position has its own value and a shifted or swapped table is
// noticed.
KbdCodes Codes(uint16_t first) {
    KbdCodes codes{};
    for (size_t i = 0; i < codes.size(); ++i)
        codes[i] = static_cast<uint16_t>(first + i);
    return codes;
}

// Both languages with their keyboards and the four tables of each, every table holding id 1.
Files LanguageFiles() {
    // The second name is given as UTF-8 bytes; the tests expect it back as the UTF-16 characters
    // U+042F and U+0437.
    Files files = {
        {"local/languages.dat", gamedata::WriteLanguages({{"eng", "English"}, {"rus", "\xD0\xAF\xD0\xB7"}})},
        {"local/kbd_eng.dat", gamedata::WriteKbdLayout(Codes(0x41))},
        {"local/kbd_rus.dat", gamedata::WriteKbdLayout(Codes(0x410))},
    };
    // Each text names its own table and language, such as "xlocal/menu_rus", so a lookup that
    // reaches the wrong table is seen at once.
    for (const char* table : {"local/menu", "strings", "local/formatted", "local/chat_msgs"}) {
        for (const char* language : {"eng", "rus"}) {
            std::u16string text = u"x";
            text += std::u16string(table, table + strlen(table)) + u"_" +
                    std::u16string(language, language + strlen(language));
            files[std::string(table) + "_" + language + ".dat"] = StringTableWriter().Add(1, text).Write();
        }
    }
    return files;
}

class Languages : public GameDataTest {
protected:
    // The pack has to be open before Init, which reads the language list and keyboard files from
    // it. The result is passed on so that tests can also expect a failure.
    bool Init(const Files& files) {
        OpenPack(files);
        return language_.Init(&system_);
    }

    Language language_;
    FakeInput input_;
};

TEST_F(Languages, ReadsTwoLanguagesWithCrLf) {
    ASSERT_TRUE(Init(LanguageFiles()));
    ASSERT_EQ(language_.languages.size(), 2u);
    EXPECT_EQ(U16(language_.GetShortName(0)), u"eng");
    EXPECT_EQ(U16(language_.GetLanguageInfo(0).name), u"English");
    EXPECT_EQ(U16(language_.GetShortName(1)), u"rus");
    EXPECT_EQ(U16(language_.GetLanguageInfo(1).name), u"\u042F\u0437");
    EXPECT_EQ(U16(language_.GetKeypadLayout(1)->groups[4]),
              u"\u0430\u0431\u0432\u0433"
              u"2");
    EXPECT_EQ(U16(language_.GetKeypadLayout(1)->groups[3]), u"=_|&$%@*^#{}<>");
    // The last of the 96 codes, 0x410 + 95 = 0x46F.
    EXPECT_EQ(language_.GetKbdLayout(1)[95], 0x410 + 95);
    // Init reads the languages but selects none; -1 stands for that.
    EXPECT_EQ(language_.current_language_id, -1);
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(Languages, OnlyCrEndsALineAndTheLastMayLackIt) {
    Files files = LanguageFiles();
    files["local/languages.dat"] = TextBytes("eng E\r\nrus R\r\nrus T\r\n");
    EXPECT_FALSE(Init(files));  // three lines: the third is no language
    EXPECT_TRUE(Asserted("LanguageID::IsValid(lang_id)"));

    Language second;
    // The lone line feed stays inside the first name. The one after the carriage return is
    // dropped, otherwise the second short name would start with it.
    files["local/languages.dat"] = TextBytes("xyz Name\nabc\r\nrus Last");
    OpenPack(files, "second.pak");
    // Init looks for a keyboard file by short name, so the made-up language needs one too.
    files["local/kbd_xyz.dat"] = TextBytes("0041");
    OpenPack(files, "third.pak");
    ASSERT_TRUE(second.Init(&system_));
    EXPECT_EQ(U16(second.GetShortName(0)), u"xyz");
    EXPECT_EQ(U16(second.GetLanguageInfo(0).name), u"Name\nabc");
    EXPECT_EQ(U16(second.GetLanguageInfo(1).name), u"Last");
}

TEST_F(Languages, MissingFilesFailTheStart) {
    Files files = LanguageFiles();
    files.erase("local/kbd_rus.dat");
    EXPECT_FALSE(Init(files));
    EXPECT_TRUE(Asserted("LoadVirtualKbdLayout(LanguageID::Enum(lang_id), ld.short_name)"));

    Language without_file;
    // Given a null system, Init asserts on the languages file and returns false.
    EXPECT_FALSE(without_file.Init(nullptr));
    EXPECT_TRUE(Asserted("g_data->render->GetPackDir()->LoadFile(\"local/languages.dat\", resource)"));
}

TEST_F(Languages, EmptyLanguagesFileGivesNoLanguages) {
    // With no languages listed, no keyboard file is asked for, so a pack holding just this one
    // file is enough.
    EXPECT_TRUE(Init({{"local/languages.dat", {}}}));
    EXPECT_TRUE(language_.languages.empty());
}

struct KbdCase {
    const char* name;
    const char* text;
    // The codes expected at positions 0, 1 and 95; the last shows what fills the table after the
    // text runs out.
    uint16_t first;
    uint16_t second;
    uint16_t last;
};

class KeyboardTokens : public Languages, public testing::WithParamInterface<KbdCase> {};

TEST_P(KeyboardTokens, ReadsRunsOfUpperCaseHexDigits) {
    const KbdCase& c = GetParam();
    Files files = LanguageFiles();
    files["local/kbd_eng.dat"] = TextBytes(c.text);
    ASSERT_TRUE(Init(files));
    const char16_t* codes = language_.GetKbdLayout(0);
    EXPECT_EQ(codes[0], c.first);
    EXPECT_EQ(codes[1], c.second);
    EXPECT_EQ(codes[95], c.last);
}

// In "00e9" the lower-case e separates 00 from 9, so the codes are 0, 9 and then 9 repeated. In
// the long run the last eight digits are 56789ABC, whose low sixteen bits are 9ABC. A separator at
// the start yields a zero code, but the line end after 10041 adds none.
INSTANTIATE_TEST_SUITE_P(Cases, KeyboardTokens,
                         testing::Values(KbdCase{"last_token_repeats", "0041 0042", 0x41, 0x42, 0x42},
                                         KbdCase{"leading_separator_gives_zero", " 0041", 0, 0x41, 0x41},
                                         KbdCase{"lower_case_is_a_separator", "00e9", 0, 9, 9},
                                         KbdCase{"long_run_keeps_last_eight_digits", "123456789ABC,0042",
                                                 0x9ABC, 0x42, 0x42},
                                         KbdCase{"low_sixteen_bits", "10041\r\n", 0x41, 0x41, 0x41}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Languages, EmptyKeyboardFileIsAnAssertion) {
    Files files = LanguageFiles();
    // Unlike an empty languages file, an empty keyboard file fails Init, as it has no last code to
    // repeat.
    files["local/kbd_rus.dat"] = {};
    EXPECT_FALSE(Init(files));
    EXPECT_TRUE(Asserted("!all_str.empty()"));
}

TEST_F(Languages, SetLanguageLoadsTheFourTablesAndTypesEnglish) {
    ASSERT_TRUE(Init(LanguageFiles()));
    language_.SetTextInput(&input_);
    // Before a language is set, a lookup gives the placeholder text.
    EXPECT_EQ(U16(language_.GetGuiString(1)), u"<NO STRING>");
    // Starts from the Russian keypad, so that the return to the built-in one can be seen.
    input_.keypad = language_.GetKeypadLayout(1);
    language_.SetLanguage(1);
    EXPECT_EQ(U16(language_.GetGuiString(1)), u"xlocal/menu_rus");
    EXPECT_EQ(U16(language_.GetIngameString(1)), u"xstrings_rus");
    EXPECT_EQ(U16(language_.GetFormattedString(1)), u"xlocal/formatted_rus");
    EXPECT_EQ(U16(language_.GetChatString(1)), u"xlocal/chat_msgs_rus");
    EXPECT_EQ(U16(language_.GetChatString(2)), u"<NO STRING>");
    EXPECT_EQ(U16(language_.current_language.short_name), u"rus");
    EXPECT_EQ(input_.keypad, &input_.built_in);
    // The keypad came back through RestoreBuiltInKeypad, not SetKeypad.
    EXPECT_FALSE(input_.pending_cleared);
    // Layout 0 is the English one, although the language just set is Russian.
    EXPECT_EQ(input_.keyboard, language_.GetKbdLayout(0));

    // The same id again reloads nothing and leaves the input alone.
    input_.keypad = nullptr;
    language_.SetLanguage(1);
    EXPECT_EQ(input_.keypad, nullptr);

    language_.SetLanguage(0);
    EXPECT_EQ(U16(language_.GetGuiString(1)), u"xlocal/menu_eng");
    EXPECT_FALSE(system_.IsQuitRequested());
}

// Start-up sets the language before the GUI exists: the inputs attached afterwards type English at once,
// whatever language is set and whatever the multi-tap input had.
TEST_F(Languages, InputsAttachedAfterTheLanguageTypeEnglish) {
    ASSERT_TRUE(Init(LanguageFiles()));
    for (const lumora::i32 id : {0, 1}) {
        SCOPED_TRACE(id);
        language_.SetLanguage(id);
        FakeInput input;
        // A null keypad shows that attaching the input restores the built-in one itself.
        input.keypad = nullptr;
        language_.SetTextInput(&input);
        EXPECT_EQ(input.keyboard, language_.GetKbdLayout(LanguageID::LNG_ENG));
        EXPECT_EQ(input.keypad, &input.built_in);

        FakeInput no_keyboard;
        no_keyboard.has_keyboard = false;
        no_keyboard.keypad = nullptr;
        language_.SetTextInput(&no_keyboard);
        // Without a keyboard no layout is handed over, while the keypad is still restored.
        EXPECT_EQ(no_keyboard.keyboard, nullptr);
        EXPECT_EQ(no_keyboard.keypad, &no_keyboard.built_in);
        // Both inputs are local to this pass; detaching them keeps the next SetLanguage from
        // reaching a destroyed object.
        language_.SetTextInput(nullptr);
    }
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(Languages, ForeignIdAndMissingTableAreAssertions) {
    Files files = LanguageFiles();
    // Init still succeeds, because the string tables are read in SetLanguage.
    files.erase("local/formatted_rus.dat");
    ASSERT_TRUE(Init(files));
    language_.SetLanguage(2);
    EXPECT_TRUE(Asserted("LanguageID::IsValid(language_id)"));
    // A refused id leaves the selection as it was.
    EXPECT_EQ(language_.current_language_id, -1);
    language_.SetLanguage(1);
    EXPECT_TRUE(Asserted("formatted_strings.LoadTable(current_language_id, \"local/formatted\")"));
    // One missing table does not undo the others: this one is loaded, and just the formatted
    // strings fall back to the placeholder.
    EXPECT_EQ(U16(language_.GetIngameString(1)), u"xstrings_rus");
    EXPECT_EQ(U16(language_.GetFormattedString(1)), u"<NO STRING>");
}

TEST_F(Languages, LookupsOfForeignIdsAssertAndFallBack) {
    ASSERT_TRUE(Init(LanguageFiles()));
    language_.SetLanguage(1);
    EXPECT_EQ(language_.GetKbdLayout(2), nullptr);
    EXPECT_TRUE(Asserted("LanguageID::IsValid(lang_id)"));
    // English has no keypad layout here, since the input's built-in keypad serves for it.
    EXPECT_EQ(language_.GetKeypadLayout(0), nullptr);
    EXPECT_TRUE(Asserted("lang_id != LanguageID::LNG_ENG"));
    // An id of -1 gives the current language's short name.
    EXPECT_EQ(U16(language_.GetShortName(-1)), u"rus");
    // Makes id 0 valid but without an entry, a different failure from a foreign id. The lookup
    // asserts and falls back to the current language.
    language_.languages.erase(language_.languages.find(0));
    EXPECT_EQ(U16(language_.GetShortName(0)), u"rus");
    EXPECT_TRUE(Asserted("li != languages.end()"));
}

TEST_F(Languages, ToggleFlipsEachInputOnItsOwn) {
    ASSERT_TRUE(Init(LanguageFiles()));
    language_.SetTextInput(&input_);
    language_.SetLanguage(1);
    language_.ToggleInputLanguage();
    EXPECT_EQ(input_.keypad, language_.GetKeypadLayout(1));
    // Switching to the Russian keypad goes through SetKeypad, which is what sets this flag.
    EXPECT_TRUE(input_.pending_cleared);
    EXPECT_EQ(input_.keyboard, language_.GetKbdLayout(1));
    // The keyboard is switched back alone: the next toggle moves each the other way.
    input_.keyboard = language_.GetKbdLayout(0);
    // The direction is chosen from each input's own layout: the keypad is on Russian and goes
    // back, the keyboard is on English and goes forward.
    language_.ToggleInputLanguage();
    EXPECT_EQ(input_.keypad, &input_.built_in);
    EXPECT_EQ(input_.keyboard, language_.GetKbdLayout(1));
}

TEST_F(Languages, ToggleInEnglishStaysEnglish) {
    ASSERT_TRUE(Init(LanguageFiles()));
    language_.SetTextInput(&input_);
    language_.SetLanguage(0);
    language_.ToggleInputLanguage();
    EXPECT_EQ(input_.keypad, &input_.built_in);
    // With English as the current language there is nothing to switch to, so SetKeypad is not
    // called.
    EXPECT_FALSE(input_.pending_cleared);
    EXPECT_EQ(input_.keyboard, language_.GetKbdLayout(0));
    input_.has_keyboard = false;
    // Toggling requires a keyboard and asserts without one, whereas attaching an input accepts its
    // absence.
    language_.ToggleInputLanguage();
    EXPECT_TRUE(Asserted("text_input->HasKeyboard()"));
}

}  // namespace
}  // namespace game_test
