// Images built in memory for the blitter tests, pieces placed by their screen corners, and a renderer
// on a system pool to draw them with.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/render/color_table.h"
#include "engine/render/image.h"
#include "engine/render/picture.h"
#include "engine/render/render2d.h"
#include "engine/system/system.h"
#include "host/testing.h"

namespace lumora::test {

inline void SetImageSize(Image& image, int w, int h) {
    int shift = 0;
    while ((1 << shift) < w)
        ++shift;
    image.width = static_cast<i16>(w);
    image.height = static_cast<i16>(h);
    image.u_mask = static_cast<u32>(w - 1) << 16;
    image.v_mask = static_cast<u32>((h - 1) * w) << 16;
    image.row_shift = shift;
}

// A w x h image (powers of two) of palette index `fill` with the given palettes.
inline RefPtr<Image> MakeIndexedImage(int w, int h, const std::vector<std::vector<u32>>& palettes, u8 fill) {
    RefPtr<Image> image = Image::Create();
    SetImageSize(*image, w, h);
    image->indices = new u8[w * h];
    std::fill(image->indices, image->indices + w * h, fill);
    image->palettes = new ColorTable[palettes.size()];
    image->palette_count = static_cast<i32>(palettes.size());
    for (size_t p = 0; p < palettes.size(); ++p) {
        image->palettes[p].Resize(static_cast<i32>(palettes[p].size()));
        std::copy(palettes[p].begin(), palettes[p].end(), image->palettes[p].colors);
    }
    return image;
}

// A w x h image (powers of two) of palette indices with the given palettes.
inline RefPtr<Image> MakeIndexedImage(int w, int h, const std::vector<std::vector<u32>>& palettes,
                                      const std::function<u8(int, int)>& index) {
    RefPtr<Image> image = MakeIndexedImage(w, h, palettes, u8{0});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image->indices[y * w + x] = index(x, y);
    return image;
}

// A w x h image (powers of two) of 4444 pixels.
inline RefPtr<Image> MakePlainImage(int w, int h, const std::function<u16(int, int)>& pixel) {
    RefPtr<Image> image = Image::Create();
    SetImageSize(*image, w, h);
    image->pixels = new u16[w * h];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image->pixels[y * w + x] = pixel(x, y);
    return image;
}

inline void SetFrame(ImageFrame& frame, const RefPtr<Image>& image, int x, int y, int w, int h,
                     u32 flags = 0) {
    frame.image = image;
    frame.x = static_cast<i16>(x);
    frame.y = static_cast<i16>(y);
    frame.w = static_cast<i16>(w);
    frame.h = static_cast<i16>(h);
    frame.flags = flags;
}

// A drawable piece with the given screen corners (top-left, top-right, bottom-right, bottom-left of the
// frame) and its bounding box.
inline Picture PieceAt(ImageFrame* frame, const int corners[8]) {
    Picture piece;
    piece.frame = frame;
    i16 x0 = INT16_MAX, y0 = INT16_MAX, x1 = INT16_MIN, y1 = INT16_MIN;
    for (int i = 0; i < 4; ++i) {
        piece.corners[i] = {static_cast<i16>(corners[2 * i]), static_cast<i16>(corners[2 * i + 1])};
        x0 = std::min(x0, piece.corners[i].x);
        y0 = std::min(y0, piece.corners[i].y);
        x1 = std::max(x1, piece.corners[i].x);
        y1 = std::max(y1, piece.corners[i].y);
    }
    piece.bounds = {x0, y0, x1, y1};
    return piece;
}

// An upright piece covering w x h screen pixels from (x, y).
inline Picture UprightPiece(ImageFrame* frame, int x, int y, int w, int h) {
    const int corners[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
    return PieceAt(frame, corners);
}

// A renderer of the desktop screen on the game's pool, in direct-colour mode unless told otherwise.
class RendererTest : public testing::Test {
protected:
    void SetUp() override {
        system_.Init("Duskmere", 0x159000);
        ASSERT_TRUE(render_.Init(5, 6, 5));
        render_.EnableDirectColor();
    }
    void TearDown() override {
        system_.Shutdown();
        host::test::ResetAll();
    }

    std::vector<u32> Buffer() const { return {render_.back_buffer, render_.back_buffer + 320 * 240}; }
    void Fill(u32 word) { std::fill(render_.back_buffer, render_.back_buffer + 320 * 240, word); }
    u32& At(int x, int y) { return render_.back_buffer[y * 320 + x]; }

    host::test::TempProgramFolder folder_;
    System system_;
    Render2D render_;
};

}  // namespace lumora::test
