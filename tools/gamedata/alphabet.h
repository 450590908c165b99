// The built-in bitmap alphabet every font of the game data is made from: ASCII, the Latin-1 letters,
// the Cyrillic letters U+0401 to U+0451 and the chat smileys U+E000 to U+E013, drawn as code.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/gamedata/canvas.h"

namespace gamedata {

// Glyphs stand on a grid of rows: row 0 is the top of the capitals, kBaselineRow the lowest row on the
// baseline, rows below it hold descenders and negative rows the accents over capitals. Lower-case
// letters without ascenders start at row 2.
constexpr int kBaselineRow = 6;

constexpr uint32_t kInkColor = 0xFFFFFFFF;

struct AlphabetGlyph {
    char16_t code;
    int top_row;    // grid row of the bitmap's first row
    bool colored;   // drawn in its own colours (smileys) rather than in white ink
    Canvas bitmap;  // ink (or colours) on transparent; a glyph without ink (the space) is one blank row
};

// The plain alphabet; its wide-gap form for a font drawn bold (every glyph a second time one pixel to the
// right): there no two strokes stand a single blank column apart where the copy would close the gap; and
// its low-accent form, whose glyphs all stand within the capitals' top row and the descenders' bottom row
// (grid rows 0 to kBaselineRow + 2): capitals under an accent are shorter by the accent's rows, accents
// that would touch their letter take one row, and the smileys stand two rows lower.
enum class AlphabetForm : uint8_t { kPlain, kWideGaps, kLowAccents };

// Every glyph of the form, in ascending code order.
const std::vector<AlphabetGlyph>& AlphabetGlyphs(AlphabetForm form = AlphabetForm::kPlain);
// The glyph of the code, or null.
const AlphabetGlyph* FindAlphabetGlyph(char16_t code, AlphabetForm form = AlphabetForm::kPlain);

// Draws `text` with its baseline row at `baseline_y`, white ink in `color`, one blank column between
// glyphs; codes without a glyph are skipped. Returns the pen position after the text.
int DrawAlphabetText(Canvas& canvas, int x, int baseline_y, std::u16string_view text, uint32_t color);
// The width DrawAlphabetText covers.
int AlphabetTextWidth(std::u16string_view text);

}  // namespace gamedata
