// Picture: corners of a piece after its own transform, the extent of a chain, and the renderer's drawing of
// chains under a second transform.
#include "engine/render/picture.h"

#include <cstdint>
#include <utility>

#include "engine/math/trig.h"
#include "engine/render/image_frame.h"
#include "engine/render/render2d.h"

namespace lumora {
namespace {

// Degrees to radians in 16.16: pi / 180.
constexpr i64 kFixedDegree = 1143;

i16 ClampToI16(i64 value) {
    return static_cast<i16>(value < INT16_MIN ? INT16_MIN : (value > INT16_MAX ? INT16_MAX : value));
}

// The whole part (toward minus infinity) of value times a 16.16 scale.
i64 WholeProduct(i64 value, Fixed scale) {
    return (value * scale) >> 16;
}

// A 16.16 value rounded to the nearest whole number, halves away from zero.
i64 RoundToWhole(i64 value) {
    const i64 whole = ((value < 0 ? -value : value) + 0x8000) >> 16;
    return value < 0 ? -whole : whole;
}

// Turns points about (0, 0) by an angle in 16.16 degrees, clockwise on the screen.
class CornerTurn {
public:
    explicit CornerTurn(Fixed angle) {
        // The whole angle rounded up, negated, in 0..359.
        const i64 up = (i64{angle} + 0xFFFF) >> 16;
        turn_ = angle == 0 ? 0 : static_cast<i32>(((-up % 360) + 360) % 360);
        if (turn_ % 90 != 0) {
            const Fixed theta = static_cast<Fixed>(-i64{angle} * kFixedDegree / kFixedOne);
            cos_ = FixedCos(theta);
            sin_ = FixedSin(theta);
        }
    }

    void Apply(i64& x, i64& y) const {
        const i64 x0 = x;
        switch (turn_) {
            case 0:
                break;
            case 90:
                x = y;
                y = -x0;
                break;
            case 180:
                x = -x0;
                y = -y;
                break;
            case 270:
                x = -y;
                y = x0;
                break;
            default:
                x = RoundToWhole(x0 * cos_ + y * sin_);
                y = RoundToWhole(-x0 * sin_ + y * cos_);
                break;
        }
    }

private:
    i32 turn_ = 0;
    Fixed cos_ = kFixedOne;
    Fixed sin_ = 0;
};

// Mirrored scales would reverse the corners; swapping restores top-left, top-right, bottom-right,
// bottom-left.
void KeepCornerOrder(i64 xs[4], i64 ys[4], bool mirror_x, bool mirror_y) {
    if (mirror_x) {
        std::swap(xs[0], xs[1]);
        std::swap(xs[3], xs[2]);
    }
    if (mirror_y) {
        std::swap(ys[0], ys[3]);
        std::swap(ys[1], ys[2]);
    }
}

// Moves the corners by (px, py) and stores them with their bounding box.
void StoreCorners(const i64 xs[4], const i64 ys[4], i64 px, i64 py, Picture& piece) {
    for (int i = 0; i < 4; ++i)
        piece.corners[i] = Point{ClampToI16(xs[i] + px), ClampToI16(ys[i] + py)};
    Rect box{piece.corners[0].x, piece.corners[0].y, piece.corners[0].x, piece.corners[0].y};
    for (int i = 1; i < 4; ++i) {
        const Point& c = piece.corners[i];
        box.x0 = c.x < box.x0 ? c.x : box.x0;
        box.y0 = c.y < box.y0 ? c.y : box.y0;
        box.x1 = c.x > box.x1 ? c.x : box.x1;
        box.y1 = c.y > box.y1 ? c.y : box.y1;
    }
    piece.bounds = box;
}

Fixed Negated(Fixed scale) {
    return scale == INT32_MIN ? INT32_MAX : -scale;
}

}  // namespace

void Picture::UpdateCorners() {
    if (!frame)
        return;
    const i64 left = -WholeProduct(offset_x, scale_x);
    const i64 top = -WholeProduct(offset_y, scale_y);
    const i64 right = WholeProduct(frame->w, scale_x) + left;
    const i64 bottom = WholeProduct(frame->h, scale_y) + top;
    i64 xs[4] = {left, right, right, left};
    i64 ys[4] = {top, top, bottom, bottom};
    KeepCornerOrder(xs, ys, scale_x < 0, scale_y < 0);
    const CornerTurn turn(angle);
    for (int i = 0; i < 4; ++i)
        turn.Apply(xs[i], ys[i]);
    StoreCorners(xs, ys, x, y, *this);
}

void GetPictureSize(const Picture* picture, i32& width, i32& height) {
    width = 0;
    height = 0;
    if (!picture)
        return;
    i32 x0 = picture->corners[0].x, x1 = x0;
    i32 y0 = picture->corners[0].y, y1 = y0;
    for (const Picture* piece = picture; piece; piece = piece->next) {
        for (const Point& c : piece->corners) {
            x0 = c.x < x0 ? c.x : x0;
            x1 = c.x > x1 ? c.x : x1;
            y0 = c.y < y0 ? c.y : y0;
            y1 = c.y > y1 ? c.y : y1;
        }
    }
    width = x1 - x0;
    height = y1 - y0;
}

bool GetPictureInkTop(const Picture* picture, i32& top) {
    top = 0;
    bool found = false;
    for (const Picture* piece = picture; piece && picture->frame; piece = piece->next) {
        const i32 row = piece->frame && (piece->flags & kPictureDrawable) ? FirstInkRow(*piece->frame) : -1;
        if (row < 0)
            continue;
        const bool upright = piece->scale_x == kFixedOne && piece->scale_y == kFixedOne && piece->angle == 0;
        const i32 at = piece->bounds.y0 + (upright ? row : 0);
        top = found && top < at ? top : at;
        found = true;
    }
    return found;
}

i32 Render2D::DrawPicture(const Picture& params, const Picture* picture, i32 depth, const ColorRemap* remap) {
    if (!picture || !picture->frame)
        return 0;
    const Fixed sx = params.scale_x;
    const Fixed sy = params.scale_y;
    const i64 ox = WholeProduct(params.offset_x, sx);
    const i64 oy = WholeProduct(params.offset_y, sy);
    const CornerTurn turn(params.angle);
    for (const Picture* piece = picture; piece; piece = piece->next) {
        if (!(piece->flags & kPictureDrawable))
            continue;
        i64 xs[4];
        i64 ys[4];
        for (int i = 0; i < 4; ++i) {
            xs[i] = WholeProduct(piece->corners[i].x, sx) - ox;
            ys[i] = WholeProduct(piece->corners[i].y, sy) - oy;
        }
        KeepCornerOrder(xs, ys, sx < 0, sy < 0);
        for (int i = 0; i < 4; ++i)
            turn.Apply(xs[i], ys[i]);

        Picture& drawn = placed_;
        StoreCorners(xs, ys, params.x, params.y, drawn);
        drawn.frame = piece->frame;
        drawn.flags = piece->flags;
        drawn.depth = params.depth + piece->depth;
        drawn.scale_x = piece->scale_x < 0 ? Negated(sx) : sx;
        drawn.scale_y = piece->scale_y < 0 ? Negated(sy) : sy;
        drawn.color_mask = params.color_mask & piece->color_mask;
        drawn.alpha = static_cast<u8>((params.alpha * (piece->alpha + 1)) >> 8);
        drawn.darkness = static_cast<u8>(params.darkness + piece->darkness);
        AddPictureItem(&drawn, depth, remap);
    }
    return 0;
}

}  // namespace lumora
