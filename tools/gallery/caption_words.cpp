// CaptionWords: words of the string tables, the data texts and the players' texts.
#include "tools/gallery/caption_words.h"

#include "sources/Language.h"
#include "tools/gamedata/fixtures.h"
#include "tools/gamedata/help_topics.h"
#include "tools/gamedata/quest_texts.h"
#include "tools/gamedata/text_catalogue.h"

namespace gallery {
namespace {

// Breaks texts into lower-case words and tells which words of a drawn caption are not among the
// known ones. The Add methods fill two collections, words_ for the game's own texts and players_
// for the players', and have to run before Foreign is asked. Known texts and captions both go
// through WordsOf, so they are split and lowered alike. A letter here is a Latin one up to U+024F,
// without the multiplication and division signs, or a character of the block U+0400 to U+04FF.
bool IsLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x400 && c <= 0x4FF);
}

char16_t Lower(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<char16_t>(c + 0x20);
    if (c >= 0x410 && c <= 0x42F)
        return static_cast<char16_t>(c + 0x20);
    // These capitals lie 0x50 below their small letters, not 0x20: U+0401 becomes U+0451.
    if (c >= 0x400 && c <= 0x40F)
        return static_cast<char16_t>(c + 0x50);
    return c;
}

// The lines of a sectioned text file (UTF-16LE) whose key is the language's ("..._eng"), or that have no
// language suffix.
std::u16string LanguageLines(const gamedata::Bytes& bytes, const std::u16string& suffix) {
    std::u16string text;
    // The low byte comes first, so 0x41 0x04 gives U+0441; an odd last byte is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
    std::u16string kept;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos)
            end = text.size();
        const std::u16string line = text.substr(start, end - start);
        start = end + 1;
        const size_t equals = line.find(u'=');
        if (equals == std::u16string::npos)
            continue;
        const std::u16string key = line.substr(0, equals);
        const size_t underscore = key.rfind(u'_');
        // Any three characters after the last underscore count as a language: with the suffix
        // "_eng", "title_rus" is dropped, while "help_topic" has five characters there and stays.
        const bool other = underscore != std::u16string::npos && key.size() - underscore == 4 &&
                           key.substr(underscore) != suffix;
        if (other)
            continue;
        // "^n" stands for the hero's name.
        for (size_t at = equals + 1; at < line.size(); ++at) {
            // The space keeps the text on both sides apart, and the extra step passes the "n",
            // which WordsOf would otherwise take for a word.
            if (line.compare(at, 2, u"^n") == 0) {
                kept += u' ';
                ++at;
            } else {
                kept += line[at];
            }
        }
        kept += u'\n';
    }
    return kept;
}

// For plain ASCII only, as each char becomes one UTF-16 unit.
std::u16string Wide(const char* ascii) {
    std::u16string wide;
    for (const char* c = ascii; *c; ++c)
        wide += static_cast<char16_t>(*c);
    return wide;
}

}  // namespace

// "Level %d: 5 Gold" gives "level" and "gold": digits and signs end a word, and the "d" goes with
// its percent sign.
std::vector<std::u16string> WordsOf(std::u16string_view text) {
    std::vector<std::u16string> words;
    std::u16string word;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A placeholder or escape ("%s", "%1", "%n") is no part of a word.
        const bool escape = c == u'%' && i + 1 < text.size() &&
                            (IsLetter(text[i + 1]) || (text[i + 1] >= u'0' && text[i + 1] <= u'9'));
        if (!escape && IsLetter(c)) {
            word += Lower(c);
            continue;
        }
        if (!word.empty())
            words.push_back(std::move(word));
        // A moved-from string has no specified content, so it is emptied before the next word
        // begins.
        word.clear();
        if (escape)
            ++i;
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

void CaptionWords::AddText(std::u16string_view text) {
    for (std::u16string& word : WordsOf(text))
        words_.insert(std::move(word));
}

// Kept apart from words_ because Foreign also accepts the beginnings of these words.
void CaptionWords::AddPlayersText(std::u16string_view text) {
    for (std::u16string& word : WordsOf(text))
        players_.insert(std::move(word));
}

void CaptionWords::AddStringTables(const Language& language) {
    for (const StringTable* table : {&language.gui_strings, &language.ingame_strings,
                                     &language.formatted_strings, &language.chat_strings}) {
        for (auto it = table->strings.begin(); it != table->strings.end(); ++it)
            AddText(it->value);
    }
}

// The language is an index into kDemoLanguages and must be in its range, as it isn't checked here.
void CaptionWords::AddDataTexts(size_t language) {
    std::u16string suffix = u"_";
    suffix += Wide(gamedata::kDemoLanguages[language].short_name);
    for (const gamedata::NamedFile& file : gamedata::HelpTopicFiles())
        AddText(LanguageLines(file.bytes, suffix));
    for (const gamedata::NamedFile& file : gamedata::QuestFiles())
        AddText(LanguageLines(file.bytes, suffix));
    AddText(LanguageLines(gamedata::fixtures::LicenseFile(language), suffix));
    // The on-screen keyboard's keys: the language's layout and the English one it switches to.
    for (const gamedata::KbdCodes& keys :
         {gamedata::fixtures::EnglishKeyboard(),
          language == 0 ? gamedata::fixtures::EnglishKeyboard() : gamedata::fixtures::RussianKeyboard()}) {
        // Each code is read as a one-character text, so keys that aren't letters add nothing.
        for (uint16_t code : keys)
            AddText(std::u16string(1, static_cast<char16_t>(code)));
    }
}

// The foreign words come back lowered, in the order drawn and with repeats.
std::vector<std::u16string> CaptionWords::Foreign(std::u16string_view drawn) const {
    std::vector<std::u16string> words = WordsOf(drawn);
    const bool cut = drawn.size() >= 3 && drawn.substr(drawn.size() - 3) == u"...";
    std::vector<std::u16string> foreign;
    for (size_t i = 0; i < words.size(); ++i) {
        if (Holds(words[i]))
            continue;
        // Words that begin with the sought one sort directly from this position on, so looking at
        // a single entry is enough. From three letters up a beginning will do anywhere in the
        // caption: "ald" passes for "aldric", "al" doesn't.
        const auto player = players_.lower_bound(words[i]);
        if (player != players_.end() &&
            (*player == words[i] || (words[i].size() >= 3 && player->starts_with(words[i]))))
            continue;
        // Only the last word can have been cut by the dots, and there a beginning of any length
        // passes: with "sword" known, "Magic sw..." has no foreign "sw".
        if (cut && i + 1 == words.size()) {
            const auto next = words_.lower_bound(words[i]);
            if (next != words_.end() && next->starts_with(words[i]))
                continue;
        }
        foreign.push_back(words[i]);
    }
    return foreign;
}

}  // namespace gallery
