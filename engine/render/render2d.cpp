// Render2D: the engine's 2D renderer: back buffer, depth-sorted draw list, drawing state, image registry.
#include "engine/render/render2d.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/color.h"
#include "engine/core/quick_sort.h"
#include "engine/core/text.h"
#include "engine/render/image.h"
#include "engine/render/image_frame.h"
#include "engine/render/image_runs.h"
#include "engine/render/line_clip.h"
#include "engine/render/picture.h"
#include "engine/render/run_spans.h"
#include "engine/render/screen.h"
#include "engine/system/assert.h"
#include "engine/system/pool.h"
#include "engine/system/system.h"
#include "host/services.h"

namespace lumora {
namespace {

// Gathers pictures and lines as draw items during a frame, then paints them in key order into a
// back buffer of 32-bit words and hands the viewport to the screen code. Init comes first, because
// it takes the buffer and the item arrays from the system's pool; without them the drawing calls
// drop their work. Adding an item copies the current origin, scale, alpha, mask and tints into it,
// so later state changes affect only later items. Flush sorts, draws and empties the list, and
// Present shows the result. A separate registry shares loaded images by lower-case name and drops
// those nobody else holds.
constexpr i32 kMaxScreenSide = 32767;
// Line coordinates beyond this are pulled in so that clipping arithmetic stays within 64 bits.
constexpr i64 kLineLimit = i64{1} << 30;

// count elements of T from the pool, aligned for T (pool addresses are only 4-byte aligned).
template <typename T>
T* TakeFromPool(System* system, u64 count) {
    // The extra alignof(T) - 1 bytes leave room to move the start up to an aligned address.
    const u64 bytes = count * sizeof(T) + alignof(T) - 1;
    // The sum is kept in 64 bits and tested before it is narrowed: a 32767 x 32767 back buffer
    // would need about 4.29 billion bytes and is refused here.
    if (bytes > 0x7FFFFFFF)
        return nullptr;
    void* raw = PoolAlloc(system, static_cast<u32>(bytes));
    if (!raw)
        return nullptr;
    const uintptr_t mask = alignof(T) - 1;
    // Rounds up to the next multiple of the alignment, which is a power of two. With alignment 8,
    // 0x1004 becomes 0x100B and then 0x1008; an aligned address stays as it is.
    return reinterpret_cast<T*>((reinterpret_cast<uintptr_t>(raw) + mask) & ~mask);
}

// Both bounds must fit an i32, since the result is narrowed after the comparison.
i32 Clamp(i64 value, i64 lo, i64 hi) {
    return static_cast<i32>(value < lo ? lo : (value > hi ? hi : value));
}

i16 ClampToI16(i64 value) {
    return static_cast<i16>(Clamp(value, INT16_MIN, INT16_MAX));
}

// What an item's corners (x, y of top-left, top-right, bottom-right and bottom-left) make: an upright
// rectangle, top-left first; all four inside the viewport.
constexpr u32 kCornersUpright = 1;
// This bit is judged against the clip rectangle in force when the item is added, not when it is
// drawn.
constexpr u32 kCornersInside = 2;

// The shape of eight corner coordinates, worked out one by one.
u32 ShapeOfCorners(const i16 c[8], const Rect& clip) {
    // In order: x0 <= x1, y1 <= y2, x3 == x0, x2 == x1, y1 == y0 and y2 == y3. Equal sides pass,
    // so a rectangle of no width or height still counts as upright.
    const bool upright =
        c[0] <= c[2] && c[3] <= c[5] && c[6] == c[0] && c[4] == c[2] && c[3] == c[1] && c[5] == c[7];
    // Upright corners lie inside when the top-left and bottom-right ones do.
    bool inside = clip.Contains(c[0], c[1]) && clip.Contains(c[4], c[5]);
    // In any other shape the remaining two corners can stick out even though the first and third
    // lie inside.
    if (!upright)
        inside = inside && clip.Contains(c[2], c[3]) && clip.Contains(c[6], c[7]);
    return (upright ? kCornersUpright : 0) | (inside ? kCornersInside : 0);
}

// out[2i], out[2i + 1]: corner i less the origin, clamped to the i16 range; returns ShapeOfCorners(out,
// clip). Where the machine has SSE2, all of it in vector registers: reading the corners back from `out`
// would wait for the one wide store to reach the narrow loads.
u32 PlaceUnscaledCorners(const Point corners[4], i16 origin_x, i16 origin_y, const Rect& clip, i16 out[8]) {
#if defined(__SSE2__)
    // The load below reads all four corners as one block of 16 bytes, x and y alternating, so a
    // Point must hold nothing else.
    static_assert(sizeof(Point) == 2 * sizeof(i16), "a corner is two i16");
    const __m128i both = _mm_loadu_si128(reinterpret_cast<const __m128i*>(corners));
    const __m128i origin = _mm_set_epi32(origin_y, origin_x, origin_y, origin_x);
    // Unpacking a value with itself puts it in both halves of a 32-bit lane, and the arithmetic
    // shift then leaves it sign-extended: -5 becomes 0xFFFBFFFB and then -5. The subtraction
    // therefore cannot wrap as it could in 16 bits.
    const __m128i first = _mm_sub_epi32(_mm_srai_epi32(_mm_unpacklo_epi16(both, both), 16), origin);
    const __m128i last = _mm_sub_epi32(_mm_srai_epi32(_mm_unpackhi_epi16(both, both), 16), origin);
    // The pack saturates to the i16 range just as ClampToI16 does in the other branch: 30000 less
    // an origin of -10000 is 40000, stored as 32767.
    const __m128i c = _mm_packs_epi32(first, last);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), c);
    // Corner i of `reversed` is corner 3 - i; `swapped` exchanges corners 0 and 1, and 2 and 3. Upright:
    // x0 == x3 and x1 == x2 against `reversed` (i16 lanes 0 and 2), y0 == y1 and y2 == y3 against
    // `swapped` (lanes 1 and 5); x0 <= x1 (lane 0 of `swapped`) and y1 <= y2 (lane 3 of `reversed`).
    const __m128i reversed = _mm_shuffle_epi32(c, _MM_SHUFFLE(0, 1, 2, 3));
    const __m128i swapped = _mm_shuffle_epi32(c, _MM_SHUFFLE(2, 3, 0, 1));
    // The byte mask has two bits per i16 lane, lane n at bits 2n and 2n + 1. Lanes 0 and 2 give
    // 0x0033, lanes 1 and 5 give 0x0C0C, and all four equalities together give 0x0C3F.
    const u32 equal = (_mm_movemask_epi8(_mm_cmpeq_epi16(c, reversed)) & 0x0033) |
                      (_mm_movemask_epi8(_mm_cmpeq_epi16(c, swapped)) & 0x0C0C);
    // Set bits here mean a wrong order: lane 0 for x0 > x1, lane 3 (0x00C0) for y1 > y2. Testing
    // for "greater" lets equal coordinates pass, as in ShapeOfCorners.
    const u32 after = (_mm_movemask_epi8(_mm_cmpgt_epi16(c, swapped)) & 0x0003) |
                      (_mm_movemask_epi8(_mm_cmpgt_epi16(c, reversed)) & 0x00C0);
    const bool upright = equal == 0x0C3F && after == 0;
    // Each 32-bit lane holds x in its low half and y in its high half, matching the corner layout.
    // The u16 casts keep the sign bits of a negative x out of the y half.
    const __m128i low =
        _mm_set1_epi32(static_cast<u16>(clip.x0) | (static_cast<u32>(static_cast<u16>(clip.y0)) << 16));
    const __m128i high =
        _mm_set1_epi32(static_cast<u16>(clip.x1) | (static_cast<u32>(static_cast<u16>(clip.y1)) << 16));
    // A lane passes when low <= c and c < high, so the maximum edge is outside. All sixteen byte
    // bits must be set, that is, all eight coordinates pass.
    const bool inside =
        _mm_movemask_epi8(_mm_andnot_si128(_mm_cmpgt_epi16(low, c), _mm_cmpgt_epi16(high, c))) == 0xFFFF;
    return (upright ? kCornersUpright : 0) | (inside ? kCornersInside : 0);
#else
    // This branch must give the same corners and shape bits as the vector one, so a change to
    // either belongs in both.
    for (int i = 0; i < 4; ++i) {
        out[2 * i] = ClampToI16(i32{corners[i].x} - origin_x);
        out[2 * i + 1] = ClampToI16(i32{corners[i].y} - origin_y);
    }
    return ShapeOfCorners(out, clip);
#endif
}

