// Whole screens of pictures drawn through Render2D, compared with stored images (binary PPM, bzip2
// compressed) under tests/engine/render/golden/. To regenerate them on purpose after a deliberate change
// of the drawing, run the test with DM_UPDATE_GOLDEN=1 in the environment and review the new files
// (bzcat golden/<name>.ppm.bz2 > /tmp/<name>.ppm). A mismatch leaves the picture drawn in the test's
// temporary directory for comparison.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/color_remap.h"
#include "engine/render/image_frame.h"
#include "sprite_fixture.h"
#include "tests/engine/render/golden_image.h"
#include "tools/gamedata/canvas.h"
#include "tools/gamedata/colors.h"
#include "tools/gamedata/procedural_pictures.h"

namespace lumora::test {
namespace {

using gamedata::Canvas;
using gamedata::Rgb;

// The pictures every scene cuts its frames from, on one 128 x 128 canvas with transparent gutters, so
// that filtered edges blend with nothing but transparency.
struct Atlas {
    Canvas canvas{128, 128};
    struct Area {
        int x, y, w, h;
    };
    Area panel{0, 0, 48, 32}, red_icon{52, 0, 32, 32}, green_icon{88, 0, 32, 32}, glow{0, 36, 32, 32},
        checker{36, 36, 16, 16}, arrow{56, 36, 16, 16}, ramp{0, 72, 64, 16};

    Atlas() {
        canvas.Blit(gamedata::MakePanel(48, 32, Rgb(60, 90, 160), Rgb(20, 20, 40)), panel.x, panel.y);
        canvas.Blit(gamedata::MakeIcon(32, Rgb(200, 40, 40), u"A"), red_icon.x, red_icon.y);
        canvas.Blit(gamedata::MakeIcon(32, Rgb(40, 170, 60), u"\u0411"), green_icon.x, green_icon.y);
        for (int r = 15; r > 0; --r)
            canvas.FillCircle(glow.x + 16, glow.y + 16, r,
                              gamedata::Argb(static_cast<uint8_t>(255 - r * 16), 255, 220, 40));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                canvas.Set(checker.x + x, checker.y + y,
                           ((x / 4 + y / 4) % 2) ? Rgb(255, 255, 255) : Rgb(0, 0, 0));
        canvas.FillRect(arrow.x + 2, arrow.y + 2, 3, 12, Rgb(220, 30, 30));
        canvas.FillRect(arrow.x + 2, arrow.y + 2, 11, 3, Rgb(30, 30, 220));
        canvas.FillRect(arrow.x + 2, arrow.y + 7, 8, 2, Rgb(30, 200, 30));
        for (int x = 0; x < 64; ++x)
            canvas.FillRect(ramp.x + x, ramp.y, 1, 16,
                            Rgb(static_cast<uint8_t>(x * 4), 128, static_cast<uint8_t>(255 - x * 4)));
    }
};

// The atlas as palette indices with one palette of ascending colours, and a second palette with red and
// blue exchanged.
RefPtr<Image> IndexedAtlas(const Atlas& atlas, std::vector<u32>& colours) {
    std::vector<u32> converted;
    for (u32 argb : atlas.canvas.pixels())
        converted.push_back(gamedata::ToPaletteColor(argb));
    colours = converted;
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    EXPECT_LE(colours.size(), 256u);
    std::vector<u32> swapped;
    for (u32 c : colours)
        swapped.push_back((c & 0xFF07E0u) | (c & 0x1F) << 11 | (c >> 11 & 0x1F));
    return MakeIndexedImage(128, 128, {colours, swapped}, [&](int x, int y) {
        const u32 c = converted[y * 128 + x];
        return static_cast<u8>(std::lower_bound(colours.begin(), colours.end(), c) - colours.begin());
    });
}

RefPtr<Image> PlainAtlas(const Atlas& atlas) {
    return MakePlainImage(128, 128, [&](int x, int y) {
        const u32 argb = atlas.canvas.At(x, y);
        if (gamedata::AlphaOf(argb) == 0)
            return u16{0x0F0F};
        return static_cast<u16>((gamedata::AlphaOf(argb) >> 4) << 12 | (gamedata::RedOf(argb) >> 4) << 8 |
                                (gamedata::GreenOf(argb) >> 4) << 4 | gamedata::BlueOf(argb) >> 4);
    });
}

// Pieces placed on the screen by their corners (upright rectangles, the three turns, free angles), and
// the comparison of the screen with its stored picture.
class SceneTestBase : public RendererTest {
protected:
    ImageFrame* Frame(const RefPtr<Image>& image, const Atlas::Area& area, u32 flags,
                      int palette_index = -1) {
        frames_.push_back(std::make_unique<ImageFrame>());
        SetFrame(*frames_.back(), image, area.x, area.y, area.w, area.h, flags);
        frames_.back()->palette_index = static_cast<i16>(palette_index);
        return frames_.back().get();
    }

