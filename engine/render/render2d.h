// Render2D: the engine's 2D renderer: back buffer, depth-sorted draw list, drawing state, image registry.
#pragma once

#include "engine/core/color_shift.h"
#include "engine/core/geometry.h"
#include "engine/core/ref_ptr.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "engine/math/fixed.h"
#include "engine/render/color_table.h"
#include "engine/render/draw_item.h"
#include "engine/render/picture.h"

namespace lumora {

class ColorRemap;
class Image;
class PackDir;
class System;
struct RunParams;

// One screen row of a quad walked by the plain-mode general blitter: the leftmost and rightmost x with
// the 16.16 texture coordinates at each.
struct SpanRecord {
    i32 left_x, right_x;
    i32 left_u, left_v;
    i32 right_u, right_v;
};

// Game code submits picture pieces, lines and rectangles with a depth key; Flush sorts the list by key and
// draws it into the back buffer; Present hands the viewport to the display. Every state setter affects
// later submissions only. The back buffer, the list, the spans and the sort's scratch live in the system
// pool's scratch space: they hold meaningful data only from a frame's clear to its present.
class Render2D {
public:
    static constexpr i32 kMaxItems = 5000;
    // The logical screen of the desktop build.
    static constexpr i32 kScreenWidth = 320;
    static constexpr i32 kScreenHeight = 240;

    Render2D();
    ~Render2D();
    Render2D(const Render2D&) = delete;
    Render2D& operator=(const Render2D&) = delete;

    // Desktop: the logical screen size with the display's channel widths.
    bool Init(i32 red, i32 green, i32 blue);
    // Takes the current system and its pack directory, the present mode from Screen::DetectPresentMode, logs
    // the start-up lines and takes the buffers from the pool, restoring the pool mark at once. False without
    // a system, for a size outside 1..32767 or a channel width outside 1..8, or when the pool cannot hold the
    // buffers.
    bool Init(i32 screen_width, i32 screen_height, i32 red, i32 green, i32 blue);

    // Switches to direct-colour mode (RGB565 back buffer) and refills the system's colour table from
    // RGB565 to the display's channel widths.
    void EnableDirectColor();
    bool IsDirectColor() const { return direct_color != 0; }
    i32 GetWidth() const { return width; }
    i32 GetHeight() const { return height; }
    i32 GetRotation() const { return rotation; }
    // After a screen rotation: new size and rotation, viewport edges reset to the whole screen. The size
    // must fit the back buffer taken at Init; the clip rectangle keeps its value where it lies on the
    // new screen and is cut to it otherwise.
    void SetScreen(i32 screen_width, i32 screen_height, i32 screen_rotation);

    // Fills the viewport with the current colour.
    void Clear();
    // Hands the back buffer's viewport to the display (Screen), turned by the rotation in direct-colour
    // mode.
    void Present();
    // Writes colour16 into the low half of every word of rows y0..y1 - 1, columns x0..x1 - 1.
    static void FillRows(i32 x0, i32 x1, i32 y0, i32 y1, u32* buffer, i32 pitch, u32 colour16);

    // State. Colours are 12-bit 0xRGB.
    void SetColor(u32 rgb) { color = 0xF000 | (rgb & 0xFFF); }
    void SetAlpha(u32 a) { alpha = a & 0xFF; }
    u32 GetAlpha() const { return alpha; }
    void SetColorMask(u32 rgb) { color_mask = 0xF000 | (rgb & 0xFFF); }
    u32 GetColorMask() const { return color_mask; }
    void SetColorShift(const ColorShift& shift);
    const ColorShift& GetColorShift() const { return color_shift; }
    // exempt: colours the palette tint leaves alone; may be null.
    void SetPaletteShift(const ColorTable* exempt, const ColorShift& shift);
    const ColorShift& GetPaletteShift() const { return palette_shift; }
    // Items are clipped when drawn, so callers flush before changing the viewport. The edges and the clip
    // rectangle are kept inside the screen.
    void SetViewport(i32 x, i32 y, i32 w, i32 h);
    void SetViewportRect(const Rect& rect) {
        SetViewport(rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0);
    }
    // The world point shown at the screen's top-left.
    void SetOrigin(i16 x, i16 y);
    Point GetOrigin() const { return Point{origin_x, origin_y}; }

    // Adds one draw item for a picture piece; skipped when the piece is null, has no frame, is not
    // drawable, lies outside the cull rectangle, comes out fully transparent, or the list holds 4999 items.
    void AddPictureItem(const Picture* piece, i32 depth, const ColorRemap* remap);
    // Submits every drawable piece of the chain, its corners taken through the transform of params
    // (scales, pivot offset, angle, position) and its depth, colour mask, alpha and darkness combined
    // with those of params; a piece is mirrored when exactly one of params and the piece mirrors it.
    // remap recolours the pieces (may be null). Nothing happens when picture is null or its first piece
    // has no frame. Returns 0.
    i32 DrawPicture(const Picture& params, const Picture* picture, i32 depth, const ColorRemap* remap);
    // Adds one line item in world coordinates, clipped to the viewport; skipped when nothing remains or the
    // list is full.
    void DrawLine(i32 x0, i32 y0, i32 x1, i32 y1, u32 rgb, i32 depth);
    // The four lines (x0,y0)-(x1,y0), (x1,y0)-(x1,y1), (x1,y1)-(x0,y1), (x0,y1)-(x0,y0).
    void DrawRect(i32 x0, i32 y0, i32 x1, i32 y1, u32 rgb, i32 depth);
    // Sorts the list by depth key, draws every item, and empties the list.
    void Flush();
    // Sorts items[first..last] by ascending key with QuickSort's middle pivot: equal keys end in the order
    // that sort of the pointers themselves leaves them in. Up to kMaxItems items are sorted in the scratch
    // taken at Init; nothing is allocated.
    void SortDrawList(DrawItem** list, i32 first, i32 last) const;
    // Called by Flush with the sorted list before it draws it (measurements compare the items with other
    // drawers); the list is empty again after Flush.
    using FlushObserver = void (*)(void* context, const Render2D& render, DrawItem* const* list, i32 count);

