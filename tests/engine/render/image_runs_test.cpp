// Unscaled rows drawn run by run from an image's converted rows: every write mode and palette effect against
// the per-pixel reference with runs cut by clipping and mirroring, each piece drawn first through the spans
// (rows are built at the second asking) and then from the rows; converted rows given up when the image
// changes, kept for every palette and set of effects a frame draws, and given up for others at the cap.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <optional>
#include <random>
#include <vector>

#include "engine/render/color_remap.h"
#include "engine/render/image_frame.h"
#include "engine/render/image_runs.h"
#include "sprite_fixture.h"
#include "sprite_reference.h"

namespace lumora::test {
namespace {

constexpr u32 kKeyed = 0x80000000u;
constexpr u32 kBlended = 0xC0000000u;

// 256 colours: 0 transparent, 1-99 alpha 0xFF, 100-149 alpha 0xF0-0xFE (opaque runs whose own alpha
// byte differs from that of blended writes), 150-255 alpha 1-0xEF. Opaque: 1-255 all opaque RGB565 words,
// among them every value from 0 to 254, so that the converted rows' key for transparency is the last free
// one.
std::vector<u32> RunPalette(std::mt19937& rng, bool opaque) {
    std::vector<u32> palette(256, 0);
    for (u32 i = 1; i < 256; ++i) {
        const u32 alpha = opaque || i < 100 ? 0xFF : (i < 150 ? 0xF0 + i % 15 : 1 + (i * 7) % 0xEF);
        palette[i] = alpha << 16 | (opaque ? i - 1 : rng() & 0xFFFF);
    }
    return palette;
}

// Rows of runs of one kind each, 1 to 12 texels long; with a short palette some indices lie past it.
RefPtr<Image> RunImage(std::mt19937& rng, bool short_palette, bool opaque = false) {
    std::vector<u32> palette = RunPalette(rng, opaque);
    if (short_palette)
        palette.resize(180);
    std::vector<u8> indices(32 * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 32;) {
            const int kind = static_cast<int>(rng() % 3);
            for (int n = 1 + static_cast<int>(rng() % 12); n > 0 && x < 32; --n, ++x) {
                const u32 index = kind == 0 ? 0 : (kind == 1 ? 1 + rng() % 149 : 150 + rng() % 106);
                indices[y * 32 + x] = static_cast<u8>(index);
            }
        }
    return MakeIndexedImage(32, 8, {palette}, [&](int x, int y) { return indices[y * 32 + x]; });
}

// Palette effects a case draws with besides the texels' tint.
enum class Effect {
    kNone,
    kMask,         // a colour mask
    kDark,         // darkness
    kPaletteTint,  // a palette tint
    kExempt,       // a palette tint that leaves some colours alone
    kEverything,   // all of the above with a remap
};

struct RunCase {
    const char* name;
    bool turned;  // by 180 degrees
    bool mirror_x, mirror_y;
    bool tinted;
    u32 frame_flags;
    int alpha;
    int clip_x0, clip_x1;  // viewport columns
    int frame_x, frame_w;
    bool short_palette;
    bool opaque = false;  // every visible colour an opaque RGB565 word: the rows are kept compact
    Effect effect = Effect::kNone;
};

// The piece drawn twice over random words with the remap (through the spans, then from the rows built at
// the second asking), each compared with the reference blit of the same item, which draws something when
// `shows` says so.
void DrawAndCompare(Render2D& render, const Picture& piece, const ColorRemap* remap, std::mt19937& rng,
                    bool shows = false) {
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first draw" : "second draw");
        std::vector<u32> start(320 * 240);
        for (u32& word : start)
            word = rng();
        std::copy(start.begin(), start.end(), render.back_buffer);
        render.AddPictureItem(&piece, 0, remap);
        ASSERT_EQ(render.item_count, 1);
        std::vector<u32> expected = start;
        reference::Blit(*render.item_ptrs[0], {&expected, 320, 240, render.vp_x0, render.vp_y0, render.vp_x1,
                                               render.vp_y1, true, false});
        render.Flush();
        if (shows) {
            ASSERT_NE(expected, start);
        }
        for (int i = 0; i < 320 * 240; ++i)
            ASSERT_EQ(render.back_buffer[i], expected[i]) << "at " << i % 320 << "," << i / 320;
    }
}

class RunRowsTest : public RendererTest, public testing::WithParamInterface<RunCase> {};

TEST_P(RunRowsTest, MatchesTheReference) {
    const RunCase& c = GetParam();
    std::mt19937 rng(77);
    RefPtr<Image> image = RunImage(rng, c.short_palette, c.opaque);
    ImageFrame frame;
    SetFrame(frame, image, c.frame_x, 1, c.frame_w, 6, c.frame_flags);
    render_.SetViewport(c.clip_x0, 52, c.clip_x1 - c.clip_x0, 4);  // rows 52-55 of 50-55
    if (c.tinted) {
        ColorShift shift;
        shift.Set(60, -90, 200);
        render_.SetColorShift(shift);
    }
    const int x = 100, y = 50, r = x + c.frame_w, b = y + 6;
    const int upright[8] = {x, y, r, y, r, b, x, b};
    const int turned[8] = {r, b, x, b, x, y, r, y};
    Picture piece = PieceAt(&frame, c.turned ? turned : upright);
    piece.alpha = static_cast<u8>(c.alpha);
    piece.scale_x = c.mirror_x ? -kFixedOne : kFixedOne;
    piece.scale_y = c.mirror_y ? -kFixedOne : kFixedOne;

    const u32* colours = image->palettes[0].colors;
    ColorTable exempt;
    exempt.Resize(3);
    exempt.colors[0] = colours[3], exempt.colors[1] = colours[120], exempt.colors[2] = colours[170];
    ColorRemap remap;
    remap.Resize(2);
    remap.count = 2;
    remap.from[0] = colours[5], remap.to[0] = 0xFF07E0;
    remap.from[1] = colours[160], remap.to[1] = 0x400841;
    remap.MarkChanged();
    ColorShift palette_tint;
    palette_tint.Set(-100, 70, 30);
    switch (c.effect) {
        case Effect::kNone:
            break;
        case Effect::kMask:
            render_.SetColorMask(0x8F4);
            break;
        case Effect::kDark:
            piece.darkness = 5;
            break;
        case Effect::kPaletteTint:
            render_.SetPaletteShift(nullptr, palette_tint);
            break;
        case Effect::kExempt:
            render_.SetPaletteShift(&exempt, palette_tint);
            break;
        case Effect::kEverything:
            render_.SetColorMask(0xF3F);
            piece.darkness = 9;
            render_.SetPaletteShift(&exempt, palette_tint);
            break;
    }
    const ColorRemap* with = c.effect == Effect::kEverything ? &remap : nullptr;

    DrawAndCompare(render_, piece, with, rng, true);
    const u64 bytes_per_texel = c.opaque ? 2 : 4;
    EXPECT_EQ(ImageRuns::RowBytesOf(*image), 32 * 8 * bytes_per_texel + 8 * sizeof(RowExtent));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunRowsTest,
    testing::Values(
        RunCase{"copy", false, false, false, false, kKeyed, 255, 0, 320, 2, 27, false},
        RunCase{"copy_cut_both_sides", false, false, false, false, kKeyed, 255, 104, 121, 2, 27, false},
        RunCase{"copy_mirrored_cut", false, true, true, false, kKeyed, 255, 103, 118, 2, 27, false},
        RunCase{"copy_short_palette", false, true, false, false, 0, 255, 0, 320, 0, 32, true},
        RunCase{"blend_full_level", false, false, false, false, kBlended, 255, 0, 320, 2, 27, false},
        RunCase{"blend_mirrored_cut", false, true, false, false, kBlended, 255, 101, 125, 2, 27, false},
        RunCase{"blend_low_level", false, false, true, false, kKeyed, 200, 102, 320, 2, 27, false},
        RunCase{"blend_level_zero", false, true, false, false, kBlended, 14, 0, 320, 2, 27, false},
        RunCase{"tint", false, false, false, true, kKeyed, 255, 0, 320, 2, 27, false},
        RunCase{"tint_mirrored_cut", false, true, false, true, kKeyed, 255, 105, 119, 2, 27, false},
        RunCase{"tint_blend", false, false, false, true, kBlended, 255, 0, 120, 2, 27, false},
        RunCase{"tint_blend_mirrored_low", false, true, true, true, kBlended, 100, 0, 320, 2, 27, true},
        RunCase{"turn180_copy", true, false, false, false, kKeyed, 255, 104, 121, 2, 27, false},
        RunCase{"turn180_mirrored_blend", true, true, false, false, kBlended, 255, 0, 320, 2, 27, false},
        RunCase{"frame_wraps_the_row", false, false, false, false, kBlended, 255, 0, 320, 20, 20, false},
        RunCase{"mirrored_frame_wraps", false, true, false, false, kKeyed, 255, 0, 320, 20, 20, false},
        RunCase{"compact_copy", false, false, false, false, kKeyed, 255, 0, 320, 2, 27, false, true},
        RunCase{"compact_copy_cut", false, false, false, false, kKeyed, 255, 104, 121, 2, 27, false, true},
        RunCase{"compact_mirrored_cut", false, true, true, false, kKeyed, 255, 103, 118, 2, 27, false, true},
        RunCase{"compact_turn180", true, false, false, false, kKeyed, 255, 104, 121, 2, 27, false, true},
        RunCase{"compact_short_palette", false, false, false, false, kKeyed, 255, 0, 320, 0, 32, true, true},
        RunCase{"compact_blend_low_level", false, false, true, false, kKeyed, 200, 102, 320, 2, 27, false,
                true},
        RunCase{"compact_tint", false, false, false, true, kKeyed, 255, 0, 320, 2, 27, false, true},
        RunCase{"compact_wraps", false, false, false, false, kKeyed, 255, 0, 320, 20, 20, false, true},
        RunCase{"mask", false, false, false, false, kKeyed, 255, 0, 320, 2, 27, false, false, Effect::kMask},
        RunCase{"mask_compact_cut", false, false, false, false, kKeyed, 255, 104, 121, 2, 27, false, true,
                Effect::kMask},
        RunCase{"dark_blend", false, false, false, false, kBlended, 255, 0, 320, 2, 27, false, false,
                Effect::kDark},
        RunCase{"dark_mirrored_compact", false, true, false, false, kKeyed, 255, 103, 118, 2, 27, false, true,
                Effect::kDark},
        RunCase{"palette_tint", false, false, false, false, kKeyed, 255, 0, 320, 2, 27, false, false,
                Effect::kPaletteTint},
        RunCase{"palette_tint_short_palette", false, false, false, false, kKeyed, 255, 0, 320, 0, 32, true,
                false, Effect::kPaletteTint},
        RunCase{"exempt_tint_blend_low", false, false, false, true, kBlended, 200, 0, 320, 2, 27, false,
                false, Effect::kExempt},
        RunCase{"exempt_compact_turn180", true, false, false, false, kKeyed, 255, 104, 121, 2, 27, false,
                true, Effect::kExempt},
        RunCase{"everything", false, false, false, true, kKeyed, 255, 0, 320, 2, 27, false, false,
                Effect::kEverything},
        RunCase{"everything_short_blend_mirrored", false, true, true, true, kBlended, 180, 101, 125, 0, 32,
                true, false, Effect::kEverything},
        RunCase{"everything_compact", false, false, false, false, kKeyed, 255, 0, 320, 2, 27, false, true,
                Effect::kEverything}),
    [](const auto& info) { return info.param.name; });

// Compact rows of every width, narrower and wider than a step of the converter: texels of all 256
// indices, runs of transparency that begin and end anywhere, a row without a visible texel and rows whose
// visible texels lie only past the first 32.
TEST_F(RendererTest, CompactRowsOfEveryWidthMatchTheReference) {
    std::mt19937 rng(5);
    const std::vector<u32> palette = RunPalette(rng, true);
    for (int width : {1, 2, 8, 16, 32, 64, 128}) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        std::vector<u8> indices(width * 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < width;) {
                const bool shown = y != 1 && (y != 2 || x >= 40) && rng() % 3 != 0;
                for (int n = 1 + static_cast<int>(rng() % 9); n > 0 && x < width; --n, ++x)
                    indices[y * width + x] = shown ? static_cast<u8>(1 + rng() % 255) : 0;
            }
        RefPtr<Image> image =
            MakeIndexedImage(width, 8, {palette}, [&](int x, int y) { return indices[y * width + x]; });
        ImageFrame frame;
        SetFrame(frame, image, 0, 0, width, 8, kKeyed);
        DrawAndCompare(render_, UprightPiece(&frame, 150 - width / 2, 100, width, 8), nullptr, rng);
        EXPECT_EQ(ImageRuns::RowBytesOf(*image), width * 8 * sizeof(u16) + 8 * sizeof(RowExtent));
    }
}