// The RGB565 steps and the 4444 tint word of a shift.
void ComputeTint(const ColorShift& shift, i32& word, i8 steps[3]) {
    // The division truncates toward zero, so equal shifts up and down give equal steps: red 100
    // gives 12 and red -100 gives -12.
    steps[0] = static_cast<i8>(shift.r * 31 / 255);
    steps[1] = static_cast<i8>(shift.g * 63 / 255);
    steps[2] = static_cast<i8>(shift.b * 31 / 255);
    const i32 channels[3] = {shift.r, shift.g, shift.b};
    const i32 shifts[3] = {8, 4, 0};
    const i32 signs[3] = {0x4000, 0x2000, 0x1000};
    // Each channel gives the upper four bits of its magnitude as a nibble, plus a flag bit when it
    // is positive. For r = -100, g = 40, b = 0 the nibbles are 6, 2 and 0 and only green's flag is
    // set, so the word is 0x2620.
    word = 0;
    for (int i = 0; i < 3; ++i) {
        const i32 c = channels[i];
        word |= ((c < 0 ? -c : c) >> 4) << shifts[i];
        // A small positive shift such as 5 has a zero nibble but still sets its flag.
        if (c > 0)
            word |= signs[i];
    }
}

void LogNumber(System* system, const char* text, u32 number) {
    system->line = text;
    system->line += UIntToStr(number);
    system->Log(system->line);
}

