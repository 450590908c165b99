// CaptionWords: the words a language's texts may show: those of its string tables and data texts, and the
// players' own texts (names, chat lines) that a window shows as they are.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class Language;

namespace gallery {

// The words of a text: its longest runs of letters (ASCII, Latin-1 and Cyrillic), lower-cased; a
// placeholder or escape ("%s", "%1", "%n") parts words.
std::vector<std::u16string> WordsOf(std::u16string_view text);

class CaptionWords {
public:
    // Every word of the text.
    void AddText(std::u16string_view text);
    // Every word of a text the players wrote (a name, a chat line), which a window may show cut short.
    void AddPlayersText(std::u16string_view text);
    // The four string tables the language has loaded now.
    void AddStringTables(const Language& language);
    // The demo data's help pages, quest texts and terms of use in the language of that index.
    void AddDataTexts(size_t language);

    // Whether a string table or data text holds the word.
    bool Holds(const std::u16string& word) const { return words_.contains(word); }
    // The words of a drawn text that no added text holds. A text cut with "..." may end in the start of a
    // held word; a players' word may show its start alone.
    std::vector<std::u16string> Foreign(std::u16string_view drawn) const;

private:
    std::set<std::u16string> words_;
    std::set<std::u16string> players_;
};

}  // namespace gallery
