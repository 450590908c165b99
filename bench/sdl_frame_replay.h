// The renderer's flushed draw items of a frame recorded and replayed through SDL2's software blitters into
// a 16-bit SDL surface, in the same order and clip, and as a memcpy of the same rows (the floor of any
// drawer). Every SDL surface a replay blits is prepared while recording, outside the replay.
//
// How an item becomes an SDL blit: the frame's rectangle of the image, through its palette, palette tint,
// remap and colour mask (what our blitters apply to the palette), becomes a surface of its own, turned or
// mirrored as the item's corners show: RGB565 with an RLE colour key for keyed frames, ARGB8888 with
// per-pixel alpha (RLE as well) for blended frames, plain RGB565 for opaque ones. Darkness and the tint go
// through SDL's colour modulation, the item's alpha through its alpha modulation. A piece drawn at another
// size is an SDL_BlitScaled of a surface kept without RLE. Lines are SDL_FillRect of their pixels' rows.
// The nearest SDL operation where SDL cannot do what we do (counted in `nearest`): a tint that adds to a
// channel (SDL's modulation only scales down: a positive step is left out, a negative one scales the
// channel by what it keeps of its full value), a freely turned or sheared piece (its bounding box, upright).
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/color_effects.h"
#include "engine/render/color_remap.h"
#include "engine/render/color_table.h"
#include "engine/render/draw_item.h"
#include "engine/render/image.h"
#include "engine/render/image_frame.h"
#include "engine/render/render2d.h"

namespace bench {

class SdlFrameReplay {
public:
    explicit SdlFrameReplay(const lumora::Render2D& render)
        : screen_(SDL_CreateRGBSurfaceWithFormat(0, render.width, render.height, 16, SDL_PIXELFORMAT_RGB565)),
          copy_screen_(static_cast<size_t>(render.width) * render.height),
          copy_source_(static_cast<size_t>(render.width) * render.height, 0x1234) {}
    ~SdlFrameReplay() {
        for (auto& [key, surface] : surfaces_)
            SDL_FreeSurface(surface);
        SDL_FreeSurface(screen_);
    }
    SdlFrameReplay(const SdlFrameReplay&) = delete;
    SdlFrameReplay& operator=(const SdlFrameReplay&) = delete;

    bool ok() const { return screen_ != nullptr; }

    // Records the items of every flush from now until Stop into a new frame.
    void Start(lumora::Render2D& render) {
        ops_.clear();
        flushes_ = 0;
        render.flush_observer = &Observe;
        render.flush_observer_context = this;
    }
    void Stop(lumora::Render2D& render) {
        render.flush_observer = nullptr;
        render.flush_observer_context = nullptr;
    }

    // The recorded frame through SDL: the screen cleared, then every item in order.
    void Replay() {
        SDL_FillRect(screen_, nullptr, 0);
        for (const Op& op : ops_) {
            if (op.clip_changed)
                SDL_SetClipRect(screen_, &op.clip);
            SDL_Rect dest = op.dest;
            if (!op.surface) {
                SDL_FillRect(screen_, &dest, op.colour);
                continue;
            }
            if (op.modulated)
                SDL_SetSurfaceColorMod(op.surface, op.mod[0], op.mod[1], op.mod[2]);
            if (op.faded)
                SDL_SetSurfaceAlphaMod(op.surface, op.alpha);
            if (op.scaled)
                SDL_BlitScaled(op.surface, nullptr, screen_, &dest);
            else
                SDL_BlitSurface(op.surface, nullptr, screen_, &dest);
        }
    }

    // The same frame as a memcpy of every item's visible rows (and the clear as one memset).
    void CopyRows() {
        const int w = screen_->w;
        std::memset(copy_screen_.data(), 0, copy_screen_.size() * sizeof(lumora::u16));
        for (const Op& op : ops_) {
            const SDL_Rect& r = op.visible;
            for (int y = r.y; y < r.y + r.h; ++y)
                std::memcpy(&copy_screen_[static_cast<size_t>(y) * w + r.x],
                            &copy_source_[static_cast<size_t>(y) * w + r.x], r.w * sizeof(lumora::u16));
        }
    }