void LogImageLine(System* system, const char* text, const String& name) {
    // The shared line is overwritten before name is appended, so name must not be system->line
    // itself.
    system->line = text;
    system->line += name;
    system->line += " Available free memory : ";
    system->line += UIntToStr(host::AvailablePhysicalMemory());
    system->Log(system->line);
}

}  // namespace

Render2D::Render2D() = default;

Render2D::~Render2D() {
    ReleaseImages();
}

bool Render2D::Init(i32 red, i32 green, i32 blue) {
    return Init(kScreenWidth, kScreenHeight, red, green, blue);
}

bool Render2D::Init(i32 screen_width, i32 screen_height, i32 red, i32 green, i32 blue) {
    system = System::Current();
    LM_ASSERT(system != nullptr, false);
    // Widths and heights are narrowed to i16 whenever a Rect is made from them, which is why a
    // side may not pass 32767.
    LM_ASSERT(screen_width > 0 && screen_width <= kMaxScreenSide && screen_height > 0 &&
                  screen_height <= kMaxScreenSide,
              false);
    LM_ASSERT(red >= 1 && red <= 8 && green >= 1 && green <= 8 && blue >= 1 && blue <= 8, false);
    pack = system->GetPackDir();
    width = screen_width;
    height = screen_height;
    bpp = 16;
    LogNumber(system, "Free memory before Render2D init : ", host::AvailablePhysicalMemory());
    system->line = "Init Render2D : width=";
    system->line += IntToStr(width);
    system->line += " height=";
    system->line += IntToStr(height);
    system->line += " bpp=";
    system->line += IntToStr(bpp);
    system->Log(system->line);

    direct_color = 0;
    force_filter = 0;
    // The table belongs to the system and is only pointed to here; EnableDirectColor has the
    // system build its contents.
    color_table = system->color_table;
    work_palette.Resize(ColorTable::kMaxColors);
    saved_palette.Resize(ColorTable::kMaxColors);

    red_bits = red;
    green_bits = green;
    blue_bits = blue;
    present_mode = Screen::DetectPresentMode();

    PoolMark mark(system);
    // Widening before the product keeps it exact. With sides of at most 32767 it also fits the u32
    // that buffer_words holds.
    const u64 words = u64{static_cast<u32>(width)} * static_cast<u32>(height);
    back_buffer = TakeFromPool<u32>(system, words);
    // A span per row of the screen in either orientation, so that a rotation keeps one per row.
    const i32 rows = width > height ? width : height;
    // Each request is made only if the one before succeeded, so a non-null sort_before at the end
    // proves that all the arrays were obtained.
    spans = back_buffer ? TakeFromPool<SpanRecord>(system, static_cast<u32>(rows)) : nullptr;
    items = spans ? TakeFromPool<DrawItem>(system, kMaxItems) : nullptr;
    item_ptrs = items ? TakeFromPool<DrawItem*>(system, kMaxItems) : nullptr;
    sort_words = item_ptrs ? TakeFromPool<u64>(system, kMaxItems) : nullptr;
    sort_before = sort_words ? TakeFromPool<DrawItem*>(system, kMaxItems) : nullptr;
    const bool taken = sort_before != nullptr;
    if (!taken)
        back_buffer = nullptr, spans = nullptr, items = nullptr, item_ptrs = nullptr, sort_words = nullptr;
    // Kept so that SetScreen can check a new size against what was really taken. On failure the
    // zero capacities make AddPictureItem and DrawLine refuse every item, and the null buffer
    // stops Clear, Present and the drawing in Flush.
    buffer_words = taken ? static_cast<u32>(words) : 0;
    span_count = taken ? rows : 0;
    item_capacity = ptr_capacity = taken ? kMaxItems : 0;
    slots_used = item_count = 0;
    color_shift = ColorShift();
    palette_shift = ColorShift();
    ComputeTint(color_shift, tint_word, tint_steps);
    ComputeTint(palette_shift, palette_tint_word, palette_steps);
    tint_exempt = nullptr;
    color = 0;
    origin_x = origin_y = 0;
    scale_x = scale_y = kFixedOne;

    LogNumber(system, "Render2D system memory pool size used : ", static_cast<u32>(system->pool_used));
    LogNumber(system, "Free memory after Render2D init : ", host::AvailablePhysicalMemory());

    alpha = 255;
    color_mask = 0xFFFF;
    rotation = 0;
    // The scaled origin must be worked out before SetViewport, whose cull rectangle is derived
    // from it and from the scales set above.
    UpdateScaledOrigin();
    SetViewport(0, 0, width, height);
    mark.Restore();
    // Even when this is false the drawing state has been set up, so later drawing calls find empty
    // arrays and not stale values.
    return taken;
}

