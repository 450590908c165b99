// The keyboard check on keys made by hand: a caption that its bold draw makes a filled box or whose bowl it
// fills, keys of different characters drawn alike, a key without its glyph, and what is no finding.
#include "tools/gallery/keyboard_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gallery_test {
namespace {

// A mask from rows of '#' (covered) and '.', '|' between rows.
gallery::CoverMask KeyMask(const std::string& rows) {
    gallery::CoverMask mask;
    int w = 0, h = 1;
    for (char c : rows) {
        if (c == '|') {
            ++h;
            continue;
        }
        mask.covered.push_back(c == '#' ? 1 : 0);
        if (h == 1)
            ++w;
    }
    mask.area = lumora::Rect{2, 3, static_cast<lumora::i16>(2 + w), static_cast<lumora::i16>(3 + h)};
    return mask;
}

// A key whose glyph is `plain` and whose caption is `bold`, its pixels told apart by `look`.
gallery::DrawnKey Key(char16_t code, const std::string& plain, const std::string& bold, uint32_t look) {
    gallery::DrawnKey key;
    key.code = code;
    key.plain = KeyMask(plain);
    key.bold = KeyMask(bold);
    key.pixels = {look, look + 1};
    key.one_glyph = true;
    return key;
}

struct KeysCase {
    const char* name;
    std::vector<gallery::DrawnKey> keys;
    std::vector<std::string> findings;
};

class KeyboardKeys : public testing::TestWithParam<KeysCase> {};

TEST_P(KeyboardKeys, FindWhatCannotBeRead) {
    EXPECT_EQ(gallery::CheckKeys(GetParam().keys), GetParam().findings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyboardKeys,
    testing::Values(
        KeysCase{"readable", {Key(u'n', "###.|#..#|#..#", "####.|##.##|##.##", 1)}, {}},
        KeysCase{"filled_box",
                 {Key(u'\u0448', ".....|.#.#.|.#.#.|.....", "......|.####.|.####.|......", 1)},
                 {"the caption \"\u0448\" is drawn as a filled box: bold it keeps 0 of the 2 blank pixels of "
                  "its letter's box"}},
        KeysCase{"filled_bowl",
                 {Key(u'o', ".#..|###.|#.#.|###.|.#..", ".##.|####|####|####|.##.", 1)},
                 {"the caption \"o\" fills 1 of its letter's bowls when drawn bold"}},
        KeysCase{
            "alike",
            {Key(u'm', "#..#", "##.##", 1), Key(u'=', "#..#", "##.##", 5), Key(u'w', "#..#", "##.##", 1)},
            {"the keys \"m\" and \"w\" are drawn alike"}},
        KeysCase{"same_character_twice", {Key(u'=', "#..#", "##.##", 1), Key(u'=', "#..#", "##.##", 1)}, {}},
        KeysCase{"no_glyph",
                 {[] {
                     gallery::DrawnKey key;
                     key.code = u'q';
                     return key;
                 }()},
                 {"the key of \"q\" does not draw its caption as one glyph twice"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gallery_test