    // The share of the back buffer's pixels (RGB565 in the low half of each word) that the replay drew
    // the same.
    double SamePixels(const lumora::Render2D& render) const {
        size_t same = 0;
        for (int y = 0; y < screen_->h; ++y) {
            const auto* row = reinterpret_cast<const lumora::u16*>(
                static_cast<const lumora::u8*>(screen_->pixels) + y * screen_->pitch);
            const lumora::u32* ours = render.back_buffer + static_cast<size_t>(y) * render.width;
            for (int x = 0; x < screen_->w; ++x)
                same += row[x] == (ours[x] & 0xFFFF);
        }
        return static_cast<double>(same) / (static_cast<double>(screen_->w) * screen_->h);
    }

    // Of the recorded frame: its items, the flushes, the items drawn with SDL's colour or alpha
    // modulation, the items drawn with the nearest SDL operation.
    int items() const { return static_cast<int>(ops_.size()); }
    int flushes() const { return flushes_; }
    int modulated() const {
        return static_cast<int>(
            std::count_if(ops_.begin(), ops_.end(), [](const Op& op) { return op.modulated || op.faded; }));
    }
    int nearest() const {
        return static_cast<int>(
            std::count_if(ops_.begin(), ops_.end(), [](const Op& op) { return op.nearest; }));
    }

    // The flush observer Start sets: records the flush's items into the frame.
    static void Observe(void* context, const lumora::Render2D& render, lumora::DrawItem* const* list,
                        lumora::i32 count) {
        auto& self = *static_cast<SdlFrameReplay*>(context);
        ++self.flushes_;
        const SDL_Rect clip{render.clip_rect.x0, render.clip_rect.y0,
                            render.clip_rect.x1 - render.clip_rect.x0,
                            render.clip_rect.y1 - render.clip_rect.y0};
        for (lumora::i32 i = 0; i < count; ++i)
            self.Record(*list[i], clip);
    }

private:
    // How a surface's texels are laid out against the frame's rectangle.
    enum class Turn : lumora::u8 { kNone, kRot90, kRot180, kRot270 };

    // Everything a prepared surface is made from.
    using Key = std::tuple<const lumora::Image*, lumora::u32, lumora::i16, lumora::i16, lumora::i16,
                           lumora::i16, const lumora::ColorTable*, lumora::u64, const lumora::ColorRemap*,
                           lumora::i32, const lumora::ColorTable*, lumora::u16, lumora::u8, bool, bool, bool>;

    struct Op {
        SDL_Surface* surface = nullptr;  // null: a fill
        SDL_Rect dest{};
        SDL_Rect clip{};
        SDL_Rect visible{};  // dest within the clip
        lumora::u32 colour = 0;
        lumora::u8 mod[3] = {255, 255, 255};
        lumora::u8 alpha = 255;
        bool clip_changed = false;
        bool modulated = false;
        bool faded = false;
        bool scaled = false;
        bool nearest = false;
    };

    void Record(const lumora::DrawItem& item, const SDL_Rect& clip) {
        if (item.kind == lumora::kItemLine) {
            RecordLine(item, clip);
            return;
        }
        Op op;
        const lumora::i16* c = item.item_corners;
        const lumora::ImageFrame* frame = item.item_frame;
        const lumora::Image* image = frame ? frame->image.Get() : nullptr;
        if (!image || !image->indices || !item.item_palette)
            return;
        // The bounding box of the corners: the place of every layout drawn upright or turned by quarters.
        const int x0 = std::min({c[0], c[2], c[4], c[6]}), x1 = std::max({c[0], c[2], c[4], c[6]});
        const int y0 = std::min({c[1], c[3], c[5], c[7]}), y1 = std::max({c[1], c[3], c[5], c[7]});
        op.dest = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
        Turn turn = Turn::kNone;
        switch (lumora::PieceLayoutOf(item)) {
            case lumora::PieceLayout::Upright:
                break;
            case lumora::PieceLayout::Rotate90:
                turn = Turn::kRot90;
                break;
            case lumora::PieceLayout::Rotate180:
                turn = Turn::kRot180;
                break;
            case lumora::PieceLayout::Rotate270:
                turn = Turn::kRot270;
                break;
            case lumora::PieceLayout::General:
                op.nearest = true;
                break;
        }
        const bool sideways = turn == Turn::kRot90 || turn == Turn::kRot270;
        op.scaled = (sideways ? op.dest.w != frame->h || op.dest.h != frame->w
                              : op.dest.w != frame->w || op.dest.h != frame->h);
        // Colour modulation: darkness scales every channel, a negative tint step scales its channel.
        const int keep = 16 - std::min<int>(item.item_darkness, 16);
        const int full[3] = {31, 63, 31};
        for (int i = 0; i < 3; ++i) {
            int level = 255 * keep / 16;
            const int step = item.item_tint_steps[i];
            if (step < 0)
                level = level * std::max(0, full[i] + step) / full[i];
            else if (step > 0)
                op.nearest = true;
            op.mod[i] = static_cast<lumora::u8>(level);
        }
        op.modulated = op.mod[0] != 255 || op.mod[1] != 255 || op.mod[2] != 255;
        const int level = (item.item_alpha + 1) >> 4;
        op.alpha = static_cast<lumora::u8>(level >= 16 ? 255 : level * 16);
        op.faded = op.alpha != 255;
        op.surface = Prepare(item, *frame, *image, turn, op.scaled, op.modulated, op.faded);
        if (!op.surface)
            return;
        Place(op, clip);
    }

