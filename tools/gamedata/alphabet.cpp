// The built-in bitmap alphabet: the drawings of alphabet_art.cpp turned into glyph bitmaps.
#include "tools/gamedata/alphabet.h"

#include <algorithm>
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

// The accent's drawing for a base `width` pixels wide.
std::string AccentRows(Accent accent, int width) {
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
            return "##|##";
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

// Whether ink of the lower drawing's top row stands right under ink of the upper one's bottom row, with
// the two placed at these columns.
bool Touches(const Canvas& upper, int upper_x, const Canvas& lower, int lower_x) {
    for (int x = 0; x < upper.width(); ++x)
        if ((upper.At(x, upper.height() - 1) >> 24) && (lower.At(upper_x + x - lower_x, 0) >> 24))
            return true;
    return false;
}

// The base letter with the accent above it (below it for a cedilla), both centred. An accent above keeps
// one blank row to the letter where it would otherwise touch its ink, so that ü does not read as a tall u.
AlphabetGlyph Compose(char16_t code, const AlphabetGlyph& base, Accent accent) {
    Canvas mark = InkCanvas(AccentRows(accent, base.bitmap.width()));
    int width = std::max(base.bitmap.width(), mark.width());
    int base_x = (width - base.bitmap.width()) / 2;
    int mark_x = (width - mark.width()) / 2;
    int mark_top = base.top_row + base.bitmap.height();
    if (accent != Accent::kCedilla) {
        mark_top = base.top_row - mark.height();
        if (Touches(mark, mark_x, base.bitmap, base_x))
            --mark_top;
    }
    int top = std::min(base.top_row, mark_top);
    int bottom = std::max(base.top_row + base.bitmap.height(), mark_top + mark.height());
    Canvas canvas(width, bottom - top);
    canvas.Draw(base.bitmap, base_x, base.top_row - top);
    canvas.Draw(mark, mark_x, mark_top - top);
    return {code, top, false, std::move(canvas)};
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
        add(Compose(accented.code, base, accented.accent));
    }
    for (const SmileyArt& smiley : SmileyGlyphArt())
        add({smiley.code, kSmileyTopRow, true, CanvasFromRows(smiley.rows, SmileyColor)});
    std::vector<AlphabetGlyph> result;
    for (auto& [code, glyph] : glyphs)
        result.push_back(std::move(glyph));
    return result;
}

}  // namespace

const std::vector<AlphabetGlyph>& AlphabetGlyphs(AlphabetForm form) {
    static const std::vector<AlphabetGlyph> plain = BuildAlphabet(AlphabetForm::kPlain);
    static const std::vector<AlphabetGlyph> wide_gaps = BuildAlphabet(AlphabetForm::kWideGaps);
    return form == AlphabetForm::kWideGaps ? wide_gaps : plain;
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