// One image drawn again and again while its palette, the tint, a remap and its indices change between the
// draws: every draw matches the reference, whatever the converted rows kept from the draw before.
TEST_F(RendererTest, EveryDrawAfterAChangeMatchesTheReference) {
    std::mt19937 rng(31);
    RefPtr<Image> image = RunImage(rng, false);
    ImageFrame frame;
    SetFrame(frame, image, 0, 0, 32, 8, kKeyed);
    ColorRemap remap;
    remap.Resize(4);
    remap.count = 4;
    for (int j = 0; j < 4; ++j) {
        remap.from[j] = image->palettes[0].colors[1 + j];
        remap.to[j] = 0xFF0000u | (0x0841u * (j + 1));
    }
    const int corners[8] = {100, 50, 132, 50, 132, 58, 100, 58};
    Picture piece = PieceAt(&frame, corners);
    auto draw_and_compare = [&](const char* step, const ColorRemap* with) {
        SCOPED_TRACE(step);
        DrawAndCompare(render_, piece, with, rng);
    };
    draw_and_compare("first", nullptr);
    draw_and_compare("again", nullptr);
    ColorShift tint;
    tint.Set(60, -90, 200);
    render_.SetColorShift(tint);
    draw_and_compare("tinted", nullptr);
    render_.SetColorShift(ColorShift{});
    draw_and_compare("untinted", nullptr);
    draw_and_compare("remapped", &remap);
    draw_and_compare("not remapped", nullptr);
    image->palettes[0].colors[1] ^= 0x07E0;
    image->palettes[0].colors[150] = 0;
    image->MarkChanged();
    draw_and_compare("palette changed", nullptr);
    for (int i = 0; i < 32 * 8; i += 3)
        image->indices[i] = static_cast<u8>(image->indices[i] + 77);
    image->MarkChanged();
    draw_and_compare("indices changed", nullptr);
}

