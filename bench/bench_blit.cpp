// Sprites of 8 to 64 pixels drawn into a 320 x 240 screen by the engine's blitters (submitted to Render2D
// and flushed), against SDL2's SDL_BlitSurface with an RLE colour key, pixman SRC / OVER on the same
// pixels, and memcpy of the same bytes, all timed in the same iteration. Kinds: opaque, colour-keyed,
// per-pixel alpha and tinted; positions are random with a fixed seed, so some sprites are clipped.
// Counters: ns per sprite of each drawer (median iteration), ratio_sdl = ours / SDL and ratio_pixman = ours /
// pixman (goal: at most 1.0 for keyed and alpha sprites), ratio_memcpy = ours / memcpy; for opaque sprites
// also ratio_pixman32 = ours / pixman's SRC of 32-bit pixels into a 32-bit screen, the pixel size of our
// back buffer (goal: at most 1.0), and for the others ratio_sdl32 = ours / SDL's blit of the same sprites
// as 32-bit pixels (RLE, keyed or alpha as above) into a 32-bit screen. BM_Uncachable draws batches that a cache of converted sprites cannot
// serve from what it kept: every sprite its own image, the palette, a remap or the tint changed at every
// draw, random depths (the other batches arrive sorted), or placements moved before every iteration.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_median.h"
#include "engine/render/color_table.h"
#include "engine/render/image.h"
#include "engine/render/color_remap.h"
#include "engine/render/image_frame.h"
#include "engine/render/image_runs.h"
#include "engine/render/picture.h"
#include "engine/render/render2d.h"
#include "engine/system/system.h"
#include "host/testing.h"

namespace {

using lumora::u16;
using lumora::u32;
using lumora::u8;

constexpr int kScreenW = 320;
constexpr int kScreenH = 240;
constexpr int kBatch = 512;
// The desktop program's pool: 0x10E000 plus a 320 x 240 frame of 4 bytes per pixel.
constexpr int32_t kPoolSize = 0x159000;

enum Kind { kOpaque, kKeyed, kAlpha, kTinted };
const char* const kKindNames[] = {"opaque", "keyed", "alpha", "tinted"};

constexpr u16 kKey565 = 0xF81F;  // SDL's colour key; no sprite colour uses it
constexpr u32 kKey8888 = 0xFF00FF;  // the same key widened, for the 32-bit surfaces

// One sprite in every drawer's form, made from the same palette indices.
struct Sprite {
    int size = 0;
    lumora::RefPtr<lumora::Image> image;  // ours: indices and a palette
    lumora::ImageFrame frame;
    SDL_Surface* sdl = nullptr;
    SDL_Surface* sdl32 = nullptr;  // keyed, alpha and tinted sprites: the same pixels as XRGB8888 / ARGB8888
    pixman_image_t* pixman = nullptr;
    pixman_image_t* pixman32 = nullptr;  // opaque sprites: x8r8g8b8 pixels of the same colours
    std::vector<u16> rgb565;  // memcpy source and pixman's opaque source
    std::vector<u32> premul;  // pixman's a8r8g8b8 source

