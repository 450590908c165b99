// Makes the game's bitmap fonts from the built-in alphabet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/gamedata/alphabet.h"
#include "tools/gamedata/fnt_writer.h"
#include "tools/gamedata/image_file.h"
#include "tools/gamedata/named_file.h"

namespace gamedata {

// The outline of the outlined ("b") fonts: black at alpha 0xF0, which as a palette colour is 0x00F00000,
// the colour the game keeps out of those fonts' tint.
constexpr uint32_t kOutlineColor = 0xF0000000;

struct FontDesign {
    std::string name;          // pack name without extension, such as "fonts/sorvel_5"
    bool tall = false;         // grid rows 1 and 5 drawn twice: capitals 9 rows high instead of 7
    bool outlined = false;     // a one-pixel outline of kOutlineColor around the ink (not the smileys)
    bool digits_only = false;  // only the space, the digits and "+-/:%."
    int16_t char_spacing = 1;
    // The alphabet's form: wide gaps where the on-screen keyboard draws the font bold, low accents where a
    // line must hold in the twelve rows of a name label
    AlphabetForm form = AlphabetForm::kPlain;
};

// The font's glyphs with their metrics: every frame is cut to its ink (the outline included) but keeps
// the baseline row, `left` and `right` span the letter's own ink, `top` is the frame rows above the text
// position, which is the row just below the baseline row: a text drawn at y stands on row y - 1, and a
// line of the font's line height (the tallest `top` + 1) drawn at its top + line height holds every
// letter down to the baseline. The line spacing is the tallest ascent plus the deepest descent.
FntWriter BuildFont(const FontDesign& design);

// The six fonts the game loads at start-up, in its order.
const std::vector<FontDesign>& GameFontDesigns();

// "<name>.fnt" and the glyph images of every game font.
std::vector<NamedFile> BuildGameFonts(ImageFormat format = ImageFormat::kImgp);

}  // namespace gamedata
