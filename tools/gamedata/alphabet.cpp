// The built-in bitmap alphabet: the drawings of alphabet_art.cpp turned into glyph bitmaps.
#include "tools/gamedata/alphabet.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>

#include "tools/gamedata/alphabet_art.h"

namespace gamedata {

namespace {

constexpr int kSpaceWidth = 3;
constexpr int kSmileyTopRow = -2;

// Rows of '|'-separated text; `ink` gives each character's colour.
template <typename InkOf>
Canvas CanvasFromRows(std::string_view rows, InkOf ink) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (true) {
        size_t end = rows.find('|', start);
        lines.push_back(rows.substr(start, end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    Canvas canvas(static_cast<int>(lines.front().size()), static_cast<int>(lines.size()));
    for (size_t y = 0; y < lines.size(); ++y) {
        if (lines[y].size() != lines.front().size())
            throw std::logic_error("alphabet drawing with rows of different widths: " + std::string(rows));
        for (size_t x = 0; x < lines[y].size(); ++x)
            canvas.Set(static_cast<int>(x), static_cast<int>(y), ink(lines[y][x]));
    }
    return canvas;
}

Canvas InkCanvas(std::string_view rows) {
    return CanvasFromRows(rows, [](char c) -> uint32_t {
        if (c != '#' && c != '.')
            throw std::logic_error("alphabet drawing with a character other than '#' and '.'");
        return c == '#' ? kInkColor : 0;
    });
}

AlphabetGlyph FromArt(const GlyphArt& art) {
    return {art.code, art.top_row, false, InkCanvas(art.rows)};
}

// The accent's drawing for a base `width` pixels wide. In the low-accent form the ring over a letter of
// four columns is open at the bottom: the letter's top row closes it.
std::string AccentRows(Accent accent, int width, AlphabetForm form) {
    switch (accent) {
        case Accent::kGrave:
            return "#.|.#";
        case Accent::kAcute:
            return ".#|#.";
        case Accent::kCircumflex:
            return ".#.|#.#";
        case Accent::kTilde:
            return ".#.#|#.#.";
        case Accent::kRing:
            return form == AlphabetForm::kLowAccents && width == 4 ? ".##.|#..#" : "##|##";
        case Accent::kCedilla:
            return ".#|#.";
        case Accent::kBreve:
            return width >= 4 ? "#..#|.##." : "#.#|.#.";
        case Accent::kDiaeresis:
            if (width <= 3)
                return "#.#";
            if (width == 4)
                return "#..#";
            return ".#" + std::string(static_cast<size_t>(std::max(width - 4, 0)), '.') + "#.";
    }
    throw std::logic_error("unknown accent");
}

// The accent's one-row drawing for a base `width` pixels wide, for the low-accent form: grave and acute
// lean to the left and the right half, the circumflex and the breve are a bar in the middle, the tilde a
// bar over the whole letter, the ring a dot.
std::string OneRowAccentRows(Accent accent, int width) {
    const int w = std::max(width, 3);
    const int centre = (w - 1) / 2;
    const int odd = w % 2;
    std::string row(static_cast<size_t>(w), '.');
    auto ink = [&row](int from, int to) {
        for (int x = from; x <= to; ++x)
            row[static_cast<size_t>(x)] = '#';
    };
    switch (accent) {
        case Accent::kGrave:
            ink(centre - 1, centre);
            return row;
        case Accent::kAcute:
            ink(w - 1 - centre, w - centre);
            return row;
        case Accent::kCircumflex:
        case Accent::kBreve:
            ink(centre - odd, w - 1 - centre + odd);
            return row;
        case Accent::kTilde:
            ink(0, w - 1);
            return row;
        case Accent::kRing:
            return ".#.";
        case Accent::kDiaeresis:
        case Accent::kCedilla:
            return AccentRows(accent, width, AlphabetForm::kLowAccents);
    }
    throw std::logic_error("unknown accent");
}

// Whether ink of the letter's top row stands right under ink of the mark's bottom row, both centred.
bool Touches(const Canvas& mark, const Canvas& letter) {
    const int width = std::max(mark.width(), letter.width());
    const int mark_x = (width - mark.width()) / 2;
    const int letter_x = (width - letter.width()) / 2;
    for (int x = 0; x < mark.width(); ++x)
        if ((mark.At(x, mark.height() - 1) >> 24) && (letter.At(mark_x + x - letter_x, 0) >> 24))
            return true;
    return false;
}

// The letter without the given grid rows, still standing on the baseline.
AlphabetGlyph WithoutRows(const AlphabetGlyph& letter, std::initializer_list<int> grid_rows) {
    std::vector<int> kept;
    for (int row = 0; row < letter.bitmap.height(); ++row)
        if (std::find(grid_rows.begin(), grid_rows.end(), letter.top_row + row) == grid_rows.end())
            kept.push_back(row);
    Canvas bitmap = letter.bitmap.Rows(kept);
    const int dropped = letter.bitmap.height() - bitmap.height();
    return {letter.code, letter.top_row + dropped, letter.colored, std::move(bitmap)};
}

// The base letter with the accent above it (below it for a cedilla), both centred. An accent above keeps
// one blank row to the letter where it would otherwise touch its ink, so that ü does not read as a tall u.
// In the low-accent form nothing rises above the capitals: a capital and its accent share the capital's
// seven rows, the capital six of them under the accent's one-row drawing where that does not touch it,
// else five (without its grid rows 1 and 5, which the tall form draws twice); and where an accent's
// drawing would touch its letter, its one-row drawing stands two rows above the letter. `apart` takes that
// last form for an accent above even where it would not touch.
AlphabetGlyph Compose(char16_t code, const AlphabetGlyph& base, Accent accent, AlphabetForm form,
                      bool apart = false) {
    const bool low = form == AlphabetForm::kLowAccents && accent != Accent::kCedilla;
    const Canvas one_row = InkCanvas(OneRowAccentRows(accent, base.bitmap.width()));
    AlphabetGlyph letter = base;
    Canvas mark = InkCanvas(AccentRows(accent, base.bitmap.width(), form));
    if (low && base.top_row < 2 && !apart && !Touches(one_row, base.bitmap)) {
        letter = WithoutRows(base, {5});
        mark = one_row;
    } else if (low && base.top_row < 2) {
        letter = WithoutRows(base, {1, 5});
    }
    int mark_top = letter.top_row + letter.bitmap.height();
    if (accent != Accent::kCedilla) {
        mark_top = letter.top_row - mark.height();
        if (low && (apart || Touches(mark, letter.bitmap))) {
            mark = one_row;
            mark_top = letter.top_row - 2;
        } else if (Touches(mark, letter.bitmap)) {
            --mark_top;
        }
    }
    int width = std::max(letter.bitmap.width(), mark.width());
    int top = std::min(letter.top_row, mark_top);
    int bottom = std::max(letter.top_row + letter.bitmap.height(), mark_top + mark.height());
    Canvas canvas(width, bottom - top);
    canvas.Draw(letter.bitmap, (width - letter.bitmap.width()) / 2, letter.top_row - top);
    canvas.Draw(mark, (width - mark.width()) / 2, mark_top - top);
    return {code, top, false, std::move(canvas)};
}

// Whether one of the glyphs has the same drawing on the same rows.
bool DrawsLikeAnother(const AlphabetGlyph& glyph, const std::map<char16_t, AlphabetGlyph>& glyphs) {
    return std::any_of(glyphs.begin(), glyphs.end(), [&glyph](const auto& entry) {
        return entry.second.top_row == glyph.top_row && entry.second.bitmap == glyph.bitmap;
    });
}

std::vector<AlphabetGlyph> BuildAlphabet(AlphabetForm form) {
    std::map<char16_t, GlyphArt> own_drawings;
    if (form == AlphabetForm::kWideGaps) {
        for (const GlyphArt& art : WideGapGlyphArt())
            own_drawings.emplace(art.code, art);
    }
    std::map<char16_t, AlphabetGlyph> glyphs;
    // A drawing of the form's own stands for the glyph however it is made otherwise.
    auto add = [&](AlphabetGlyph glyph) {
        char16_t code = glyph.code;
        if (auto own = own_drawings.find(code); own != own_drawings.end())
            glyph = FromArt(own->second);
        if (!glyphs.emplace(code, std::move(glyph)).second)
            throw std::logic_error("alphabet code drawn twice: " + std::to_string(code));
    };
    add({u' ', kBaselineRow, false, Canvas(kSpaceWidth, 1)});
    for (const GlyphArt& art : DrawnGlyphArt())
        add(FromArt(art));
    for (const SameArt& same : SameGlyphArt()) {
        AlphabetGlyph glyph = glyphs.at(same.same_as);
        glyph.code = same.code;
        add(std::move(glyph));
    }
    AlphabetGlyph dotless_i = FromArt(kDotlessIArt);
    for (const AccentedArt& accented : AccentedGlyphArt()) {
        const AlphabetGlyph& base = accented.base == dotless_i.code ? dotless_i : glyphs.at(accented.base);
        AlphabetGlyph glyph = Compose(accented.code, base, accented.accent, form);
        // Lowered onto its letter, an accent may close it into another glyph (Û into 0): it then stands
        // a row apart.
        if (form == AlphabetForm::kLowAccents && DrawsLikeAnother(glyph, glyphs))
            glyph = Compose(accented.code, base, accented.accent, form, true);
        add(std::move(glyph));
    }
    // In the low-accent form the smileys stand on the capitals' top row, down to the descenders' bottom.
    const int smiley_top = form == AlphabetForm::kLowAccents ? 0 : kSmileyTopRow;
    for (const SmileyArt& smiley : SmileyGlyphArt())
        add({smiley.code, smiley_top, true, CanvasFromRows(smiley.rows, SmileyColor)});
    std::vector<AlphabetGlyph> result;
    for (auto& [code, glyph] : glyphs)
        result.push_back(std::move(glyph));
    return result;
}

}  // namespace

const std::vector<AlphabetGlyph>& AlphabetGlyphs(AlphabetForm form) {
    static const std::vector<AlphabetGlyph> plain = BuildAlphabet(AlphabetForm::kPlain);
    static const std::vector<AlphabetGlyph> wide_gaps = BuildAlphabet(AlphabetForm::kWideGaps);
    static const std::vector<AlphabetGlyph> low_accents = BuildAlphabet(AlphabetForm::kLowAccents);
    switch (form) {
        case AlphabetForm::kWideGaps:
            return wide_gaps;
        case AlphabetForm::kLowAccents:
            return low_accents;
        case AlphabetForm::kPlain:
            break;
    }
    return plain;
}

const AlphabetGlyph* FindAlphabetGlyph(char16_t code, AlphabetForm form) {
    const auto& glyphs = AlphabetGlyphs(form);
    auto it = std::lower_bound(glyphs.begin(), glyphs.end(), code,
                               [](const AlphabetGlyph& glyph, char16_t c) { return glyph.code < c; });
    return it != glyphs.end() && it->code == code ? &*it : nullptr;
}

int DrawAlphabetText(Canvas& canvas, int x, int baseline_y, std::u16string_view text, uint32_t color) {
    int pen = x;
    for (char16_t code : text) {
        const AlphabetGlyph* glyph = FindAlphabetGlyph(code);
        if (!glyph)
            continue;
        int top = baseline_y - (kBaselineRow - glyph->top_row);
        for (int row = 0; row < glyph->bitmap.height(); ++row)
            for (int col = 0; col < glyph->bitmap.width(); ++col) {
                uint32_t pixel = glyph->bitmap.At(col, row);
                if (pixel >> 24)
                    canvas.Set(pen + col, top + row, glyph->colored ? pixel : color);
            }
        pen += glyph->bitmap.width() + 1;
    }
    return pen;
}

int AlphabetTextWidth(std::u16string_view text) {
    int width = 0;
    for (char16_t code : text)
        if (const AlphabetGlyph* glyph = FindAlphabetGlyph(code))
            width += glyph->bitmap.width() + 1;
    return width > 0 ? width - 1 : 0;
}

}  // namespace gamedata