    Sprite() = default;
    Sprite(const Sprite&) = delete;
    ~Sprite() {
        if (sdl)
            SDL_FreeSurface(sdl);
        if (sdl32)
            SDL_FreeSurface(sdl32);
        if (pixman)
            pixman_image_unref(pixman);
        if (pixman32)
            pixman_image_unref(pixman32);
    }
};

u32 Widen(u32 c565, int shift, int bits) {
    const u32 v = (c565 >> shift) & ((1u << bits) - 1);
    return (v << (8 - bits)) | (v >> (2 * bits - 8));
}

// Palette entry 0 is transparent; 1..127 are opaque colours; 128..255 carry alpha 2 * (i - 128) + 1
// (alpha sprites only, else opaque as well).
std::vector<u32> MakePalette(Kind kind, std::mt19937& rng) {
    std::vector<u32> palette(256, 0);
    for (int i = 1; i < 256; ++i) {
        u32 colour;
        do
            colour = rng() & 0xFFFF;
        while (colour == kKey565);
        const u32 alpha = kind == kAlpha && i >= 128 ? static_cast<u32>(2 * (i - 128) + 1) : 0xFF;
        palette[i] = alpha << 16 | colour;
    }
    return palette;
}

// A disc with a soft rim for alpha sprites, a disc on transparency for keyed and tinted ones, a full
// square for opaque ones.
u8 IndexAt(Kind kind, int size, int x, int y, std::mt19937& rng) {
    const double r = size / 2.0, dx = x + 0.5 - r, dy = y + 0.5 - r, d = std::sqrt(dx * dx + dy * dy) / r;
    if (kind == kOpaque)
        return static_cast<u8>(1 + rng() % 255);
    if (d >= 1.0)
        return 0;
    if (kind == kAlpha && d > 0.6)
        return static_cast<u8>(128 + static_cast<int>((1.0 - d) / 0.4 * 127));
    return static_cast<u8>(1 + rng() % 127);
}

std::unique_ptr<Sprite> MakeSprite(Kind kind, int size, std::mt19937& rng) {
    auto sprite = std::make_unique<Sprite>();
    sprite->size = size;
    int side = 1, shift = 0;
    while (side < size)
        side *= 2, ++shift;
    const std::vector<u32> palette = MakePalette(kind, rng);
    lumora::Image& image = *(sprite->image = lumora::Image::Create());
    image.width = image.height = static_cast<lumora::i16>(side);
    image.u_mask = static_cast<u32>(side - 1) << 16;
    image.v_mask = static_cast<u32>((side - 1) * side) << 16;
    image.row_shift = shift;
    image.indices = new u8[side * side]();
    image.palettes = new lumora::ColorTable[1];
    image.palette_count = 1;
    image.palettes[0].Resize(256);
    std::copy(palette.begin(), palette.end(), image.palettes[0].colors);
    sprite->frame.image = sprite->image;
    sprite->frame.w = sprite->frame.h = static_cast<lumora::i16>(size);
    sprite->frame.flags = kind == kAlpha ? 0xC0000000u : (kind == kOpaque ? 0u : 0x80000000u);

    const bool argb = kind == kAlpha;
    sprite->sdl = SDL_CreateRGBSurfaceWithFormat(0, size, size, argb ? 32 : 16,
                                                 argb ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB565);
    if (kind != kOpaque)
        sprite->sdl32 = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32,
                                                       argb ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_XRGB8888);
    SDL_LockSurface(sprite->sdl);
    sprite->rgb565.resize(size * size);
    sprite->premul.resize(size * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const u8 index = IndexAt(kind, size, x, y, rng);
            image.indices[y * side + x] = index;
            const u32 c = palette[index], alpha = c >> 16 & 0xFF;
            const u32 r = Widen(c, 11, 5), g = Widen(c, 5, 6), b = Widen(c, 0, 5);
            sprite->rgb565[y * size + x] = static_cast<u16>(c);
            sprite->premul[y * size + x] =
                alpha << 24 | (r * alpha / 255) << 16 | (g * alpha / 255) << 8 | (b * alpha / 255);
            u8* row = static_cast<u8*>(sprite->sdl->pixels) + y * sprite->sdl->pitch;
            if (argb)
                reinterpret_cast<u32*>(row)[x] = alpha << 24 | r << 16 | g << 8 | b;
            else
                reinterpret_cast<u16*>(row)[x] = alpha == 0 ? kKey565 : static_cast<u16>(c);
            if (sprite->sdl32) {
                u8* row32 = static_cast<u8*>(sprite->sdl32->pixels) + y * sprite->sdl32->pitch;
                reinterpret_cast<u32*>(row32)[x] =
                    argb ? alpha << 24 | r << 16 | g << 8 | b : (alpha == 0 ? kKey8888 : r << 16 | g << 8 | b);
            }
        }
    SDL_UnlockSurface(sprite->sdl);
    for (SDL_Surface* surface : {sprite->sdl, sprite->sdl32}) {
        if (!surface)
            continue;
        if (argb) {
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
        } else if (kind != kOpaque) {
            SDL_SetColorKey(surface, SDL_TRUE, surface == sprite->sdl ? kKey565 : kKey8888);
            if (kind == kTinted)
                SDL_SetSurfaceColorMod(surface, 255, 160, 96);
        }
        SDL_SetSurfaceRLE(surface, 1);
    }

