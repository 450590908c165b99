// RasterTriangle: covers one textured triangle with filtered, blended spans, clipped to the viewport.
#include "engine/render/span_blitters.h"

namespace lumora {

namespace {

// Vertices further out than this (pixels or texels) are not drawn; inside it every product below fits
// in 64 bits. Draw items carry 16-bit coordinates, far inside.
constexpr i64 kMaxCoordinate = i64{1} << 20;

// One edge of a chain, stepped a row at a time. x is 16.16 and exact; u and v (16.16, left edges only)
// wrap like every texture coordinate.
struct Edge {
    i64 x = 0, x_step = 0;
    u32 u = 0, v = 0, u_step = 0, v_step = 0;
    i64 rows = 0;

    void Advance(i64 n) {
        x += x_step * n;
        u += u_step * static_cast<u32>(n);
        v += v_step * static_cast<u32>(n);
        rows -= n;
    }
};

// The vertices of one side, from the top vertex to the bottom one, and the edge being walked.
struct Chain {
    const TriangleVertex* vertex[3] = {};
    i32 vertex_count = 0;
    i32 next = 0;  // index of the start vertex of the edge after the current one
    Edge edge;

    // Sets up the next edge that covers at least one row; false when the chain reached the bottom.
    // Vertices lie on whole pixels, so an edge's rows are its height and its values need no pre-step;
    // the slope per row is the 16.16 difference over the rows, truncated toward zero.
    bool NextEdge(bool textured) {
        while (next + 1 < vertex_count) {
            const TriangleVertex& a = *vertex[next];
            const TriangleVertex& b = *vertex[next + 1];
            ++next;
            const i64 rows = i64{b.y} - a.y;
            if (rows <= 0)
                continue;
            edge.rows = rows;
            edge.x = i64{a.x} * 65536;
            edge.x_step = (i64{b.x} - a.x) * 65536 / rows;
            if (textured) {
                edge.u = static_cast<u32>(a.u) << 16;
                edge.v = static_cast<u32>(a.v) << 16;
                edge.u_step = static_cast<u32>((i64{b.u} - a.u) * 65536 / rows);
                edge.v_step = static_cast<u32>((i64{b.v} - a.v) * 65536 / rows);
            }
            return true;
        }
        return false;
    }
};

bool InRange(const TriangleVertex& p) {
    return p.x >= -kMaxCoordinate && p.x <= kMaxCoordinate && p.y >= -kMaxCoordinate &&
           p.y <= kMaxCoordinate && p.u >= -kMaxCoordinate && p.u <= kMaxCoordinate &&
           p.v >= -kMaxCoordinate && p.v <= kMaxCoordinate;
}

// (gradient * fraction) >> 16 modulo 2^32, for a 16.16 fraction below one; exact in its low 32 bits
// whatever the size of the gradient.
u32 FractionStep(i64 gradient, i64 fraction) {
    return static_cast<u32>((static_cast<u64>(gradient) * static_cast<u64>(fraction)) >> 16);
}

}  // namespace

void TriangleSpans(const TriangleVertex vertices[3], const TriangleClip& clip, TriangleSpanVisitor visit,
                   void* context) {
    const TriangleVertex& p0 = vertices[0];
    const TriangleVertex& p1 = vertices[1];
    const TriangleVertex& p2 = vertices[2];
    if (!InRange(p0) || !InRange(p1) || !InRange(p2))
        return;
    const i64 area = (i64{p0.x} - p2.x) * (i64{p1.y} - p2.y) - (i64{p1.x} - p2.x) * (i64{p0.y} - p2.y);
    if (area == 0)
        return;
    const i64 du_dx =
        ((i64{p0.u} - p2.u) * (i64{p1.y} - p2.y) - (i64{p1.u} - p2.u) * (i64{p0.y} - p2.y)) * 65536 / area;
    const i64 dv_dx =
        ((i64{p0.v} - p2.v) * (i64{p1.y} - p2.y) - (i64{p1.v} - p2.v) * (i64{p0.y} - p2.y)) * 65536 / area;

    i32 top = 0, bottom = 0;
    for (i32 i = 1; i < 3; ++i) {
        if (vertices[i].y < vertices[top].y)
            top = i;
        if (vertices[i].y > vertices[bottom].y)
            bottom = i;
    }
    // The chain that follows the vertex order forwards is the left side and carries u and v.
    Chain left, right;
    for (i32 i = top;; i = (i + 1) % 3) {
        left.vertex[left.vertex_count++] = &vertices[i];
        if (i == bottom)
            break;
    }
    for (i32 i = top;; i = (i + 2) % 3) {
        right.vertex[right.vertex_count++] = &vertices[i];
        if (i == bottom)
            break;
    }
    if (!left.NextEdge(true) || !right.NextEdge(false))
        return;

    TriangleSpan span;
    span.du = static_cast<u32>(du_dx);
    span.dv = static_cast<u32>(dv_dx);
    i64 y = vertices[top].y;
    while (y < clip.y1) {
        i64 step = 1;
        if (y < clip.y0) {
            // Rows above the viewport are stepped over in one go.
            step = left.edge.rows < right.edge.rows ? left.edge.rows : right.edge.rows;
            if (clip.y0 - y < step)
                step = clip.y0 - y;
        } else {
            i64 x_start = (left.edge.x + 0xFFFF) >> 16;
            i64 x_end = (right.edge.x + 0xFFFF) >> 16;
            const i64 fraction = x_start * 65536 - left.edge.x;
            u32 u = left.edge.u + FractionStep(du_dx, fraction);
            u32 v = left.edge.v + FractionStep(dv_dx, fraction);
            if (x_start < clip.x0) {
                const u32 cut = static_cast<u32>(clip.x0 - x_start);
                u += static_cast<u32>(du_dx) * cut;
                v += static_cast<u32>(dv_dx) * cut;
                x_start = clip.x0;
            }
            if (x_end > clip.x1)
                x_end = clip.x1;
            if (x_start < x_end) {
                span.y = y;
                span.x = x_start;
                span.count = static_cast<i32>(x_end - x_start);
                span.u = u;
                span.v = v;
                visit(context, span);
            }
        }
        left.edge.Advance(step);
        right.edge.Advance(step);
        y += step;
        if (left.edge.rows == 0 && !left.NextEdge(true))
            break;
        if (right.edge.rows == 0 && !right.NextEdge(false))
            break;
    }
}

void RasterTriangle(const TriangleVertex vertices[3], const TriangleTarget& target, const i8 tint[3]) {
    struct Draw {
        const TriangleTarget& target;
        void (*span)(const SpanParams&);
        SpanParams params;
    };
    const bool tinted = tint[0] != 0 || tint[1] != 0 || tint[2] != 0;
    Draw draw{target, tinted ? SpanFilterTintBlend : SpanFilterBlend, SpanParams{}};
    SpanParams& params = draw.params;
    params.palette = target.palette;
    params.indices = target.indices;
    params.u_mask = target.u_mask;
    params.v_mask = target.v_mask;
    params.row_shift = target.row_shift;
    params.level = target.level;
    params.tint[0] = tint[0];
    params.tint[1] = tint[1];
    params.tint[2] = tint[2];
    const TriangleClip clip{target.vp_x0, target.vp_y0, target.vp_x1, target.vp_y1};
    TriangleSpans(
        vertices, clip,
        [](void* context, const TriangleSpan& span) {
            Draw& d = *static_cast<Draw*>(context);
            const u32 shift = static_cast<u32>(d.target.row_shift) & 15;
            d.params.dest = d.target.buffer + span.y * d.target.pitch + span.x;
            d.params.count = span.count;
            d.params.u = span.u;
            d.params.v = span.v << shift;
            d.params.du = static_cast<i32>(span.du);
            d.params.dv = static_cast<i32>(span.dv << shift);
            d.span(d.params);
        },
        &draw);
}

}  // namespace lumora