// Rows built again after a change write again only the texels whose colour changed where that gives what a
// conversion gives, and are converted anew where it would not (an index changed, a colour turned
// transparent or shown, more colours changed than a patch writes): every draw matches the reference, in
// both forms of rows, for an image wider than a step of the patch and one narrower.
TEST_F(RendererTest, RowsBuiltAgainArePatchedWhereThatGivesTheSameRows) {
    struct Size {
        int width, height;
    };
    for (const bool compact : {true, false})
        for (const Size size : {Size{64, 4}, Size{8, 3}}) {
            SCOPED_TRACE(testing::Message()
                         << (compact ? "compact " : "full colours ") << size.width << "x" << size.height);
            std::mt19937 rng(size.width + (compact ? 1 : 2));
            // Ascending, as a remap's sorted search expects; no low half 0, so compact rows keep 0 as
            // their key for transparency.
            std::vector<u32> palette(256, 0);
            for (u32 i = 1; i < 256; ++i)
                palette[i] = (compact ? 0xFFu : 0x80u + i / 2) << 16 | (0x1000u + i * 37);
            RefPtr<Image> image = MakeIndexedImage(size.width, size.height, {palette},
                                                   [&](int, int) { return static_cast<u8>(rng() % 256); });
            ImageFrame frame;
            SetFrame(frame, image, 0, 0, size.width, size.height, kKeyed);
            const Picture piece = UprightPiece(&frame, 100, 50, size.width, size.height);
            u32* colours = image->palettes[0].colors;
            ColorRemap remap;
            remap.Resize(2);
            remap.count = 2;
            remap.from[0] = colours[3], remap.to[0] = colours[3] ^ 0x0021;
            remap.from[1] = colours[9], remap.to[1] = colours[9] ^ 0x0840;
            remap.MarkChanged();
            auto recolour = [&](int first, int count) {
                for (int i = first; i < first + count; ++i)
                    colours[i] ^= 0x0402;
                image->MarkChanged();
            };
            struct Step {
                const char* name;
                std::function<void()> change;
                const ColorRemap* remap;
                bool patched;
            };
            const Step steps[] = {
                {"first", [] {}, nullptr, false},
                {"a colour changed: built again", [&] { recolour(7, 1); }, nullptr, false},
                {"the colour changed again", [&] { recolour(7, 1); }, nullptr, true},
                {"as many colours as a patch writes", [&] { recolour(20, ImageRuns::kMaxPatched); }, nullptr,
                 true},
                {"one more", [&] { recolour(40, ImageRuns::kMaxPatched + 1); }, nullptr, false},
                {"nothing changed but marked", [&] { image->MarkChanged(); }, nullptr, true},
                {"a colour turned transparent",
                 [&] {
                     colours[60] = 0;
                     image->MarkChanged();
                 },
                 nullptr, false},
                {"the colour shown again",
                 [&] {
                     colours[60] = palette[60];
                     image->MarkChanged();
                 },
                 nullptr, false},
                {"an index changed",
                 [&] {
                     image->indices[1] = static_cast<u8>(image->indices[1] + 1);
                     image->MarkChanged();
                 },
                 nullptr, false},
                {"a colour after the index", [&] { recolour(70, 2); }, nullptr, true},
                {"remapped", [] {}, &remap, false},
                {"the remap changed: built again",
                 [&] {
                     remap.to[0] ^= 0x0021;
                     remap.MarkChanged();
                 },
                 &remap, false},
                {"the remap changed again",
                 [&] {
                     remap.to[1] ^= 0x0021;
                     remap.MarkChanged();
                 },
                 &remap, true},
            };
            for (const Step& step : steps) {
                SCOPED_TRACE(step.name);
                step.change();
                const u64 patches = ImageRuns::Patches();
                DrawAndCompare(render_, piece, step.remap, rng, true);
                EXPECT_EQ(ImageRuns::Patches() > patches, step.patched);
            }
        }
}