    if (kind == kOpaque) {
        sprite->pixman = pixman_image_create_bits(PIXMAN_r5g6b5, size, size,
                                                  reinterpret_cast<uint32_t*>(sprite->rgb565.data()),
                                                  size * 2);  // sizes are even: rows of whole words
        sprite->pixman32 =
            pixman_image_create_bits(PIXMAN_x8r8g8b8, size, size, sprite->premul.data(), size * 4);
    } else
        sprite->pixman =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, size, size, sprite->premul.data(), size * 4);
    return sprite;
}

// Where each sprite of a batch goes.
struct Placement {
    int sprite;
    int x, y;
    int depth;
};

// What changes around a batch, so that a cache of converted sprites has to convert again.
enum class Change { kNone, kPalette, kRemap, kTint };

struct Variation {
    bool distinct_images = false;  // every placement its own sprite (and image)
    bool random_depths = false;    // depths at random instead of in drawing order
    bool moved = false;            // placements drawn anew before every iteration (all drawers)
    Change change = Change::kNone;  // before every draw of ours
};

// Everything one benchmark draws with: the screens of all drawers and the sprites.
class Bench {
public:
    Bench() {
        system_.Init("bench", kPoolSize);
        if (!render_.Init(5, 6, 5))
            std::abort();
        render_.EnableDirectColor();
        sdl_screen_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 16, SDL_PIXELFORMAT_RGB565);
        sdl_screen32_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_XRGB8888);
        screen16_.assign(kScreenW * kScreenH, 0);
        pixman_screen_ = pixman_image_create_bits(
            PIXMAN_r5g6b5, kScreenW, kScreenH, reinterpret_cast<uint32_t*>(screen16_.data()), kScreenW * 2);
        screen32_.assign(kScreenW * kScreenH, 0);
        pixman_screen32_ =
            pixman_image_create_bits(PIXMAN_x8r8g8b8, kScreenW, kScreenH, screen32_.data(), kScreenW * 4);
        pixman_color_t tint = {0xFFFF, 0xA0A0, 0x6060, 0xFFFF};
        tint_mask_ = pixman_image_create_solid_fill(&tint);
        pixman_image_set_component_alpha(tint_mask_, 1);
        memcpy_screen_.assign(kScreenW * kScreenH, 0);
        // Two remaps that swap the first eight opaque colours of each palette.
        for (lumora::ColorRemap& remap : remaps_)
            remap.Resize(8);
    }
    ~Bench() {
        sprites_.clear();
        pixman_image_unref(tint_mask_);
        pixman_image_unref(pixman_screen_);
        pixman_image_unref(pixman_screen32_);
        SDL_FreeSurface(sdl_screen_);
        SDL_FreeSurface(sdl_screen32_);
        render_.ReleaseImages();
        system_.Shutdown();
    }

    // A batch of kBatch sprites of the kind with sizes from `sizes`, at random positions whose x has the
    // given parity (so 16-bit rows start 4-byte aligned or not).
    void Prepare(Kind kind, const std::vector<int>& sizes, int parity, const Variation& variation = {}) {
        kind_ = kind;
        parity_ = parity;
        variation_ = variation;
        rng_.seed(20090917);
        sprites_.clear();
        const int count = variation.distinct_images ? kBatch : static_cast<int>(sizes.size());
        for (int i = 0; i < count; ++i)
            sprites_.push_back(MakeSprite(kind, sizes[i % sizes.size()], rng_));
        for (int r = 0; r < 2; ++r) {
            lumora::ColorRemap& remap = remaps_[r];
            remap.count = 8;
            for (int j = 0; j < 8; ++j) {
                const u32 from = sprites_[0]->image->palettes[0].colors[1 + j];
                remap.from[j] = from;
                remap.to[j] = (from & 0xFF0000) | ((from + 0x0841 * (r + 1)) & 0xFFFF);
            }
            remap.MarkChanged();
        }
        Place();
        lumora::ColorShift tint;
        if (kind == kTinted)
            tint.Set(0, -60, -120);
        render_.SetColorShift(tint);
        // Warm-up: SDL encodes its RLE surfaces at the first blit.
        DrawOurs();
        DrawSdl();
        DrawSdl32();
        DrawPixman();
        DrawPixman32();
        DrawMemcpy();
    }

    // New random placements for every drawer.
    void Place() {
        placements_.clear();
        pieces_.clear();
        for (int i = 0; i < kBatch; ++i) {
            const int s = variation_.distinct_images ? i : static_cast<int>(rng_() % sprites_.size());
            const int size = sprites_[s]->size;
            int x = static_cast<int>(rng_() % (kScreenW + size)) - size / 2;
            x = (x & ~1) | parity_;
            const int y = static_cast<int>(rng_() % (kScreenH + size)) - size / 2;
            const int depth = variation_.random_depths ? static_cast<int>(rng_() % 4096) : i;
            placements_.push_back({s, x, y, depth});
            lumora::Picture piece;
            piece.frame = &sprites_[s]->frame;
            const lumora::i16 x0 = static_cast<lumora::i16>(x), y0 = static_cast<lumora::i16>(y);
            const lumora::i16 x1 = static_cast<lumora::i16>(x + size),
                              y1 = static_cast<lumora::i16>(y + size);
            piece.corners[0] = {x0, y0};
            piece.corners[1] = {x1, y0};
            piece.corners[2] = {x1, y1};
            piece.corners[3] = {x0, y1};
            piece.bounds = {x0, y0, x1, y1};
            pieces_.push_back(piece);
        }
    }

    // Before an iteration: what the variation moves between repetitions.
    void NextIteration() {
        if (variation_.moved)
            Place();
    }

    void DrawOurs() {
        ++draws_;
        const lumora::ColorRemap* remap = nullptr;
        switch (variation_.change) {
            case Change::kNone:
                break;
            case Change::kPalette:
                // One colour of every palette changes, as when a scheme is drawn into an image.
                for (const auto& sprite : sprites_) {
                    sprite->image->palettes[0].colors[1] ^= 0x0021;
                    sprite->image->MarkChanged();
                }
                break;
            case Change::kRemap: {
                // The two remaps take turns, and the one drawn with has a colour changed as well.
                lumora::ColorRemap& changed = remaps_[draws_ & 1];
                changed.to[0] ^= 0x0021;
                changed.MarkChanged();
                remap = &changed;
                break;
            }
            case Change::kTint: {
                lumora::ColorShift tint;
                tint.Set(static_cast<int>(draws_ & 7), -60, -120 + static_cast<int>(draws_ & 3));
                render_.SetColorShift(tint);
                break;
            }
        }
        for (int i = 0; i < kBatch; ++i)
            render_.AddPictureItem(&pieces_[i], placements_[i].depth, remap);
        render_.Flush();
        benchmark::DoNotOptimize(render_.back_buffer);
        benchmark::ClobberMemory();
    }

    void DrawSdl() {
        for (const Placement& p : placements_) {
            SDL_Rect at{p.x, p.y, 0, 0};
            SDL_BlitSurface(sprites_[p.sprite]->sdl, nullptr, sdl_screen_, &at);
        }
        benchmark::DoNotOptimize(sdl_screen_->pixels);
        benchmark::ClobberMemory();
    }

    // Keyed, alpha and tinted sprites: the same blits of 32-bit pixels into a 32-bit screen.
    void DrawSdl32() {
        if (kind_ == kOpaque)
            return;
        for (const Placement& p : placements_) {
            SDL_Rect at{p.x, p.y, 0, 0};
            SDL_BlitSurface(sprites_[p.sprite]->sdl32, nullptr, sdl_screen32_, &at);
        }
        benchmark::DoNotOptimize(sdl_screen32_->pixels);
        benchmark::ClobberMemory();
    }

    void DrawPixman() {
        const pixman_op_t op = kind_ == kOpaque ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
        pixman_image_t* mask = kind_ == kTinted ? tint_mask_ : nullptr;
        for (const Placement& p : placements_) {
            const int size = sprites_[p.sprite]->size;
            pixman_image_composite32(op, sprites_[p.sprite]->pixman, mask, pixman_screen_, 0, 0, 0, 0, p.x,
                                     p.y, size, size);
        }
        benchmark::DoNotOptimize(screen16_.data());
        benchmark::ClobberMemory();
    }

    // Opaque sprites only: SRC of 32-bit pixels into a 32-bit screen.
    void DrawPixman32() {
        if (kind_ != kOpaque)
            return;
        for (const Placement& p : placements_) {
            const int size = sprites_[p.sprite]->size;
            pixman_image_composite32(PIXMAN_OP_SRC, sprites_[p.sprite]->pixman32, nullptr, pixman_screen32_, 0,
                                     0, 0, 0, p.x, p.y, size, size);
        }
        benchmark::DoNotOptimize(screen32_.data());
        benchmark::ClobberMemory();
    }

    // The opaque bytes of each sprite row that lands on the screen.
    void DrawMemcpy() {
        for (const Placement& p : placements_) {
            const Sprite& sprite = *sprites_[p.sprite];
            const int x0 = std::max(p.x, 0), x1 = std::min(p.x + sprite.size, kScreenW);
            const int y0 = std::max(p.y, 0), y1 = std::min(p.y + sprite.size, kScreenH);
            if (x0 >= x1)
                continue;
            for (int y = y0; y < y1; ++y)
                std::memcpy(&memcpy_screen_[y * kScreenW + x0],
                            &sprite.rgb565[(y - p.y) * sprite.size + x0 - p.x],
                            static_cast<size_t>(x1 - x0) * 2);
        }
        benchmark::DoNotOptimize(memcpy_screen_.data());
        benchmark::ClobberMemory();
    }

    // Bytes the renderer's images keep converted for the blitters.
    size_t ConvertedBytes() const {
        size_t bytes = 0;
        for (const auto& sprite : sprites_)
            bytes += lumora::ImageRuns::RowBytesOf(*sprite->image);
        return bytes;
    }