    // The registered image of that name (A-Z compared without case), or a newly loaded one; null when it
    // cannot be loaded. Images held by the registry alone are dropped first.
    RefPtr<Image> LoadImage(const String& name);
    RefPtr<Image> FindImage(const String& name) const;
    // Drops every image that only the registry holds.
    void ReleaseUnusedImages();
    // Drops every image, last first, logging each when the log level is above 0.
    void ReleaseImages();

    System* system = nullptr;
    SpanRecord* spans = nullptr;  // one per screen row
    i32 span_count = 0;           // rows the spans were taken for: the larger side of the screen
    DrawItem* items = nullptr;
    DrawItem** item_ptrs = nullptr;  // the order that is sorted
    i32 item_capacity = 0;
    i32 slots_used = 0;  // item records taken
    i32 ptr_capacity = 0;
    i32 item_count = 0;                      // pointers taken
    // SortDrawList's scratch, kMaxItems of each: a word per item (key and place) and the list before the
    // sort.
    u64* sort_words = nullptr;
    DrawItem** sort_before = nullptr;
    u32 items_flushed = 0;                   // items every Flush so far has drawn; for measurements
    FlushObserver flush_observer = nullptr;  // null: Flush calls nothing
    void* flush_observer_context = nullptr;
    i32 width = 0;  // back buffer size in pixels; the row pitch is width words
    i32 height = 0;
    i32 bpp = 16;
    i32 vp_x0 = 0, vp_y0 = 0, vp_x1 = 0, vp_y1 = 0;  // viewport edges, maximum exclusive
    i32 red_bits = 0, green_bits = 0, blue_bits = 0;
    u32* back_buffer = nullptr;
    u32 buffer_words = 0;  // words the back buffer was taken with
    i32 present_mode = 0;
    i32 tint_word = 0;  // 4444 form of color_shift
    ColorShift color_shift;
    i8 tint_steps[3] = {0, 0, 0};  // RGB565 form of color_shift
    i32 palette_tint_word = 0;
    ColorShift palette_shift;
    i8 palette_steps[3] = {0, 0, 0};
    const ColorTable* tint_exempt = nullptr;
    u32 color = 0;  // 0xF000 | 0xRGB
    i32 viewport_x = 0, viewport_y = 0, viewport_w = 0, viewport_half_w = 0, viewport_h = 0,
        viewport_half_h = 0;
    Rect clip_rect;  // the viewport in screen pixels
    Rect cull_rect;  // the viewport in world coordinates
    i16 origin_x = 0, origin_y = 0;
    Fixed scale_x = kFixedOne, scale_y = kFixedOne;
    Fixed scaled_origin_x = 0, scaled_origin_y = 0;  // origin * scale
    i16 scaled_origin_int_x = 0, scaled_origin_int_y = 0;
    u32 alpha = 255;  // multiplied into every picture
    u32 color_mask = 0xFFFF;
    Vector<RefPtr<Image>> images;
    PackDir* pack = nullptr;
    u32* color_table = nullptr;  // the system's 64K-entry table
    u32 direct_color = 0;
    u32 force_filter = 0;       // non-zero: the blitters always filter
    ColorTable work_palette;    // the colours a masked or darkened blit reads; 256 entries after Init
    i32 remap_index[256] = {};  // palette entry each remap pair replaced during a blit, or -1
    ColorTable saved_palette;   // the frame's palette before a palette tint; 256 entries after Init
    i32 rotation = 0;           // 0, 90, 180 or 270

private:
    // DrawPicture's piece placed under the transform, made once: AddPictureItem reads only the fields
    // DrawPicture sets on it for each piece.
    Picture placed_;

    void UpdateScaledOrigin();
    void UpdateCullRect();
    // Draws one line item with Bresenham's algorithm.
    void RasterLine(const DrawItem& item);
    // Draws one picture-piece item with the blitter its layout needs.
    void DrawPieceItem(DrawItem& item);
    // runs_asked: the image's converted rows were asked for the piece already and not given.
    void BlitPieceUpright(DrawItem& item, bool runs_asked = false);
    // What PrepareUnscaled found for an item.
    enum class Unscaled : u8 {
        kOther,   // not such a piece, or its rows cannot be drawn straight: DrawPieceItem draws it
        kHidden,  // such a piece outside the viewport: nothing to draw
        kReady,   // such a piece: the record holds its rows, for DrawRunRows
        kSpans,   // such a piece whose image has no converted rows for it (yet): drawn through the spans
    };
    // An upright piece drawn unmirrored at its frame's size, straight from the image's rows converted under
    // its palette effects: the record of those rows.
    Unscaled PrepareUnscaled(const DrawItem& item, RunParams& p);
    void BlitPieceRot90(DrawItem& item);
    void BlitPieceRot180(DrawItem& item);
    void BlitPieceRot270(DrawItem& item);
    void BlitPiece(DrawItem& item);
};

}  // namespace lumora