// Remapped and tinted rows are converted too: a remap changed in place (and marked), a second remap taking
// turns with it, a tint changed between draws, and a new remap made where a freed one lived each draw
// their own colours, as the reference does.
TEST_F(RendererTest, RemappedDrawsFollowEveryRemap) {
    std::mt19937 rng(53);
    RefPtr<Image> image = RunImage(rng, false);
    ImageFrame frame;
    SetFrame(frame, image, 0, 0, 32, 8, kKeyed);
    const int corners[8] = {100, 50, 132, 50, 132, 58, 100, 58};
    Picture piece = PieceAt(&frame, corners);
    // An ascending palette and pairs taken from it in order, as the sorted remap expects them.
    u32* colours = image->palettes[0].colors;
    std::sort(colours + 1, colours + 256);
    image->MarkChanged();
    const std::vector<u32> sorted(colours + 1, colours + 256);
    auto fill = [&](ColorRemap& remap, u32 step) {
        remap.Resize(6);
        remap.count = 6;
        for (int j = 0; j < 6; ++j) {
            remap.from[j] = sorted[40 * j + step];
            remap.to[j] = 0xFF0000u | (0x0841u * (j + 1) + step);
        }
        remap.MarkChanged();
    };
    std::optional<ColorRemap> slot(std::in_place);
    ColorRemap other;
    fill(*slot, 0);
    fill(other, 3);
    auto draw = [&](const char* step, const ColorRemap* remap) {
        SCOPED_TRACE(step);
        DrawAndCompare(render_, piece, remap, rng);
    };
    draw("remapped", &*slot);
    EXPECT_GT(ImageRuns::BytesOf(*image), 0u);
    draw("remapped again", &*slot);
    for (int j = 0; j < slot->count; ++j)
        slot->to[j] ^= 0x07E0;
    slot->MarkChanged();
    draw("remap changed", &*slot);
    draw("other remap", &other);
    draw("first remap again", &*slot);
    draw("no remap", nullptr);
    ColorShift tint;
    tint.Set(60, -90, 200);
    render_.SetColorShift(tint);
    draw("remapped and tinted", &*slot);
    tint.Set(-200, 30, 0);
    render_.SetColorShift(tint);
    draw("tinted otherwise", &*slot);
    render_.SetColorShift(ColorShift{});
    const ColorRemap* freed = &*slot;
    slot.reset();
    slot.emplace();
    ASSERT_EQ(&*slot, freed);
    fill(*slot, 7);
    draw("new remap where the freed one was", &*slot);
}