    // A line's pixels as fills: one for a straight line, a run a row otherwise (its steps as ours are).
    void RecordLine(const lumora::DrawItem& item, const SDL_Rect& clip) {
        const lumora::i16* c = item.item_corners;
        Op op;
        op.colour = lumora::Color444To565(item.item_color);
        if (c[0] == c[2] || c[1] == c[3]) {
            op.dest = SDL_Rect{std::min(c[0], c[2]), std::min(c[1], c[3]), std::abs(c[2] - c[0]) + 1,
                               std::abs(c[3] - c[1]) + 1};
            Place(op, clip);
            return;
        }
        op.nearest = true;
        int ax = c[0], ay = c[1], bx = c[2], by = c[3];
        if (by < ay)
            std::swap(ax, bx), std::swap(ay, by);
        const int rows = by - ay;
        for (int y = ay; y <= by; ++y) {
            const int from = ax + (bx - ax) * (y - ay) / std::max(rows, 1);
            const int to = y == by ? bx : ax + (bx - ax) * (y + 1 - ay) / std::max(rows, 1);
            op.dest = SDL_Rect{std::min(from, to), y, std::abs(to - from) + 1, 1};
            Place(op, clip);
        }
    }

    // Appends the op with its clip, marking where the clip changes; ops wholly outside the clip are dropped.
    void Place(Op& op, const SDL_Rect& clip) {
        if (!SDL_IntersectRect(&op.dest, &clip, &op.visible))
            return;
        op.clip = clip;
        op.clip_changed = ops_.empty() || !SameRect(ops_.back().clip, clip);
        ops_.push_back(op);
    }

    static bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    }

    // The surface for the item, made on first use and kept.
    SDL_Surface* Prepare(const lumora::DrawItem& item, const lumora::ImageFrame& frame,
                         const lumora::Image& image, Turn turn, bool scaled, bool modulated, bool faded) {
        const lumora::ColorRemap* remap = item.item_remap;
        const lumora::u8 mirror = item.item_flags & (lumora::kItemMirrorX | lumora::kItemMirrorY);
        const lumora::i8* steps = item.item_palette_steps;
        const lumora::i32 palette_tint = (steps[0] & 0xFF) | (steps[1] & 0xFF) << 8 | (steps[2] & 0xFF) << 16;
        const Key key{&image,
                      image.changes,
                      frame.x,
                      frame.y,
                      frame.w,
                      frame.h,
                      item.item_palette,
                      remap ? remap->serial : 0,
                      remap,
                      palette_tint | static_cast<lumora::i32>(turn) << 24,
                      item.item_tint_exempt,
                      static_cast<lumora::u16>(item.item_mask & 0x0FFF),
                      mirror,
                      scaled,
                      modulated,
                      faded};
        auto found = surfaces_.find(key);
        if (found != surfaces_.end())
            return found->second;
        SDL_Surface* surface = Make(item, frame, image, turn, scaled);
        surfaces_.emplace(key, surface);
        return surface;
    }