void Render2D::EnableDirectColor() {
    direct_color = 1;
    // Uses the channel widths stored by Init, so the table is built only when Init has run first.
    if (system && system->color_table)
        system->BuildColorTable(red_bits, green_bits, blue_bits);
}

void Render2D::SetScreen(i32 screen_width, i32 screen_height, i32 screen_rotation) {
    LM_ASSERT(screen_width > 0 && screen_width <= kMaxScreenSide && screen_height > 0 &&
              screen_height <= kMaxScreenSide);
    // The buffer is reused, never taken again. One made for 240 x 320 has 76800 words and 320
    // spans, so it can also serve as 320 x 240.
    LM_ASSERT(!back_buffer ||
              (u64{static_cast<u32>(screen_width)} * static_cast<u32>(screen_height) <= buffer_words &&
               screen_height <= span_count));
    width = screen_width;
    height = screen_height;
    rotation = screen_rotation;
    // Clear and Present now cover the whole new screen, while items are still clipped to
    // clip_rect, which is narrowed below only if it reaches past that screen.
    vp_x0 = vp_y0 = 0;
    vp_x1 = width;
    vp_y1 = height;
    const Rect screen{0, 0, static_cast<i16>(width), static_cast<i16>(height)};
    if (clip_rect.x0 < 0 || clip_rect.y0 < 0 || clip_rect.x1 > width || clip_rect.y1 > height) {
        clip_rect.Intersect(screen);
        UpdateCullRect();
    }
}

void Render2D::Clear() {
    if (!back_buffer)
        return;
    // With direct colour, color is a 444 value and needs converting; otherwise its low 16 bits are
    // stored as they are.
    const u32 colour16 = direct_color ? Color444To565(color) : (color & 0xFFFF);
    FillRows(vp_x0, vp_x1, vp_y0, vp_y1, back_buffer, width, colour16);
}

void Render2D::Present() {
    // Runs before the null check, so the frame is counted even when there is nothing to show.
    ImageRuns::NextFrame();
    if (!back_buffer)
        return;
    const Rect viewport{static_cast<i16>(vp_x0), static_cast<i16>(vp_y0), static_cast<i16>(vp_x1),
                        static_cast<i16>(vp_y1)};
    // Only the direct-colour paths look at rotation; the plain path is not given it.
    if (!direct_color)
        Screen::PresentPlain(color_table, present_mode, back_buffer, viewport, width, height);
    else if (rotation == 0)
        Screen::Present(red_bits, green_bits, blue_bits, present_mode, color_table, back_buffer, viewport,
                        width, height);
    else
        Screen::PresentRotated(red_bits, green_bits, blue_bits, color_table, back_buffer, viewport, width,
                               height, rotation);
}

void Render2D::FillRows(i32 x0, i32 x1, i32 y0, i32 y1, u32* buffer, i32 pitch, u32 colour16) {
    // The fill replaces the low half of each word and keeps the high half, as RasterLine does, so
    // neither disturbs what is held there.
    const u32 low = colour16 & 0xFFFF;
    for (i32 y = y0; y < y1; ++y) {
        u32* row = buffer + i64{y} * pitch;
        i32 x = x0;
        // Whole groups of eight come first, then the rest: for x from 3 to 21 the groups start at
        // 3 and 11 and the tail writes 19 and 20.
        for (; x + 8 <= x1; x += 8) {
            for (i32 i = 0; i < 8; ++i)
                row[x + i] = (row[x + i] & 0xFFFF0000u) | low;
        }
        for (; x < x1; ++x)
            row[x] = (row[x] & 0xFFFF0000u) | low;
    }
}

void Render2D::SetColorShift(const ColorShift& shift) {
    color_shift.Set(shift.r, shift.g, shift.b);
    // The derived forms are computed once here and copied into each picture item, so items already
    // in the list keep the tint they were added with.
    ComputeTint(color_shift, tint_word, tint_steps);
}