// One flush draws what a flush of each item in turn draws. The flush looks up a few unscaled pieces ahead
// of drawing them: here overlapping pieces of one image under more palettes than it keeps converted rows
// for, first in a row of their own, then among mirrored and turned pieces, pieces outside the viewport and
// lines, so that every kind of item falls at every place of those few. Twice: the first flush asks for the
// rows, the second draws from the rows built at the second asking.
TEST_F(RendererTest, OneFlushDrawsWhatAFlushPerItemDraws) {
    std::mt19937 rng(77);
    constexpr int kPalettes = ImageRuns::kMaxEntries + 2;
    std::vector<std::vector<u32>> palettes;
    for (int p = 0; p < kPalettes; ++p)
        palettes.push_back(RunPalette(rng, p % 2 == 0));
    std::vector<u8> indices(32 * 8);
    for (u8& index : indices)
        index = static_cast<u8>(rng() % 3 == 0 ? 0 : rng());
    RefPtr<Image> image =
        MakeIndexedImage(32, 8, palettes, [&](int x, int y) { return indices[y * 32 + x]; });
    std::vector<ImageFrame> frames(kPalettes);
    for (int p = 0; p < kPalettes; ++p) {
        SetFrame(frames[p], image, 0, 0, 32, 8, p % 3 == 2 ? kBlended : kKeyed);
        frames[p].palette_index = static_cast<i16>(p);
    }
    render_.SetViewport(10, 10, 200, 100);

    constexpr int kItems = 2 * kPalettes + 40;
    std::vector<Picture> pieces(kItems);
    for (int k = 0; k < kItems; ++k) {
        const int x = 20 + static_cast<int>(rng() % 40), y = 20 + static_cast<int>(rng() % 20);
        const int shape = k < 2 * kPalettes ? 0 : static_cast<int>(rng() % 5);
        if (shape == 3) {  // turned by 180 degrees
            const int corners[8] = {x + 32, y + 8, x, y + 8, x, y, x + 32, y};
            pieces[k] = PieceAt(&frames[k % kPalettes], corners);
        } else {
            pieces[k] = UprightPiece(&frames[k % kPalettes], shape == 4 ? x + 300 : x, y, 32, 8);
            if (shape == 2)
                pieces[k].scale_x = -kFixedOne;
        }
    }
    auto add = [&](int k) {
        if (k >= 2 * kPalettes && k % 7 == 0)
            render_.DrawLine(15, 15 + k, 90, 40 - k / 2, 0xF0F, k);
        else
            render_.AddPictureItem(&pieces[k], k, nullptr);
    };

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Fill(0x1234);
        for (int k = 0; k < kItems; ++k)
            add(k);
        render_.Flush();
        const std::vector<u32> together = Buffer();
        Fill(0x1234);
        for (int k = 0; k < kItems; ++k) {
            add(k);
            render_.Flush();
        }
        EXPECT_EQ(Buffer(), together);
    }
}

// Pieces of one 4 x 1 image, index = column, drawn at their size.
class RunCacheTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        image_ = MakeIndexedImage(4, 1, {{0x000000u, 0xFF0001u, 0xFF0002u, 0xFF0003u}},
                                  [](int x, int) { return static_cast<u8>(x); });
        SetFrame(frame_, image_, 0, 0, 4, 1, kKeyed);
        Fill(0x1234);
    }

    // The row drawn twice (the second time from rows built at the second asking); what the second draw
    // shows, after checking that the first showed the same.
    std::vector<u32> DrawRow() {
        std::vector<u32> first;
        for (int pass = 0; pass < 2; ++pass) {
            const std::vector<u32> before(&At(10, 10), &At(14, 10));
            Picture piece = UprightPiece(&frame_, 10, 10, 4, 1);
            render_.AddPictureItem(&piece, 0, nullptr);
            render_.Flush();
            std::vector<u32> shown(&At(10, 10), &At(14, 10));
            if (pass == 0) {
                first = shown;
                std::copy(before.begin(), before.end(), &At(10, 10));
            } else {
                EXPECT_EQ(shown, first) << "drawn through the spans and from the rows";
            }
        }
        return first;
    }

    RefPtr<Image> image_;
    ImageFrame frame_;
};

