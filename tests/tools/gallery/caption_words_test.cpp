// The words a language's texts may show, and the words found in a picture's texels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/gallery/caption_words.h"
#include "tools/gallery/picture_words.h"
#include "tools/gamedata/alphabet.h"
#include "tools/gamedata/canvas.h"

namespace gallery_test {
namespace {

using gallery::CaptionWords;
using gallery::WordsOf;

TEST(CaptionWords, SplitsTextsIntoLowerCaseWordsOfLettersAlone) {
    EXPECT_EQ(WordsOf(u"Wolves: 0/1, Aldric's bag"),
              (std::vector<std::u16string>{u"wolves", u"aldric", u"s", u"bag"}));
    EXPECT_EQ(WordsOf(u"ОХОТА на Волков"), (std::vector<std::u16string>{u"охота", u"на", u"волков"}));
    EXPECT_EQ(WordsOf(u"Ёлка Éclair"), (std::vector<std::u16string>{u"ёлка", u"éclair"}));
    EXPECT_TRUE(WordsOf(u"70 x4: 100/250").size() == 1);
}

struct ForeignCase {
    const char* name;
    std::u16string drawn;
    std::vector<std::u16string> foreign;
};

class CaptionWordsForeign : public testing::TestWithParam<ForeignCase> {};

TEST_P(CaptionWordsForeign, TellsTheWordsNoTextHolds) {
    CaptionWords words;
    words.AddText(u"Take everything%nInventory");
    words.AddPlayersText(u"Morwen");
    EXPECT_EQ(words.Foreign(GetParam().drawn), GetParam().foreign);
}

INSTANTIATE_TEST_SUITE_P(Cases, CaptionWordsForeign,
                         testing::Values(ForeignCase{"held", u"TAKE EVERYTHING", {}},
                                         ForeignCase{"numbers", u"250 / 12", {}},
                                         ForeignCase{"code_word", u"Kb", {u"kb"}},
                                         ForeignCase{"cut_with_dots", u"Invent...", {}},
                                         ForeignCase{"cut_without_dots", u"Invent", {u"invent"}},
                                         ForeignCase{"player_name", u"Morwen", {}},
                                         // A party bar shows the first letters of a name.
                                         ForeignCase{"player_name_cut", u"Morw", {}},
                                         ForeignCase{"too_little_of_a_name", u"Mo", {u"mo"}},
                                         ForeignCase{"other_language", u"Взять всё", {u"взять", u"всё"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The alphabet's words in a picture: found where they stand, in their colour, whatever else is drawn.
gallery::Texels TexelsOf(const gamedata::Canvas& canvas) {
    gallery::Texels texels;
    texels.width = canvas.width();
    texels.height = canvas.height();
    for (uint32_t argb : canvas.pixels()) {
        const uint32_t r = argb >> 19 & 31, g = argb >> 10 & 63, b = argb >> 3 & 31;
        texels.words.push_back((argb >> 24) << 16 | r << 11 | g << 5 | b);
    }
    return texels;
}

TEST(PictureWords, FindsWordsDrawnWithTheAlphabet) {
    gamedata::Canvas frame(120, 40, 0xFF203050);
    frame.DrawRect(0, 0, 120, 40, 0xFFFFFFFF);
    gamedata::DrawAlphabetText(frame, 4, 3 + gamedata::kBaselineRow, u"Party", gamedata::kInkColor);
    gamedata::DrawAlphabetText(frame, 40, 20 + gamedata::kBaselineRow, u"Вход", 0xFFFFD040);
    std::vector<std::u16string> found;
    for (const gallery::PictureWord& word : gallery::FindPictureWords(TexelsOf(frame)))
        found.push_back(word.text);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], u"Party");
    // Cyrillic letters drawn like Latin ones read as those.
    EXPECT_EQ(found[1].size(), 4u);
}

TEST(PictureWords, ReadsNoWordFromADrawing) {
    gamedata::Canvas drawing(64, 32, 0xFF102010);
    drawing.FillCircle(16, 16, 10, 0xFFFFFFFF);
    drawing.DrawLine(30, 4, 60, 28, 0xFFFFFFFF);
    for (int x = 34; x < 60; x += 3)
        drawing.DrawLine(x, 2, x, 10, 0xFFFFFFFF);
    // One letter alone is no word.
    gamedata::DrawAlphabetText(drawing, 40, 20 + gamedata::kBaselineRow, u"Q", gamedata::kInkColor);
    EXPECT_TRUE(gallery::FindPictureWords(TexelsOf(drawing)).empty());
}

}  // namespace
}  // namespace gallery_test