private:
    host::test::TempProgramFolder folder_;
    lumora::System system_;
    lumora::Render2D render_;
    Kind kind_ = kOpaque;
    int parity_ = 0;
    Variation variation_;
    std::mt19937 rng_;
    u32 draws_ = 0;
    lumora::ColorRemap remaps_[2];
    std::vector<std::unique_ptr<Sprite>> sprites_;
    std::vector<Placement> placements_;
    std::vector<lumora::Picture> pieces_;
    SDL_Surface* sdl_screen_ = nullptr;
    SDL_Surface* sdl_screen32_ = nullptr;
    std::vector<u16> screen16_;
    pixman_image_t* pixman_screen_ = nullptr;
    std::vector<u32> screen32_;
    pixman_image_t* pixman_screen32_ = nullptr;
    pixman_image_t* tint_mask_ = nullptr;
    std::vector<u16> memcpy_screen_;
};

// Times the drawers on the same batch in every iteration; the iteration time is ours. The counters come
// from the median iteration of each drawer.
void Run(benchmark::State& state, Kind kind, const std::vector<int>& sizes, int parity,
         const Variation& variation = {}) {
    Bench bench;
    bench.Prepare(kind, sizes, parity, variation);
    std::vector<double> ours, sdl, sdl32, pixman, pixman32, copy;
    for (auto _ : state) {
        bench.NextIteration();
        const auto t0 = bench::Clock::now();
        bench.DrawOurs();
        const auto t1 = bench::Clock::now();
        bench.DrawSdl();
        const auto t2 = bench::Clock::now();
        bench.DrawSdl32();
        const auto t3 = bench::Clock::now();
        bench.DrawPixman();
        const auto t4 = bench::Clock::now();
        bench.DrawPixman32();
        const auto t5 = bench::Clock::now();
        bench.DrawMemcpy();
        const auto t6 = bench::Clock::now();
        ours.push_back(bench::Seconds(t0, t1));
        sdl.push_back(bench::Seconds(t1, t2));
        sdl32.push_back(bench::Seconds(t2, t3));
        pixman.push_back(bench::Seconds(t3, t4));
        pixman32.push_back(bench::Seconds(t4, t5));
        copy.push_back(bench::Seconds(t5, t6));
        state.SetIterationTime(ours.back());
    }
    const double ns = 1e9 / kBatch;
    const double our_median = bench::Median(ours) * ns, sdl_median = bench::Median(sdl) * ns,
                 pixman_median = bench::Median(pixman) * ns, copy_median = bench::Median(copy) * ns;
    state.counters["ns_ours"] = our_median;
    state.counters["ns_sdl"] = sdl_median;
    state.counters["ns_pixman"] = pixman_median;
    state.counters["ns_memcpy"] = copy_median;
    state.counters["ratio_sdl"] = sdl_median > 0 ? our_median / sdl_median : 0;
    state.counters["ratio_pixman"] = pixman_median > 0 ? our_median / pixman_median : 0;
    state.counters["ratio_memcpy"] = copy_median > 0 ? our_median / copy_median : 0;
    if (kind == kOpaque) {
        const double pixman32_median = bench::Median(pixman32) * ns;
        state.counters["ns_pixman32"] = pixman32_median;
        state.counters["ratio_pixman32"] = pixman32_median > 0 ? our_median / pixman32_median : 0;
    } else {
        const double sdl32_median = bench::Median(sdl32) * ns;
        state.counters["ns_sdl32"] = sdl32_median;
        state.counters["ratio_sdl32"] = sdl32_median > 0 ? our_median / sdl32_median : 0;
    }
    state.counters["converted_kb"] = double(bench.ConvertedBytes()) / 1024.0;
    state.SetLabel(kKindNames[kind]);
}