TEST_F(RunCacheTest, MarkedChangesAreDrawn) {
    EXPECT_EQ(DrawRow(), (std::vector<u32>{0x1234, 0xFF0001, 0xFF0002, 0xFF0003}));
    image_->palettes[0].colors[2] = 0xFF0022;
    image_->MarkChanged();
    EXPECT_EQ(DrawRow(), (std::vector<u32>{0x1234, 0xFF0001, 0xFF0022, 0xFF0003}));
    image_->indices[0] = 3;
    image_->indices[3] = 0;
    image_->MarkChanged();
    Fill(0x1234);
    EXPECT_EQ(DrawRow(), (std::vector<u32>{0xFF0003, 0xFF0001, 0xFF0022, 0x1234}));

    // A blank image replaces the contents, and with them the converted rows.
    Image::InitBlank(image_.Get(), &render_, "blank");
    EXPECT_EQ(DrawRow(), (std::vector<u32>{0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000}));
}

// Rows drawn from after they were built are built again at the first draw after a change (an image, palette
// or remap changed in place between frames is drawn from again); rows only built, never drawn from again,
// wait for the second asking as new ones do.
TEST_F(RunCacheTest, RowsDrawnFromAreBuiltAgainAtOnceAfterAChange) {
    auto draw_once = [&] {
        Picture piece = UprightPiece(&frame_, 10, 10, 4, 1);
        render_.AddPictureItem(&piece, 0, nullptr);
        render_.Flush();
        return std::vector<u32>(&At(10, 10), &At(14, 10));
    };
    EXPECT_EQ(DrawRow(), (std::vector<u32>{0x1234, 0xFF0001, 0xFF0002, 0xFF0003}));
    draw_once();
    image_->palettes[0].colors[2] = 0xFF0022;
    image_->MarkChanged();
    u64 builds = ImageRuns::Builds();
    EXPECT_EQ(draw_once(), (std::vector<u32>{0x1234, 0xFF0001, 0xFF0022, 0xFF0003}));
    EXPECT_EQ(ImageRuns::Builds(), builds + 1) << "drawn from after its build: built again at once";

    image_->palettes[0].colors[2] = 0xFF0032;
    image_->MarkChanged();
    builds = ImageRuns::Builds();
    EXPECT_EQ(draw_once(), (std::vector<u32>{0x1234, 0xFF0001, 0xFF0032, 0xFF0003}));
    EXPECT_EQ(ImageRuns::Builds(), builds) << "only built: waits for the second asking";
    EXPECT_EQ(draw_once(), (std::vector<u32>{0x1234, 0xFF0001, 0xFF0032, 0xFF0003}));
    EXPECT_EQ(ImageRuns::Builds(), builds + 1);
}

// Converted rows are read by the layout they were built for: an image grown in place without its change
// being marked (a caller's fault) draws from the one row it has, inside that row's arrays, and nothing
// past the piece.
TEST_F(RunCacheTest, RowsKeepTheirOwnLayout) {
    EXPECT_EQ(DrawRow(), (std::vector<u32>{0x1234, 0xFF0001, 0xFF0002, 0xFF0003}));
    delete[] image_->indices;
    image_->indices = new u8[16]();
    SetImageSize(*image_, 4, 4);
    SetFrame(frame_, image_, 0, 0, 4, 4, kKeyed);
    Fill(0x1234);
    Picture piece = UprightPiece(&frame_, 10, 10, 4, 4);
    render_.AddPictureItem(&piece, 0, nullptr);
    render_.Flush();
    for (int y = 10; y < 14; ++y)
        EXPECT_EQ((std::vector<u32>{&At(10, y), &At(15, y)}),
                  (std::vector<u32>{0x1234, 0xFF0001, 0xFF0002, 0xFF0003, 0x1234}))
            << "row " << y;
    EXPECT_EQ(At(11, 14), 0x1234u);
}

// More palettes than the rows kept for them, each drawn twice in one flush: every piece shows its own.
TEST_F(RunCacheTest, EveryPaletteOfAnImageKeepsItsColours) {
    constexpr int kPalettes = ImageRuns::kMaxEntries + 2;
    std::vector<std::vector<u32>> palettes;
    for (u32 p = 0; p < kPalettes; ++p)
        palettes.push_back({0, 0xFF0000u | p << 4 | 1, 0xFF0000u | p << 4 | 2, 0xFF0000u | p << 4 | 3});
    image_ = MakeIndexedImage(4, 1, palettes, [](int x, int) { return static_cast<u8>(x); });
    std::vector<ImageFrame> frames(kPalettes);
    std::vector<Picture> pieces;
    for (int p = 0; p < kPalettes; ++p) {
        SetFrame(frames[p], image_, 0, 0, 4, 1, kKeyed);
        frames[p].palette_index = static_cast<i16>(p);
    }
    for (int round = 0; round < 2; ++round)
        for (int p = 0; p < kPalettes; ++p)
            pieces.push_back(UprightPiece(&frames[p], 10 + 5 * round, 10 + p, 4, 1));
    for (size_t i = 0; i < pieces.size(); ++i)
        render_.AddPictureItem(&pieces[i], static_cast<i32>(i), nullptr);
    render_.Flush();
    for (int round = 0; round < 2; ++round)
        for (u32 p = 0; p < kPalettes; ++p)
            for (int x = 1; x < 4; ++x)
                EXPECT_EQ(At(10 + 5 * round + x, 10 + static_cast<int>(p)), palettes[p][x])
                    << "round " << round << " palette " << p << " column " << x;
}