void Render2D::SetPaletteShift(const ColorTable* exempt, const ColorShift& shift) {
    tint_exempt = exempt;
    palette_shift.Set(shift.r, shift.g, shift.b);
    ComputeTint(palette_shift, palette_tint_word, palette_steps);
}

void Render2D::SetViewport(i32 x, i32 y, i32 w, i32 h) {
    // The requested rectangle is kept unclipped in the viewport_ fields; the vp_ fields below hold
    // the part that lies on the screen.
    viewport_x = x;
    viewport_y = y;
    viewport_w = w;
    viewport_h = h;
    viewport_half_w = w / 2;
    viewport_half_h = h / 2;
    vp_x0 = Clamp(x, 0, width);
    vp_y0 = Clamp(y, 0, height);
    // Using vp_x0 as the lower bound makes a negative or off-screen width an empty range, not a
    // reversed one. On a screen 240 wide, x = -10 with w = 100 gives 0 to 90, and x = 300 with w =
    // 50 gives 240 to 240. The 64-bit sum cannot overflow.
    vp_x1 = Clamp(i64{x} + w, vp_x0, width);
    vp_y1 = Clamp(i64{y} + h, vp_y0, height);
    clip_rect = Rect{static_cast<i16>(vp_x0), static_cast<i16>(vp_y0), static_cast<i16>(vp_x1),
                     static_cast<i16>(vp_y1)};
    UpdateCullRect();
}

void Render2D::SetOrigin(i16 x, i16 y) {
    origin_x = x;
    origin_y = y;
    UpdateScaledOrigin();
    UpdateCullRect();
}

void Render2D::UpdateScaledOrigin() {
    // The origin is turned into 16.16 before scaling, so 10 at scale 1.5 gives 15.0. The shift
    // below rounds down: -5 at that scale is -7.5 and becomes -8.
    scaled_origin_x = FixedMul(static_cast<Fixed>(i32{origin_x} * kFixedOne), scale_x);
    scaled_origin_y = FixedMul(static_cast<Fixed>(i32{origin_y} * kFixedOne), scale_y);
    scaled_origin_int_x = static_cast<i16>(scaled_origin_x >> 16);
    scaled_origin_int_y = static_cast<i16>(scaled_origin_y >> 16);
}

void Render2D::UpdateCullRect() {
    // 1 / scale in 16.16 is 2^32 / scale.
    auto inverse = [](Fixed scale) -> Fixed {
        // A zero scale has no inverse; one is used instead, which avoids a division by zero.
        if (scale == 0)
            return kFixedOne;
        // A scale of 2.0 (131072) gives 32768, which is 0.5. The clamp is for tiny scales: a raw
        // scale of 1 would give 2^32, too large for a Fixed.
        return Clamp((i64{1} << 32) / scale, -INT32_MAX, INT32_MAX);
    };
    // The clip rectangle is carried back through origin and scale into the pieces' own
    // coordinates, so AddPictureItem can test bounds without transforming them. With a clip of 0
    // to 240, a scaled origin of 20 and scale 2, it becomes 20 to 260 and then 10 to 130. It must
    // be updated whenever the clip, origin or scale changes.
    cull_rect.x0 = ClampToI16(i64{clip_rect.x0} + scaled_origin_int_x);
    cull_rect.x1 = ClampToI16(i64{clip_rect.x1} + scaled_origin_int_x);
    cull_rect.y0 = ClampToI16(i64{clip_rect.y0} + scaled_origin_int_y);
    cull_rect.y1 = ClampToI16(i64{clip_rect.y1} + scaled_origin_int_y);
    cull_rect.Scale(inverse(scale_x), inverse(scale_y));
}