    // A piece turning about its frame's centre, covering w x h screen pixels from (x, y) while upright.
    static Picture Piece(ImageFrame* frame, int x, int y, int w = 0, int h = 0, double degrees = 0) {
        Picture piece;
        piece.frame = frame;
        w = w ? w : frame->w;
        h = h ? h : frame->h;
        piece.offset_x = static_cast<i16>(frame->w / 2);
        piece.offset_y = static_cast<i16>(frame->h / 2);
        piece.scale_x = static_cast<Fixed>(w * kFixedOne / frame->w);
        piece.scale_y = static_cast<Fixed>(h * kFixedOne / frame->h);
        piece.x = static_cast<i16>(x + w / 2);
        piece.y = static_cast<i16>(y + h / 2);
        piece.angle = static_cast<Fixed>(std::lround(degrees * kFixedOne));
        return piece;
    }
    static Picture Upright(ImageFrame* frame, int x, int y, int w = 0, int h = 0) {
        return Piece(frame, x, y, w, h);
    }
    // Turned clockwise by a multiple of 90 degrees, in the square of the frame's larger side at (x, y).
    static Picture Turned(ImageFrame* frame, int x, int y, int quarter) {
        return Piece(frame, x, y, 0, 0, 90.0 * quarter);
    }
    static Picture Rotated(ImageFrame* frame, int cx, int cy, double degrees, double scale = 1) {
        const int w = static_cast<int>(frame->w * scale), h = static_cast<int>(frame->h * scale);
        return Piece(frame, cx - w / 2, cy - h / 2, w, h, degrees);
    }

    // Draws a chain of pieces through params (a plain position by default).
    void Draw(Picture piece, const ColorRemap* remap = nullptr, const Picture& params = Picture()) {
        piece.UpdateCorners();
        render_.DrawPicture(params, &piece, depth_++, remap);
    }
    void DrawChain(Picture* chain, const Picture& params) {
        for (Picture* piece = chain; piece; piece = piece->next)
            piece->UpdateCorners();
        render_.DrawPicture(params, chain, depth_++, nullptr);
    }

    void CompareWithGolden(const std::string& name) {
        ExpectMatchesGolden(name, BackBufferPpm(render_, 0, 0, 320, 240));
    }

    Atlas atlas_;
    std::vector<std::unique_ptr<ImageFrame>> frames_;
    int depth_ = 0;
};

// The scenes' frames of the atlas; `blended` is the flag set of per-pixel alpha in the mode drawn.
struct SceneFrames {
    ImageFrame *panel, *red, *green, *glow, *checker, *arrow, *ramp;
};

class SceneTest : public SceneTestBase {
protected:
    SceneFrames FramesOf(const RefPtr<Image>& image, u32 blended) {
        return {Frame(image, atlas_.panel, 0),
                Frame(image, atlas_.red_icon, 0x80000000),
                Frame(image, atlas_.green_icon, 0x80000000),
                Frame(image, atlas_.glow, blended),
                Frame(image, atlas_.checker, 0),
                Frame(image, atlas_.arrow, 0x80000000),
                Frame(image, atlas_.ramp, 0)};
    }