const std::vector<int> kMixedSizes = {8, 12, 16, 20, 24, 32, 40, 48, 56, 64};

// One size at one x parity: args kind, size, parity.
void BM_Sweep(benchmark::State& state) {
    Run(state, static_cast<Kind>(state.range(0)), {static_cast<int>(state.range(1))},
        static_cast<int>(state.range(2)));
}

// Sizes from 8 to 64 mixed in one batch: arg kind.
void BM_Mixed(benchmark::State& state) {
    Run(state, static_cast<Kind>(state.range(0)), kMixedSizes, 0);
}

// Mixed sizes of one kind under a variation: args kind, variation (0 distinct images, 1 palette changed,
// 2 remap changed, 3 tint changed, 4 random depths, 5 moved every iteration).
void BM_Uncachable(benchmark::State& state) {
    static const char* const kNames[] = {"distinct_images", "palette_changed", "remap_changed",
                                         "tint_changed",    "random_depths",   "moved"};
    const int which = static_cast<int>(state.range(1));
    Variation variation;
    variation.distinct_images = which == 0;
    variation.change = which == 1 ? Change::kPalette
                                  : (which == 2 ? Change::kRemap : (which == 3 ? Change::kTint : Change::kNone));
    variation.random_depths = which == 4;
    variation.moved = which == 5;
    Run(state, static_cast<Kind>(state.range(0)), kMixedSizes, 0, variation);
    state.SetLabel(std::string(kKindNames[state.range(0)]) + " " + kNames[which]);
}

}  // namespace

BENCHMARK(BM_Mixed)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.2);
BENCHMARK(BM_Sweep)
    ->ArgsProduct({{0, 1, 2, 3}, {8, 12, 16, 24, 32, 48, 64}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.1);
BENCHMARK(BM_Uncachable)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2, 3, 4, 5}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.1);

BENCHMARK_MAIN();