void Render2D::AddPictureItem(const Picture* piece, i32 depth, const ColorRemap* remap) {
    if (!piece || !piece->frame || !(piece->flags & kPictureDrawable) || !piece->bounds.Intersects(cull_rect))
        return;
    // A piece never takes the last slot, though a line may. When the list is full the item is
    // dropped without notice.
    if (slots_used + 1 >= item_capacity || item_count >= ptr_capacity)
        return;
    // The slot is filled in place but claimed only at the end, so the return on zero alpha below
    // leaves it for the next item.
    DrawItem& item = items[slots_used];
    item.key = depth + piece->depth;
    // Adding one makes 255 neutral: 256 * a >> 8 is a. At alpha 127 a piece alpha of 255 becomes
    // 128 * 255 >> 8 = 127, and at alpha 0 the product always shifts down to nothing.
    item.item_alpha = static_cast<u8>(((alpha + 1) * piece->alpha) >> 8);
    if (item.item_alpha == 0)
        return;

    item.item_mask = static_cast<u16>(color_mask & piece->color_mask);
    item.item_darkness = piece->darkness;
    item.item_tint_word = static_cast<u16>(tint_word);
    std::memcpy(item.item_tint_steps, tint_steps, sizeof tint_steps);
    std::memcpy(item.item_palette_steps, palette_steps, sizeof palette_steps);
    item.item_tint_exempt = tint_exempt;
    item.item_flags = 0;
    if (piece->scale_x < 0)
        item.item_flags |= kItemMirrorX;
    if (piece->scale_y < 0)
        item.item_flags |= kItemMirrorY;
    item.item_frame = piece->frame;
    item.item_color = 0;

    u32 shape;
    // At scale one the multiplications are not needed, and the corners can be placed and tested
    // together.
    if (scale_x == kFixedOne && scale_y == kFixedOne) {
        shape = PlaceUnscaledCorners(piece->corners, scaled_origin_int_x, scaled_origin_int_y, clip_rect,
                                     item.item_corners);
    } else {
        for (int i = 0; i < 4; ++i) {
            // The shift rounds down, also below zero: -3 at scale 1.5 is -4.5 and becomes -5. The
            // origin taken off afterwards is already scaled.
            const i64 x = (i64{piece->corners[i].x} * scale_x) >> 16;
            const i64 y = (i64{piece->corners[i].y} * scale_y) >> 16;
            item.item_corners[2 * i] = ClampToI16(x - scaled_origin_int_x);
            item.item_corners[2 * i + 1] = ClampToI16(y - scaled_origin_int_y);
        }
        shape = ShapeOfCorners(item.item_corners, clip_rect);
    }
    item.kind = (shape & kCornersUpright) ? kItemUprightPiece : kItemPiece;
    if (shape & kCornersInside)
        item.item_flags |= kItemInsideViewport;

    if (direct_color) {
        const Image* image = piece->frame->image.Get();
        item.item_palette = image ? image->GetPalette(piece->frame->palette_index) : nullptr;
        item.item_remap = remap;
    } else {
        // Slots are reused from frame to frame, so unused fields must be cleared or they would
        // keep an earlier item's pointers.
        item.item_palette = nullptr;
        item.item_remap = nullptr;
    }
    ++slots_used;
    item_ptrs[item_count++] = &item;
}

void Render2D::DrawLine(i32 x0, i32 y0, i32 x1, i32 y1, u32 rgb, i32 depth) {
    auto to_screen = [](i32 coordinate, i16 origin, Fixed scale) {
        // Here the origin is taken off before scaling, while pieces are scaled first and then lose
        // the scaled origin. Coordinate 100 with origin 20 at scale 1.5 lands on 120.
        return Clamp(((i64{coordinate} - origin) * scale) >> 16, -kLineLimit, kLineLimit);
    };
    LineSegment segment{to_screen(x0, origin_x, scale_x), to_screen(y0, origin_y, scale_y),
                        to_screen(x1, origin_x, scale_x), to_screen(y1, origin_y, scale_y)};
    // Clipping now also guarantees that the end points fit the i16 corners they are stored in
    // below.
    if (!ClipLine(clip_rect, segment))
        return;
    if (slots_used >= item_capacity || item_count >= ptr_capacity)
        return;
    DrawItem& item = items[slots_used++];
    item = DrawItem{};
    item.key = depth;
    item.kind = kItemLine;
    // Only the low 12 bits are kept, a 444 colour; RasterLine converts it or adds the top nibble
    // when it draws.
    item.item_color = rgb & 0xFFF;
    item.item_corners[0] = static_cast<i16>(segment.x0);
    item.item_corners[1] = static_cast<i16>(segment.y0);
    item.item_corners[2] = static_cast<i16>(segment.x1);
    item.item_corners[3] = static_cast<i16>(segment.y1);
    item_ptrs[item_count++] = &item;
}

void Render2D::DrawRect(i32 x0, i32 y0, i32 x1, i32 y1, u32 rgb, i32 depth) {
    // The sides run from corner to corner around the outline and are clipped one by one, so a
    // rectangle takes up to four items and may be drawn in part when the list fills up.
    DrawLine(x0, y0, x1, y0, rgb, depth);
    DrawLine(x1, y0, x1, y1, rgb, depth);
    DrawLine(x1, y1, x0, y1, rgb, depth);
    DrawLine(x0, y1, x0, y0, rgb, depth);
}

