// Drawings of the built-in alphabet as rows of text ('#' ink, '.' blank, '|' between rows).
#pragma once

#include <cstdint>
#include <span>

namespace gamedata {

struct GlyphArt {
    char16_t code;
    int8_t top_row;  // grid row of the first drawn row
    const char* rows;
};

enum class Accent : uint8_t { kGrave, kAcute, kCircumflex, kTilde, kDiaeresis, kRing, kCedilla, kBreve };

// A letter drawn as another glyph with an accent over it (or a cedilla under it).
struct AccentedArt {
    char16_t code;
    char16_t base;
    Accent accent;
};

// A letter drawn exactly as another one (Cyrillic letters that look like Latin ones).
struct SameArt {
    char16_t code;
    char16_t same_as;
};

// A smiley: 9 x 9 rows over the grid rows -2 to 6, letters naming colours ('.' transparent).
struct SmileyArt {
    char16_t code;
    const char* rows;
};

// The dotless i that accents go over.
extern const GlyphArt kDotlessIArt;

std::span<const GlyphArt> DrawnGlyphArt();
// Drawings that replace glyphs (drawn or accented) in the wide-gap form of the alphabet: wherever strokes
// stood one blank column apart, they stand two apart (m, w, Ш, Ж, Ю ...), so that a copy of the glyph one
// pixel to the right, as a bold draw lays it, leaves a gap between them.
std::span<const GlyphArt> WideGapGlyphArt();
std::span<const AccentedArt> AccentedGlyphArt();
std::span<const SameArt> SameGlyphArt();
std::span<const SmileyArt> SmileyGlyphArt();
// The colour of a smiley's colour letter.
uint32_t SmileyColor(char letter);

}  // namespace gamedata
