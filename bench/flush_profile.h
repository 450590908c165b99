// The renderer's flushes of a recorded frame drawn again item by item, each item timed and counted by the
// kind of piece it is, and the sort of each flush's list timed on the list in its submission order.
// Kinds: line; upright at its frame's size without a palette effect ("unscaled"); the same with a palette
// tint, colour mask or darkness ("effect": text, tinted windows); upright at another size ("scaled":
// particles and scaled sprites); turned by a quarter ("turned"); any other quad ("quad").
#pragma once

#include <x86intrin.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "engine/render/draw_item.h"
#include "engine/render/image_frame.h"
#include "engine/render/render2d.h"

namespace bench {

class FlushProfile {
public:
    enum Kind { kLine, kUnscaled, kEffect, kScaled, kTurned, kQuad, kKinds };
    static constexpr const char* kNames[kKinds] = {"line", "unscaled", "effect", "scaled", "turned", "quad"};

    // Seconds of one frame drawn again: each kind's items, their count, and the sorts.
    struct Times {
        std::array<double, kKinds> kind{};
        std::array<int, kKinds> items{};
        std::array<long long, kKinds> pixels{};  // screen pixels the items' rectangles cover
        double sort = 0;
        double Flush() const {
            double sum = sort;
            for (double t : kind)
                sum += t;
            return sum;
        }
    };

    void Start() { flushes_.clear(); }

    // The flush observer's work: the flush's clip and a copy of its sorted items.
    static void Observe(void* context, const lumora::Render2D& render, lumora::DrawItem* const* list,
                        lumora::i32 count) {
        auto& self = *static_cast<FlushProfile*>(context);
        Flush flush;
        flush.clip = render.clip_rect;
        for (lumora::i32 i = 0; i < count; ++i) {
            flush.items.push_back(*list[i]);
            flush.submitted.push_back(list[i]);
        }
        // The items were taken from the record array in submission order.
        std::sort(flush.submitted.begin(), flush.submitted.end());
        for (const lumora::DrawItem* item : flush.submitted)
            flush.keys.push_back(item->key);
        self.flushes_.push_back(std::move(flush));
    }

    // Draws every recorded flush again through the renderer, one item a flush, in the recorded order and
    // clip, and sorts a copy of each list in submission order; the viewport is set back after.
    Times Run(lumora::Render2D& render) {
        Times times;
        const int vx = render.viewport_x, vy = render.viewport_y, vw = render.viewport_w,
                  vh = render.viewport_h;
        const double seconds_per_tick = SecondsPerTick();
        std::vector<lumora::DrawItem> sorted_items;
        std::vector<lumora::DrawItem*> order;
        for (const Flush& flush : flushes_) {
            sorted_items.resize(flush.keys.size());
            order.resize(flush.keys.size());
            for (size_t i = 0; i < order.size(); ++i) {
                sorted_items[i].key = flush.keys[i];
                order[i] = &sorted_items[i];
            }
            if (order.size() > 1) {
                const unsigned long long t0 = __rdtsc();
                render.SortDrawList(order.data(), 0, static_cast<lumora::i32>(order.size()) - 1);
                times.sort += static_cast<double>(__rdtsc() - t0) * seconds_per_tick;
            }
            render.SetViewportRect(flush.clip);
            for (const lumora::DrawItem& item : flush.items) {
                const Kind kind = KindOf(item);
                render.items[0] = item;
                render.item_ptrs[0] = &render.items[0];
                render.slots_used = 1;
                render.item_count = 1;
                const unsigned long long t0 = __rdtsc();
                render.Flush();
                times.kind[kind] += static_cast<double>(__rdtsc() - t0) * seconds_per_tick;
                ++times.items[kind];
                times.pixels[kind] += Pixels(item, flush.clip);
            }
        }
        render.SetViewport(vx, vy, vw, vh);
        return times;
    }

    static Kind KindOf(const lumora::DrawItem& item) {
        if (item.kind == lumora::kItemLine)
            return kLine;
        switch (lumora::PieceLayoutOf(item)) {
            case lumora::PieceLayout::Upright:
                break;
            case lumora::PieceLayout::General:
                return kQuad;
            default:
                return kTurned;
        }
        const lumora::i16* c = item.item_corners;
        const lumora::ImageFrame* frame = item.item_frame;
        if (!frame || c[2] - c[0] != frame->w || c[7] - c[1] != frame->h)
            return kScaled;
        const lumora::i8* steps = item.item_palette_steps;
        const bool effect = (item.item_mask & 0x0FFF) != 0x0FFF || item.item_darkness != 0 || steps[0] != 0 ||
                            steps[1] != 0 || steps[2] != 0;
        return effect ? kEffect : kUnscaled;
    }

private:
    struct Flush {
        lumora::Rect clip;
        std::vector<lumora::DrawItem> items;
        std::vector<const lumora::DrawItem*> submitted;
        std::vector<lumora::i32> keys;  // in submission order
    };

    // The pixels of the item's bounding box inside the clip.
    static long long Pixels(const lumora::DrawItem& item, const lumora::Rect& clip) {
        const lumora::i16* c = item.item_corners;
        const int n = item.kind == lumora::kItemLine ? 2 : 4;
        int x0 = c[0], x1 = c[0], y0 = c[1], y1 = c[1];
        for (int i = 1; i < n; ++i) {
            x0 = std::min<int>(x0, c[2 * i]);
            x1 = std::max<int>(x1, c[2 * i]);
            y0 = std::min<int>(y0, c[2 * i + 1]);
            y1 = std::max<int>(y1, c[2 * i + 1]);
        }
        if (item.kind == lumora::kItemLine)
            ++x1, ++y1;
        x0 = std::max<int>(x0, clip.x0), y0 = std::max<int>(y0, clip.y0);
        x1 = std::min<int>(x1, clip.x1), y1 = std::min<int>(y1, clip.y1);
        return x1 > x0 && y1 > y0 ? static_cast<long long>(x1 - x0) * (y1 - y0) : 0;
    }

    // The time-stamp counter's period, measured once against the steady clock.
    static double SecondsPerTick() {
        static const double period = [] {
            const auto start = std::chrono::steady_clock::now();
            const unsigned long long t0 = __rdtsc();
            while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(20)) {
            }
            const unsigned long long ticks = __rdtsc() - t0;
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                   static_cast<double>(ticks);
        }();
        return period;
    }

    std::vector<Flush> flushes_;
};

}  // namespace bench
