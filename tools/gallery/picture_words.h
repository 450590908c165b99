// PictureWords: words drawn into pictures with the built-in alphabet, found by matching its glyphs.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace lumora {
struct ImageFrame;
}

namespace gallery {

// A picture's texels as 0xAARRGGBB-like words: RGB565 in the low 16 bits and alpha in bits 16-23, as the
// direct-colour palettes keep them; alpha below 128 is transparent.
struct Texels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> words;

    uint32_t At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height ? words[static_cast<size_t>(y * width + x)] : 0;
    }
};

// The frame's texels as the blitters read them (palette indices through the frame's palette, or 4444
// pixels); empty for a frame without pixels.
Texels FrameTexels(const lumora::ImageFrame& frame);

// A run of alphabet glyphs on one baseline, one blank column apart, all in one colour.
struct PictureWord {
    std::u16string text;
    int x = 0, y = 0;  // texel of the first glyph's top-left
};

// Words of two or more glyphs, at least two of them wider than two columns (so that a few lines of a
// drawing never read as "ll"); letters and digits of the alphabet only.
std::vector<PictureWord> FindPictureWords(const Texels& texels);

// FindPictureWords per frame, kept for the frames already read while their image, rectangle and image
// contents stay the same.
class PictureWordCache {
public:
    const std::vector<PictureWord>& Words(const lumora::ImageFrame& frame);

private:
    using Key = std::tuple<const void*, std::string, int, int, int, int, int, uint32_t>;
    std::map<Key, std::vector<PictureWord>> words_;
};

}  // namespace gallery