// The converted rows go with their image: a new image, even one made where a freed one was, draws its own
// colours; the bytes the rows take are counted while they live, and rows that would pass the cap are not
// built (the piece is drawn the same without them).
TEST_F(RunCacheTest, ConvertedRowsGoWithTheirImageAndAreCounted) {
    const u64 before = ImageRuns::TotalBytes();
    EXPECT_EQ(DrawRow(), (std::vector<u32>{0x1234, 0xFF0001, 0xFF0002, 0xFF0003}));
    const u64 held = ImageRuns::BytesOf(*image_);
    EXPECT_GT(held, 0u);
    EXPECT_EQ(ImageRuns::TotalBytes(), before + held);

    frame_.image = RefPtr<Image>();
    image_ = RefPtr<Image>();
    EXPECT_EQ(ImageRuns::TotalBytes(), before);
    // Freed and made again at once: the allocator is free to hand out the same address.
    image_ = MakeIndexedImage(4, 1, {{0x000000u, 0xFF0005u, 0xFF0006u, 0xFF0007u}},
                              [](int x, int) { return static_cast<u8>(x); });
    SetFrame(frame_, image_, 0, 0, 4, 1, kKeyed);
    Fill(0x1234);
    EXPECT_EQ(DrawRow(), (std::vector<u32>{0x1234, 0xFF0005, 0xFF0006, 0xFF0007}));

    RefPtr<Image> other = MakeIndexedImage(4, 1, {{0x000000u, 0xFF0008u, 0xFF0009u, 0xFF000Au}},
                                           [](int x, int) { return static_cast<u8>(3 - x); });
    ImageFrame other_frame;
    SetFrame(other_frame, other, 0, 0, 4, 1, kKeyed);
    const u64 cap = ImageRuns::ByteCap();
    ImageRuns::SetByteCap(ImageRuns::TotalBytes());
    Picture piece = UprightPiece(&other_frame, 10, 11, 4, 1);
    for (int pass = 0; pass < 2; ++pass) {
        render_.AddPictureItem(&piece, 0, nullptr);
        render_.Flush();
    }
    ImageRuns::SetByteCap(cap);
    EXPECT_EQ((std::vector<u32>{&At(10, 11), &At(14, 11)}),
              (std::vector<u32>{0xFF000A, 0xFF0009, 0xFF0008, 0x1234}));
    EXPECT_EQ(ImageRuns::BytesOf(*other), 0u);
}

// A palette tint's exempt table made anew in the storage of the one before, its colours in the same array:
// the rows follow the colours the table now holds, not where it lives.
TEST_F(RunCacheTest, AnExemptTableMadeAgainInTheSameStorageGivesItsOwnColours) {
    ColorShift green;
    green.Set(0, 100, 0);  // 24 steps of green
    alignas(ColorTable) unsigned char storage[sizeof(ColorTable)];
    u32 colours[1];
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const bool first = round < 2;
        ColorTable* exempt = new (storage) ColorTable;
        colours[0] = first ? 0xFF0001u : 0xFF0002u;
        exempt->colors = colours;
        exempt->capacity = exempt->count = 1;
        render_.SetPaletteShift(exempt, green);
        EXPECT_EQ(DrawRow(), first ? (std::vector<u32>{0x1234, 0xFF0001, 0xFF0302, 0xFF0303})
                                   : (std::vector<u32>{0x1234, 0xFF0301, 0xFF0002, 0xFF0303}));
        render_.SetPaletteShift(nullptr, ColorShift());
        exempt->colors = nullptr;
        exempt->~ColorTable();
    }
}

// Skin remaps of one image, more than a few, drawn in one frame: each builds its rows once, and the next
// frame draws them all again without building any.
TEST_F(RunCacheTest, EveryRemapAFrameDrawsIsKept) {
    constexpr int kRemaps = 12;
    std::vector<ColorRemap> remaps(kRemaps);
    for (int r = 0; r < kRemaps; ++r) {
        remaps[r].Resize(1);
        remaps[r].count = 1;
        remaps[r].from[0] = 0xFF0002u;
        remaps[r].to[0] = 0xFF0100u | static_cast<u32>(r);
        remaps[r].MarkChanged();
    }
    auto draw_frame = [&] {
        for (int pass = 0; pass < 2; ++pass)
            for (int r = 0; r < kRemaps; ++r) {
                Picture piece = UprightPiece(&frame_, 10, 10 + r, 4, 1);
                render_.AddPictureItem(&piece, 0, &remaps[r]);
                render_.Flush();
                EXPECT_EQ(At(12, 10 + r), 0xFF0100u | static_cast<u32>(r)) << "remap " << r;
            }
        ImageRuns::NextFrame();
    };
    const u64 before = ImageRuns::Builds();
    draw_frame();
    EXPECT_EQ(ImageRuns::Builds() - before, u64{kRemaps});
    draw_frame();
    EXPECT_EQ(ImageRuns::Builds() - before, u64{kRemaps});
}