void Render2D::Flush() {
    items_flushed += static_cast<u32>(item_count);
    // Pieces mostly arrive in drawing order; distinct ascending keys have but one sorted order.
    i32 ascending = 1;
    // The test is strict, so keys 1, 2, 2, 3 still go through the sort. Equal keys may change
    // places there, and skipping it would alter which of them is drawn on top.
    while (ascending < item_count && item_ptrs[ascending - 1]->key < item_ptrs[ascending]->key)
        ++ascending;
    if (ascending < item_count)
        SortDrawList(item_ptrs, 0, item_count - 1);
    // The observer sees the list after sorting and before drawing, even when there is no back
    // buffer.
    if (flush_observer)
        flush_observer(flush_observer_context, *this, item_ptrs, item_count);
    // A few items at a time: the unscaled pieces among them are looked up first (item, frame, image,
    // converted rows) and drawn after, in order with the others, so that the processor overlaps their
    // lookups instead of waiting for each in turn behind the rows before it. Fewer of them than an image
    // keeps converted rows for: no lookup of a window gives up rows that one before it handed out.
    constexpr i32 kWindow = 4;
    static_assert(kWindow < ImageRuns::kMaxEntries, "a window's lookups keep each other's rows");
    RunParams runs[kWindow];
    Unscaled prepared[kWindow];
    for (i32 first = 0; back_buffer && first < item_count; first += kWindow) {
        // The last window may be short: ten items are handled as 4, 4 and 2.
        const i32 n = item_count - first < kWindow ? item_count - first : kWindow;
        // This pass only looks things up. Drawing must wait for the second pass, which keeps the
        // sorted order among pieces, lines and other shapes.
        for (i32 i = 0; i < n; ++i) {
            const DrawItem& item = *item_ptrs[first + i];
            prepared[i] = item.kind == kItemUprightPiece ? PrepareUnscaled(item, runs[i]) : Unscaled::kOther;
        }
        for (i32 i = 0; i < n; ++i) {
            DrawItem& item = *item_ptrs[first + i];
            if (prepared[i] == Unscaled::kReady)
                DrawRunRows(runs[i]);
            else if (prepared[i] == Unscaled::kHidden)
                continue;
            else if (prepared[i] == Unscaled::kSpans)
                BlitPieceUpright(item, true);
            else if (item.kind == kItemLine)
                RasterLine(item);
            else
                DrawPieceItem(item);
        }
    }
    // Emptying both counts hands every slot back, so item pointers seen during this flush are
    // overwritten by the next items added.
    slots_used = 0;
    item_count = 0;
}

void Render2D::SortDrawList(DrawItem** list, i32 first, i32 last) const {
    if (first >= last)
        return;
    DrawItem** const part = list + first;
    const i32 count = last - first + 1;
    // The word and pointer arrays hold kMaxItems entries; a longer list, or one sorted without
    // them, is compared through the pointers instead.
    if (count > kMaxItems || !sort_words || !sort_before) {
        QuickSort(part, count, [](const DrawItem* a, const DrawItem* b) { return a->key < b->key; });
        return;
    }
    // The same quicksort over words that hold an item's key in the high half (biased, so that the words'
    // unsigned order is the keys' order) and its place in the list in the low half, compared by the key
    // half alone: the same comparisons and exchanges as over the pointers, so equal keys end in the same
    // order, but over contiguous words instead of a load through a pointer each.
    constexpr u64 kKeyHalf = ~u64{0} << 32;
    u64* const words = sort_words;
    DrawItem** const before = sort_before;
    for (i32 i = 0; i < count; ++i) {
        before[i] = part[i];
        // Flipping the top bit maps keys -1, 0 and 1 to 0x7FFFFFFF, 0x80000000 and 0x80000001,
        // which are in order as unsigned numbers. Two items with key 5 at places 7 and 2 compare
        // as not less either way, so their places do not influence the sort.
        words[i] = u64{static_cast<u32>(part[i]->key) ^ 0x80000000u} << 32 | static_cast<u32>(i);
    }
    // key(a) < key(b) exactly when a lies below b with its place cleared.
    QuickSort(words, count, [](u64 a, u64 b) { return a < (b & kKeyHalf); });
    // The low half of each sorted word is the item's old place. It is read from the copy because
    // part is being overwritten.
    for (i32 i = 0; i < count; ++i)
        part[i] = before[static_cast<u32>(words[i])];
}

