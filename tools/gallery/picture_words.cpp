// PictureWords: the alphabet's glyphs matched texel by texel.
#include "tools/gallery/picture_words.h"

#include <algorithm>

#include "engine/render/image.h"
#include "engine/render/image_frame.h"
#include "tools/gamedata/alphabet.h"

namespace gallery {
namespace {

// Reads words out of a picture by looking for the alphabet's glyphs in it, each in a single exact
// colour. A frame is first unpacked into texel words, then every pattern is tried at every place,
// rival matches at one place are reduced to one, and the rest are chained from left to right into
// words. The patterns are built once and shared by all searches, and the cache in front keeps the
// words found for a frame until its image changes.
constexpr uint32_t kOpaqueAlpha = 128;

// The alpha is read from bits 16 to 23, above the colour. An alpha nibble of 8 widens to 136 and
// counts as opaque, while 7 gives 119 and does not.
bool Opaque(uint32_t word) {
    return ((word >> 16) & 0xFF) >= kOpaqueAlpha;
}

// A letter or digit of the alphabet as a pattern of ink and blank texels.
struct Pattern {
    char16_t code;
    int width, height;
    int baseline_row;  // bitmap row of the baseline
    std::vector<uint8_t> ink;
    int first_ink;  // index of the first ink texel
};

// Besides digits and plain letters this takes the accented Latin letters from 0xC0 to 0xFF, less
// the multiplication and division signs that stand among them, and the Cyrillic range from 0x401
// to 0x451.
bool IsWordChar(char16_t code) {
    return (code >= u'0' && code <= u'9') || (code >= u'A' && code <= u'Z') ||
           (code >= u'a' && code <= u'z') || (code >= 0xC0 && code <= 0xFF && code != 0xD7 && code != 0xF7) ||
           (code >= 0x401 && code <= 0x451);
}

// Hits point into this list, so it must stay as it is once built.
const std::vector<Pattern>& Patterns() {
    static const std::vector<Pattern> patterns = [] {
        std::vector<Pattern> list;
        for (const gamedata::AlphabetGlyph& glyph : gamedata::AlphabetGlyphs()) {
            if (glyph.colored || !IsWordChar(glyph.code) || glyph.bitmap.empty())
                continue;
            Pattern pattern{glyph.code,
                            glyph.bitmap.width(),
                            glyph.bitmap.height(),
                            gamedata::kBaselineRow - glyph.top_row,
                            {},
                            -1};
            for (int y = 0; y < pattern.height; ++y)
                for (int x = 0; x < pattern.width; ++x)
                    pattern.ink.push_back((glyph.bitmap.At(x, y) >> 24) != 0 ? 1 : 0);
            const auto first = std::find(pattern.ink.begin(), pattern.ink.end(), 1);
            // A glyph without ink has no texel to take a colour from and would match any empty
            // area.
            if (first == pattern.ink.end())
                continue;
            pattern.first_ink = static_cast<int>(first - pattern.ink.begin());
            // Letters drawn like others (Cyrillic ones like Latin ones) read as the first of them.
            const bool seen = std::any_of(list.begin(), list.end(), [&](const Pattern& other) {
                // The baseline is compared too, so equal shapes at different heights, which are
                // different characters, both stay in the list.
                return other.width == pattern.width && other.height == pattern.height &&
                       other.baseline_row == pattern.baseline_row && other.ink == pattern.ink;
            });
            if (!seen)
                list.push_back(std::move(pattern));
        }
        return list;
    }();
    return patterns;
}

// The pattern's ink all in the colour, its blank texels and the columns beside it not.
bool Matches(const Texels& texels, const Pattern& pattern, int left, int top, uint32_t colour) {
    // The side columns are tested so that a piece of a wider shape is not read as a letter. The
    // rows above and below are not, which is why a letter can match inside a taller one. At the
    // picture's edges the columns asked for are -1 and the width itself, so At has to accept
    // places outside.
    for (int y = 0; y < pattern.height; ++y) {
        if (texels.At(left - 1, top + y) == colour || texels.At(left + pattern.width, top + y) == colour)
            return false;
        for (int x = 0; x < pattern.width; ++x) {
            const bool ink = pattern.ink[static_cast<size_t>(y * pattern.width + x)] != 0;
            if ((texels.At(left + x, top + y) == colour) != ink)
                return false;
        }
    }
    return true;
}

struct GlyphHit {
    const Pattern* pattern;
    int left, top;
    uint32_t colour;
};

}  // namespace

// Gives empty texels for a frame without an image, without a size, or whose image has neither
// pixels nor indices with a usable palette. No pattern fits into those, so the search finds
// nothing.
Texels FrameTexels(const lumora::ImageFrame& frame) {
    Texels texels;
    const lumora::Image* image = frame.image.Get();
    if (!image || frame.w <= 0 || frame.h <= 0 || image->width <= 0 || image->height <= 0)
        return texels;
    const lumora::ColorTable* palette = image->GetPalette(frame.palette_index);
    if (!image->pixels && (!image->indices || !palette || !palette->colors))
        return texels;
    texels.width = frame.w;
    texels.height = frame.h;
    // Zero words have no alpha, so parts of the frame that reach outside the image stay
    // transparent and cannot start a match.
    texels.words.assign(static_cast<size_t>(frame.w) * static_cast<size_t>(frame.h), 0);
    for (int y = 0; y < frame.h; ++y) {
        const int sy = frame.y + y;
        if (sy < 0 || sy >= image->height)
            continue;
        for (int x = 0; x < frame.w; ++x) {
            const int sx = frame.x + x;
            if (sx < 0 || sx >= image->width)
                continue;
            const size_t at =
                static_cast<size_t>(sy) * static_cast<size_t>(image->width) + static_cast<size_t>(sx);
            uint32_t word = 0;
            if (image->indices && palette) {
                // The palette's words are taken unchanged, so they must carry their alpha in the
                // same bits that Opaque reads.
                word = palette->colors[image->indices[at]];
            } else if (image->pixels) {
                // 4444: the alpha nibble widened into the alpha byte, the colour nibbles kept as they are.
                const uint32_t p = image->pixels[at];
                // Multiplying by 17 spreads a nibble over the whole byte: 0xF123 has alpha 15,
                // which becomes 255, and the word is 0xFF0123.
                word = ((p >> 12) * 17) << 16 | (p & 0x0FFF);
            }
            texels.words[static_cast<size_t>(y * frame.w + x)] = word;
        }
    }
    return texels;
}

std::vector<PictureWord> FindPictureWords(const Texels& texels) {
    std::vector<GlyphHit> hits;
    for (const Pattern& pattern : Patterns()) {
        // Column and row of the first ink texel: index 7 in a pattern 5 wide is column 2, row 1.
        const int fx = pattern.first_ink % pattern.width;
        const int fy = pattern.first_ink / pattern.width;
        for (int top = -fy; top + pattern.height <= texels.height; ++top) {
            for (int left = -fx; left + pattern.width <= texels.width; ++left) {
                if (left < 0 || top < 0)
                    continue;
                // The texel under the first ink supplies the colour to test, so text of any colour
                // is found without a list of colours, and most places are dismissed cheaply.
                const uint32_t colour = texels.At(left + fx, top + fy);
                if (Opaque(colour) && Matches(texels, pattern, left, top, colour))
                    hits.push_back({&pattern, left, top, colour});
            }
        }
    }
    // Where letters match at one place, one holding the other (a "u" is the top of a "y"), the one with
    // the more ink is the letter drawn there.
    const auto ink = [](const GlyphHit& hit) {
        return std::count(hit.pattern->ink.begin(), hit.pattern->ink.end(), 1);
    };
    std::vector<GlyphHit> kept;
    for (const GlyphHit& hit : hits) {
        auto same = std::find_if(kept.begin(), kept.end(), [&](const GlyphHit& other) {
            return other.left == hit.left && other.colour == hit.colour &&
                   other.top + other.pattern->baseline_row == hit.top + hit.pattern->baseline_row;
        });
        // Rivals share the left edge, the baseline and the colour. With equal ink the earlier hit
        // stays, so the alphabet's order decides.
        if (same == kept.end())
            kept.push_back(hit);
        else if (ink(hit) > ink(*same))
            *same = hit;
    }
    hits = std::move(kept);
    // Chains on one baseline in one colour, each glyph one blank column after the one before.
    std::sort(hits.begin(), hits.end(), [](const GlyphHit& a, const GlyphHit& b) {
        // With this order a glyph's successor always stands later in the list, which lets the
        // chain search below look forward only.
        const int base_a = a.top + a.pattern->baseline_row, base_b = b.top + b.pattern->baseline_row;
        return base_a != base_b ? base_a < base_b : a.left < b.left;
    });
    std::vector<PictureWord> words;
    std::vector<bool> used(hits.size(), false);
    for (size_t first = 0; first < hits.size(); ++first) {
        if (used[first])
            continue;
        std::vector<size_t> chain = {first};
        bool grew = true;
        while (grew) {
            grew = false;
            const GlyphHit& last = hits[chain.back()];
            for (size_t next = chain.back() + 1; next < hits.size(); ++next) {
                const GlyphHit& hit = hits[next];
                // The next glyph must leave exactly one column free: after a letter at 10 that is
                // 5 wide it has to start at 16. A wider gap, such as a space, ends the word.
                if (!used[next] && hit.colour == last.colour &&
                    hit.top + hit.pattern->baseline_row == last.top + last.pattern->baseline_row &&
                    hit.left == last.left + last.pattern->width + 1) {
                    chain.push_back(next);
                    grew = true;
                    break;
                }
            }
        }
        const auto wide =
            std::count_if(chain.begin(), chain.end(), [&](size_t i) { return hits[i].pattern->width > 2; });
        // Thin strokes match by chance in borders and lines, so a chain needs at least two glyphs
        // wider than 2 columns: widths 1, 1 and 5 are refused. Glyphs are marked as used only once
        // their chain is accepted.
        if (chain.size() < 2 || wide < 2)
            continue;
        PictureWord word;
        // The word's place is the top left of its first glyph's bitmap, not the baseline.
        word.x = hits[first].left;
        word.y = hits[first].top;
        for (size_t i : chain) {
            used[i] = true;
            word.text += hits[i].pattern->code;
        }
        words.push_back(word);
    }
    return words;
}

// The key holds everything the result depends on: the image, the part of it, the palette and the
// image's change count, so an altered image is searched afresh. The name tells apart images that
// occupy the same address at different times. A frame without an image has a key as well, and its
// entry is an empty list.
const std::vector<PictureWord>& PictureWordCache::Words(const lumora::ImageFrame& frame) {
    const lumora::Image* image = frame.image.Get();
    const Key key{image,
                  image ? std::string(image->name.c_str()) : std::string(),
                  frame.x,
                  frame.y,
                  frame.w,
                  frame.h,
                  frame.palette_index,
                  image ? image->changes : 0};
    auto found = words_.find(key);
    if (found == words_.end())
        found = words_.emplace(key, FindPictureWords(FrameTexels(frame))).first;
    return found->second;
}

}  // namespace gallery