    // The frame's colours as our blitters see them: palette tint, remap, colour mask (not the darkness).
    static void FinalPalette(const lumora::DrawItem& item, lumora::ColorTable& palette) {
        lumora::CopyPalette(*item.item_palette, palette);
        const lumora::i8* steps = item.item_palette_steps;
        if (steps[0] || steps[1] || steps[2])
            lumora::TintPalette(item.item_tint_exempt, palette, steps[0], steps[1], steps[2]);
        const lumora::ColorRemap* remap = item.item_remap;
        if (remap && remap->from && remap->to && remap->count > 0 && remap->count <= remap->capacity)
            lumora::RemapPaletteLinear(*remap, palette);
        if ((item.item_mask & 0x0FFF) != 0x0FFF)
            lumora::MaskPalette(item.item_mask, palette);
    }

    static lumora::u32 Widen(lumora::u32 c565, int shift, int bits) {
        const lumora::u32 v = (c565 >> shift) & ((1u << bits) - 1);
        return (v << (8 - bits)) | (v >> (2 * bits - 8));
    }

    SDL_Surface* Make(const lumora::DrawItem& item, const lumora::ImageFrame& frame,
                      const lumora::Image& image, Turn turn, bool scaled) {
        lumora::ColorTable palette;
        FinalPalette(item, palette);
        const bool blended = (frame.flags & 0x40000000u) != 0;
        const bool keyed = !blended && (frame.flags & 0x80000000u) != 0;
        const bool sideways = turn == Turn::kRot90 || turn == Turn::kRot270;
        const int w = sideways ? frame.h : frame.w, h = sideways ? frame.w : frame.h;
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), blended ? 32 : 16,
                                           blended ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB565);
        if (!surface)
            return nullptr;
        // A key no colour of the palette uses.
        lumora::u32 key = 0xF81F;
        auto used = [&palette](lumora::u32 colour) {
            for (lumora::i32 i = 0; i < palette.count; ++i)
                if ((palette.colors[i] & 0xFFFF) == colour && (palette.colors[i] >> 16 & 0xFF) != 0)
                    return true;
            return false;
        };
        while (used(key))
            --key;
        const bool mirror_x = (item.item_flags & lumora::kItemMirrorX) != 0;
        const bool mirror_y = (item.item_flags & lumora::kItemMirrorY) != 0;
        const int image_w = image.width, image_h = image.height;
        SDL_LockSurface(surface);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The frame texel this surface pixel shows.
                int u = x, v = y;
                switch (turn) {
                    case Turn::kNone:
                        break;
                    case Turn::kRot90:
                        u = y, v = w - 1 - x;
                        break;
                    case Turn::kRot180:
                        u = w - 1 - x, v = h - 1 - y;
                        break;
                    case Turn::kRot270:
                        u = h - 1 - y, v = x;
                        break;
                }
                if (mirror_x)
                    u = frame.w - 1 - u;
                if (mirror_y)
                    v = frame.h - 1 - v;
                const int tx = (frame.x + u) & (image_w - 1), ty = (frame.y + v) & (image_h - 1);
                const lumora::u32 colour = palette.colors[image.indices[ty * image_w + tx]];
                const lumora::u32 alpha = colour >> 16 & 0xFF;
                lumora::u8* row = static_cast<lumora::u8*>(surface->pixels) + y * surface->pitch;
                if (blended)
                    reinterpret_cast<lumora::u32*>(row)[x] = alpha << 24 | Widen(colour, 11, 5) << 16 |
                                                             Widen(colour, 5, 6) << 8 | Widen(colour, 0, 5);
                else
                    reinterpret_cast<lumora::u16*>(row)[x] =
                        static_cast<lumora::u16>(keyed && alpha == 0 ? key : colour & 0xFFFF);
            }
        }
        SDL_UnlockSurface(surface);
        if (blended)
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
        else if (keyed)
            SDL_SetColorKey(surface, SDL_TRUE, key);
        if (!scaled)
            SDL_SetSurfaceRLE(surface, 1);
        return surface;
    }

    SDL_Surface* screen_;
    std::vector<lumora::u16> copy_screen_;
    std::vector<lumora::u16> copy_source_;
    std::vector<Op> ops_;
    std::map<Key, SDL_Surface*> surfaces_;
    int flushes_ = 0;
};

}  // namespace bench