// A tint that moves at every draw asks for rows it never asks for again: none are built, and every draw
// shows its own tint.
TEST_F(RunCacheTest, ATintThatMovesAtEveryDrawBuildsNoRows) {
    const u64 before = ImageRuns::Builds();
    for (int step = 1; step <= 10; ++step) {
        ColorShift tint;
        tint.Set(0, 0, step * 9);
        render_.SetColorShift(tint);
        Picture piece = UprightPiece(&frame_, 10, 10, 4, 1);
        render_.AddPictureItem(&piece, 0, nullptr);
        render_.Flush();
        EXPECT_EQ(At(11, 10), 0xFF0001u + static_cast<u32>(step * 9 * 31 / 255)) << "step " << step;
    }
    EXPECT_EQ(ImageRuns::Builds(), before);
    EXPECT_EQ(ImageRuns::RowBytesOf(*image_), 0u);
}

// At the cap, rows of an image no frame drew from since the one before the last give way to another
// image's; rows drawn from in the last frame do not.
TEST_F(RunCacheTest, RowsUnusedForTwoFramesGiveWayAtTheCap) {
    RefPtr<Image> other = MakeIndexedImage(4, 1, {{0x000000u, 0xFF0008u, 0xFF0009u, 0xFF000Au}},
                                           [](int x, int) { return static_cast<u8>(3 - x); });
    ImageFrame other_frame;
    SetFrame(other_frame, other, 0, 0, 4, 1, kKeyed);
    auto draw_other = [&] {
        for (int pass = 0; pass < 2; ++pass) {
            Picture piece = UprightPiece(&other_frame, 10, 11, 4, 1);
            render_.AddPictureItem(&piece, 0, nullptr);
            render_.Flush();
            EXPECT_EQ((std::vector<u32>{&At(10, 11), &At(14, 11)}),
                      (std::vector<u32>{0xFF000A, 0xFF0009, 0xFF0008, 0x1234}));
        }
    };
    EXPECT_EQ(DrawRow(), (std::vector<u32>{0x1234, 0xFF0001, 0xFF0002, 0xFF0003}));
    const u64 held = ImageRuns::BytesOf(*image_);
    ASSERT_GT(held, 0u);
    const u64 cap = ImageRuns::ByteCap();
    ImageRuns::SetByteCap(ImageRuns::TotalBytes());
    ImageRuns::NextFrame();
    draw_other();
    EXPECT_EQ(ImageRuns::BytesOf(*other), 0u) << "the first image's rows were drawn from in the last frame";
    EXPECT_EQ(ImageRuns::BytesOf(*image_), held);
    ImageRuns::NextFrame();
    draw_other();
    ImageRuns::SetByteCap(cap);
    EXPECT_EQ(ImageRuns::BytesOf(*other), held);
    EXPECT_EQ(ImageRuns::BytesOf(*image_), 0u);
    Fill(0x1234);
    EXPECT_EQ(DrawRow(), (std::vector<u32>{0x1234, 0xFF0001, 0xFF0002, 0xFF0003}));
}

// At the cap, whole entries no frame drew from since the one before the last give way, those drawn from
// longest ago first (whatever order their images were made in), with the cache of an image left without
// any.
TEST_F(RunCacheTest, EntriesDrawnFromLongestAgoGiveWayFirst) {
    std::vector<RefPtr<Image>> images;
    std::vector<ImageFrame> frames(4);
    for (u32 i = 0; i < 4; ++i) {
        images.push_back(MakeIndexedImage(4, 1, {{0, 0xFF0010u | i, 0xFF0020u | i, 0xFF0030u | i}},
                                          [](int x, int) { return static_cast<u8>(x); }));
        SetFrame(frames[i], images[i], 0, 0, 4, 1, kKeyed);
    }
    auto draw = [&](int i) {
        for (int pass = 0; pass < 2; ++pass) {
            Picture piece = UprightPiece(&frames[i], 10, 10 + i, 4, 1);
            render_.AddPictureItem(&piece, 0, nullptr);
            render_.Flush();
        }
        EXPECT_EQ(At(12, 10 + i), 0xFF0020u | static_cast<u32>(i)) << "image " << i;
    };
    // Made in the order 0, 1, 2; image 1 last drawn a frame before the others.
    draw(0);
    draw(1);
    ImageRuns::NextFrame();
    draw(2);
    draw(0);
    const u64 held = ImageRuns::BytesOf(*images[1]);
    ASSERT_GT(ImageRuns::RowBytesOf(*images[1]), 0u);
    const u64 cap = ImageRuns::ByteCap();
    ImageRuns::SetByteCap(ImageRuns::TotalBytes());
    ImageRuns::NextFrame();
    ImageRuns::NextFrame();
    draw(3);
    EXPECT_EQ(ImageRuns::BytesOf(*images[3]), held) << "the same as image 1 held";
    EXPECT_EQ(ImageRuns::BytesOf(*images[1]), 0u);
    EXPECT_EQ(images[1]->runs, nullptr);
    EXPECT_EQ(ImageRuns::BytesOf(*images[0]), held);
    EXPECT_EQ(ImageRuns::BytesOf(*images[2]), held);
    EXPECT_LE(ImageRuns::TotalBytes(), ImageRuns::ByteCap());
    ImageRuns::SetByteCap(cap);
}

}  // namespace
}  // namespace lumora::test
