// Makes the game's bitmap fonts from the built-in alphabet.
#include "tools/gamedata/font_builder.h"

#include <algorithm>
#include <string_view>

#include "tools/gamedata/alphabet.h"

namespace gamedata {

namespace {

constexpr std::u16string_view kDigitsFontCodes = u" 0123456789+-/:%.";

// Grid row of the tall form for a row of the alphabet's grid.
int TallRow(int row) {
    return row + (row > 1 ? 1 : 0) + (row > 5 ? 1 : 0);
}

// The glyph's bitmap in the tall form: grid rows 1 and 5 drawn twice.
Canvas Stretch(const AlphabetGlyph& glyph, int& top_row) {
    const Canvas& bitmap = glyph.bitmap;
    std::vector<int> rows;
    for (int row = 0; row < bitmap.height(); ++row) {
        rows.push_back(row);
        int grid = glyph.top_row + row;
        if (grid == 1 || grid == 5)
            rows.push_back(row);
    }
    top_row = TallRow(glyph.top_row);
    return bitmap.Rows(rows);
}

Canvas Outline(const Canvas& ink) {
    Canvas result(ink.width() + 2, ink.height() + 2);
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            if (ink.At(x, y) >> 24)
                result.FillRect(x, y, 3, 3, kOutlineColor);
    result.Draw(ink, 1, 1);
    return result;
}

}  // namespace

FntWriter BuildFont(const FontDesign& design) {
    FntWriter font(design.char_spacing, 0);
    int baseline = design.tall ? TallRow(kBaselineRow) : kBaselineRow;
    int ascent = 0, descent = 0;
    for (const AlphabetGlyph& glyph : AlphabetGlyphs(design.form)) {
        if (design.digits_only && kDigitsFontCodes.find(glyph.code) == std::u16string_view::npos)
            continue;
        int top_row = glyph.top_row;
        Canvas bitmap = glyph.bitmap;
        if (design.tall && glyph.colored)
            top_row += baseline - kBaselineRow;  // smileys keep their size and stand on the baseline
        else if (design.tall)
            bitmap = Stretch(glyph, top_row);
        InkBox ink = FindInk(bitmap);
        if (ink.empty()) {
            // No ink: a blank row on the baseline as wide as the advance.
            font.AddGlyph(glyph.code, Canvas(bitmap.width(), 1), 0, 0,
                          static_cast<uint8_t>(bitmap.width() - 1));
            continue;
        }
        Canvas frame = bitmap.Crop(ink.left, ink.top, ink.right - ink.left + 1, ink.bottom - ink.top + 1);
        int frame_top_row = top_row + ink.top;
        int left = 0, right = frame.width() - 1;
        if (design.outlined && !glyph.colored) {
            frame = Outline(frame);
            --frame_top_row;
            left = 1;
            right = frame.width() - 2;
        }
        if (frame_top_row > baseline) {
            // Below the baseline only (the underscore): the frame reaches up to the baseline row.
            Canvas reaching(frame.width(), frame.height() + frame_top_row - baseline);
            reaching.Blit(frame, 0, frame_top_row - baseline);
            frame = reaching;
            frame_top_row = baseline;
        }
        // The text position is the row below the baseline row: the rows down to the baseline are above it.
        int top = baseline - frame_top_row + 1;
        ascent = std::max(ascent, top);
        descent = std::max(descent, frame.height() - top);
        font.AddGlyph(glyph.code, frame, static_cast<uint8_t>(left), static_cast<uint8_t>(top),
                      static_cast<uint8_t>(right));
    }
    // The low-accent form leaves a blank row between lines, where the plain form keeps its accents' rows.
    const int gap = design.form == AlphabetForm::kLowAccents ? 1 : 0;
    font.set_line_spacing(static_cast<int16_t>(ascent + descent + gap));
    return font;
}

const std::vector<FontDesign>& GameFontDesigns() {
    static const std::vector<FontDesign> designs = {
        {"fonts/sorvel_5", false, false, false},
        {"fonts/sorvel_5b", false, true, false, 1, AlphabetForm::kLowAccents},
        {"fonts/sorvel_7", true, false, false},
        {"fonts/sorvel_7b", true, true, false},
        {"fonts/chat_7", true, false, false, 1, AlphabetForm::kWideGaps},
        {"fonts/digits_5b", false, true, true},
    };
    return designs;
}

std::vector<NamedFile> BuildGameFonts(ImageFormat format) {
    std::vector<NamedFile> files;
    for (const FontDesign& design : GameFontDesigns()) {
        std::vector<NamedFile> font = BuildFont(design).Files(design.name, format);
        files.insert(files.end(), std::make_move_iterator(font.begin()), std::make_move_iterator(font.end()));
    }
    return files;
}

}  // namespace gamedata