    // What both modes draw: panels, glows and a ramp behind icons upright, mirrored, rotated, sheared,
    // faded, darkened, masked and cut by the screen's edges.
    void DrawCommon(const SceneFrames& f) {
        render_.SetColor(0x334);
        render_.Clear();
        Draw(Upright(f.panel, 4, 4));
        Draw(Upright(f.panel, 56, 4, 120, 80));
        Draw(Upright(f.glow, 10, 8));
        Draw(Upright(f.glow, 200, 140, 96, 96));
        Draw(Upright(f.ramp, 56, 90, 120, 8));
        Picture mirrored = Upright(f.red, 40, 102);
        mirrored.scale_x = -kFixedOne;
        Draw(Upright(f.red, 4, 102));
        Draw(mirrored);
        Draw(Rotated(f.red, 160, 160, 30));
        Draw(Rotated(f.arrow, 186, 110, -70, 2.5));
        const int sheared[8] = {120, 188, 152, 188, 168, 220, 136, 220};  // no picture shears: placed by hand
        Picture shear = PieceAt(f.green, sheared);
        render_.AddPictureItem(&shear, depth_++, nullptr);
        Picture faded = Upright(f.green, 180, 4);
        faded.alpha = 128;
        Draw(faded);
        Picture dark = Upright(f.red, 252, 4);
        dark.darkness = 8;
        Draw(dark);
        Picture masked = Upright(f.red, 288, 4);
        masked.color_mask = 0xF0F0;
        Draw(masked);
        Draw(Upright(f.red, -12, 214));
        Draw(Upright(f.green, 300, 222));
        Draw(Rotated(f.green, 310, 120, 45));
    }
};

TEST_F(SceneTest, DirectColourScene) {
    std::vector<u32> colours;
    RefPtr<Image> image = IndexedAtlas(atlas_, colours);
    const SceneFrames f = FramesOf(image, 0xC0000000);
    ImageFrame* swapped = Frame(image, atlas_.red_icon, 0x80000000, 1);

    // The red icon's two reds become blue.
    ColorRemap to_blue;
    std::vector<u32> reds;
    for (u32 c : colours)
        if (c == gamedata::ToPaletteColor(Rgb(200, 40, 40)) ||
            c == gamedata::ToPaletteColor(gamedata::ShadeColor(Rgb(200, 40, 40), -96)))
            reds.push_back(c);
    to_blue.Resize(static_cast<i32>(reds.size()));
    to_blue.count = static_cast<i32>(reds.size());
    for (size_t i = 0; i < reds.size(); ++i)
        to_blue.from[i] = reds[i], to_blue.to[i] = 0xFF0000u | (reds[i] >> 11 & 0x1F);
    ColorTable ink;
    ink.Resize(1);
    ink.colors[0] = gamedata::ToPaletteColor(0xFFFFFFFF);

    DrawCommon(f);
    Picture flipped = Upright(f.red, 76, 102);
    flipped.scale_y = -kFixedOne;
    Picture both = Upright(f.arrow, 112, 102, 32, 32);
    both.scale_x = -both.scale_x, both.scale_y = -both.scale_y;
    Draw(flipped);
    Draw(both);
    Draw(Turned(f.arrow, 20, 140, 1));
    Draw(Turned(f.arrow, 44, 140, 2));
    Draw(Turned(f.arrow, 68, 140, 3));
    Draw(Turned(f.red, 96, 140, 1));
    ColorShift tint;
    tint.Set(-128, 60, 0);
    render_.SetColorShift(tint);
    Draw(Upright(f.green, 216, 4));
    render_.SetColorShift(ColorShift());
    ColorShift warm;
    warm.Set(90, 30, -60);
    render_.SetPaletteShift(&ink, warm);
    Draw(Upright(f.green, 180, 40));
    render_.SetPaletteShift(nullptr, ColorShift());
    Draw(Upright(f.red, 216, 40), &to_blue);
    Draw(Upright(swapped, 252, 40));
    Draw(Upright(f.green, 292, 44, 16, 16));
    Draw(Upright(f.checker, 4, 168, 72, 72));
    Draw(Upright(f.checker, 80, 168));
    render_.Flush();

    render_.SetViewport(230, 100, 60, 30);
    Draw(Upright(f.panel, 210, 80, 100, 100));
    render_.Flush();
    render_.SetViewport(0, 0, 320, 240);
    CompareWithGolden("sprites_direct");
}

TEST_F(SceneTest, PlainScene) {
    render_.direct_color = 0;
    const SceneFrames f = FramesOf(PlainAtlas(atlas_), 0x40000000);
    DrawCommon(f);
    Draw(Turned(f.arrow, 100, 110, 1));  // skipped in plain mode
    render_.Flush();
    CompareWithGolden("sprites_plain");
}

// Whole pictures: a chain of four pieces drawn through params as it is, turned by each quarter, mirrored
// on either axis, at free angles, scaled, faded, darkened and masked.
TEST_F(SceneTest, PictureChains) {
    std::vector<u32> colours;
    const SceneFrames f = FramesOf(IndexedAtlas(atlas_, colours), 0xC0000000);
    Picture badge[4] = {Upright(f.panel, 0, 0), Upright(f.red, 2, 2, 24, 24), Upright(f.arrow, 30, 8),
                        Upright(f.glow, 24, -8, 24, 24)};
    for (int i = 0; i < 4; ++i) {
        badge[i].depth = i;  // drawn in chain order
        badge[i].next = i < 3 ? &badge[i + 1] : nullptr;
    }
    render_.SetColor(0x223);
    render_.Clear();
    struct Placing {
        int x, y;
        double degrees, scale_x, scale_y;
        u8 alpha, darkness;
        u32 mask;
    };
    const Placing placings[] = {
        {10, 14, 0, 1, 1, 255, 0, 0xFFFF},        {120, 10, 90, 1, 1, 255, 0, 0xFFFF},
        {200, 56, 180, 1, 1, 255, 0, 0xFFFF},     {230, 60, 270, 1, 1, 255, 0, 0xFFFF},
        {60, 100, 0, -1, 1, 255, 0, 0xFFFF},      {70, 110, 0, 1, -1, 255, 0, 0xFFFF},
        {150, 110, 30, 1, 1, 255, 0, 0xFFFF},     {240, 130, -45, 1.5, 1.5, 255, 0, 0xFFFF},
        {10, 170, 0, 1.75, 1.25, 255, 0, 0xFFFF}, {110, 180, 0, 0.5, 0.5, 255, 0, 0xFFFF},
        {150, 170, 0, 1, 1, 128, 0, 0xFFFF},      {150, 205, 0, 1, 1, 255, 8, 0xFFFF},
        {210, 190, 0, 1, 1, 255, 0, 0xF0FF},      {280, 200, 12.5, -1, 1, 255, 0, 0xFFFF},
    };
    for (const Placing& at : placings) {
        Picture params;
        params.x = static_cast<i16>(at.x);
        params.y = static_cast<i16>(at.y);
        params.angle = static_cast<Fixed>(std::lround(at.degrees * kFixedOne));
        params.scale_x = static_cast<Fixed>(std::lround(at.scale_x * kFixedOne));
        params.scale_y = static_cast<Fixed>(std::lround(at.scale_y * kFixedOne));
        params.alpha = at.alpha;
        params.darkness = at.darkness;
        params.color_mask = at.mask;
        DrawChain(badge, params);
    }
    render_.Flush();
    CompareWithGolden("pictures_direct");
}

}  // namespace
}  // namespace lumora::test