void Render2D::RasterLine(const DrawItem& item) {
    LineSegment segment{item.item_corners[0], item.item_corners[1], item.item_corners[2],
                        item.item_corners[3]};
    // Items were clipped when added, but SetScreen may have changed the size since. The writes
    // below are unchecked, so the ends are tested once more.
    const Rect screen{0, 0, static_cast<i16>(width), static_cast<i16>(height)};
    if (!screen.Contains(segment.x0, segment.y0) || !screen.Contains(segment.x1, segment.y1)) {
        if (!ClipLine(screen, segment))
            return;
    }
    // Running the line downwards makes dy zero or more, which leaves only x with a direction to
    // choose.
    if (segment.y1 < segment.y0)
        segment = {segment.x1, segment.y1, segment.x0, segment.y0};
    const u32 colour = direct_color ? Color444To565(item.item_color) : (0xF000 | item.item_color);
    auto plot = [this, colour](i32 x, i32 y) {
        // The row offset uses the current width as pitch, so a line must be drawn with the same
        // width the rest of the frame uses.
        u32& word = back_buffer[i64{y} * width + x];
        word = (word & 0xFFFF0000u) | colour;
    };

    const i32 dx = segment.x1 - segment.x0;
    const i32 dy = segment.y1 - segment.y0;
    const i32 step_x = dx < 0 ? -1 : 1;
    const i32 adx = dx < 0 ? -dx : dx;
    i32 x = segment.x0;
    i32 y = segment.y0;
    if (adx >= dy) {
        // y after i steps: y0 + (2 i dy + adx) / (2 adx), rounded down.
        i32 error = adx;
        // For dx = 4 and dy = 2 the error starts at 4 and the five pixels fall on rows 0, 1, 1, 2,
        // 2. Since dy is at most adx, one subtraction per step is enough. A line of no length
        // plots its single pixel and ends.
        for (i32 i = 0; i <= adx; ++i) {
            plot(x, y);
            x += step_x;
            error += 2 * dy;
            if (error >= 2 * adx) {
                error -= 2 * adx;
                ++y;
            }
        }
    } else {
        // The same walk with the axes exchanged, one pixel per row: dy = 3 and adx = 1 give column
        // offsets 0, 0, 1, 1. dy is at least 1 here because it exceeds adx.
        i32 error = dy;
        for (i32 i = 0; i <= dy; ++i) {
            plot(x, y);
            ++y;
            error += 2 * adx;
            if (error >= 2 * dy) {
                error -= 2 * dy;
                x += step_x;
            }
        }
    }
}

void Render2D::DrawPieceItem(DrawItem& item) {
    // Upright pieces that Flush could not prepare as unscaled also come here and are drawn with
    // the default second argument, unlike the kSpans case.
    switch (PieceLayoutOf(item)) {
        case PieceLayout::Upright:
            BlitPieceUpright(item);
            break;
        case PieceLayout::Rotate90:
            BlitPieceRot90(item);
            break;
        case PieceLayout::Rotate180:
            BlitPieceRot180(item);
            break;
        case PieceLayout::Rotate270:
            BlitPieceRot270(item);
            break;
        case PieceLayout::General:
            BlitPiece(item);
            break;
    }
}

RefPtr<Image> Render2D::FindImage(const String& name) const {
    // Only the requested name is lowered, on a copy; the stored names are compared as they are, so
    // they must already be in lower case to match.
    String lowered = name;
    ToLower(lowered);
    for (const RefPtr<Image>& image : images) {
        if (image->name == lowered)
            return image;
    }
    return RefPtr<Image>();
}

void Render2D::ReleaseUnusedImages() {
    // Walking from the end means an erase only shifts entries that were already checked.
    for (u32 i = images.size(); i-- > 0;) {
        // A count of one means that the registry holds the last reference.
        if (images[i]->refcount == 1)
            images.erase(images.begin() + i, images.begin() + i + 1);
    }
}

RefPtr<Image> Render2D::LoadImage(const String& name) {
    // The lookup comes before the clean-up on purpose: found is a second reference, so an image
    // that only the registry held survives and is not loaded again.
    RefPtr<Image> found = FindImage(name);
    ReleaseUnusedImages();
    if (found)
        return found;
    RefPtr<Image> image = Image::Create();
    // On failure nothing has been registered, and the new image goes away with its local
    // reference.
    if (!Image::Load(image.Get(), this, name))
        return RefPtr<Image>();
    if (system && system->log_level > 0)
        LogImageLine(system, "Image loaded : ", name);
    // The registry's reference alone does not keep the image: if the caller lets go, the next
    // LoadImage removes it.
    images.push_back(image);
    return image;
}

void Render2D::ReleaseImages() {
    for (u32 i = images.size(); i-- > 0;) {
        // The name is copied because the erase may destroy the image, and the log line is written
        // after it. An image still referenced elsewhere only leaves the registry.
        String name = images[i]->name;
        images.erase(images.begin() + i, images.begin() + i + 1);
        if (system && system->log_level > 0)
            LogImageLine(system, "Image deleted : ", name);
    }
}

}  // namespace lumora
