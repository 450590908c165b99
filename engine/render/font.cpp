// Font: loading from ".fnt" glyph tables and their images, drawing and measuring text.
#include "engine/render/font.h"

#include <cstdint>
#include <type_traits>

#include "engine/core/byte_stream.h"
#include "engine/core/text.h"
#include "engine/pack/pack_dir.h"
#include "engine/render/picture.h"
#include "engine/render/render2d.h"
#include "engine/system/system.h"

namespace lumora {
namespace {

constexpr u32 kFntGlyphSize = 11;

// First code unit of each frame list.
constexpr i32 kListFirst[Font::kFrameLists] = {32, 161, 256, 1025, 0xE000};

i16 ClampToI16(i64 value) {
    return static_cast<i16>(value < INT16_MIN ? INT16_MIN : (value > INT16_MAX ? INT16_MAX : value));
}

i32 ClampToI32(i64 value) {
    return static_cast<i32>(value < INT32_MIN ? INT32_MIN : (value > INT32_MAX ? INT32_MAX : value));
}

i64 ScaleBy(i64 value, Fixed scale) {
    return (value * scale) >> 16;
}

void LogLoadError(Render2D* render, const char* what, const String& file) {
    System* system = render->system;
    if (!system)
        return;
    system->line = "ERROR: ";
    system->line += what;
    system->line += " `";
    system->line += file;
    system->line += "`.";
    system->Log(system->line);
}

// One glyph record as stored.
struct FntGlyph {
    u16 code;
    u8 image, x, y, w, h, left, top, right, extra;
};

bool ReadGlyph(ByteStream& in, FntGlyph& glyph) {
    return in.ReadU16(glyph.code) && in.ReadU8(glyph.image) && in.ReadU8(glyph.x) && in.ReadU8(glyph.y) &&
           in.ReadU8(glyph.w) && in.ReadU8(glyph.h) && in.ReadU8(glyph.left) && in.ReadU8(glyph.top) &&
           in.ReadU8(glyph.right) && in.ReadU8(glyph.extra);
}

// Each unit of a text as a code: wide units as they are, narrow bytes as signed values.
i32 CodeOf(char16_t unit) {
    return unit;
}
i32 CodeOf(char unit) {
    return static_cast<i8>(unit);
}

}  // namespace

Font::~Font() {
    Clear();
    for (Vector<ImageFrame>& list : glyph_frames)
        list.clear();
    images.clear();
}

i32 Font::GlyphIndex(i32 code) {
    if (code >= 32 && code <= 126)
        return code - 32;
    if (code >= 161 && code <= 383)
        return code - 66;
    if (code >= 1025 && code <= 1105)
        return code - 707;
    if (code >= 0xE000 && code <= 0xE013)
        return code - 0xDE71;
    return -1;
}

GlyphFrameSlot Font::FrameSlot(i32 code) {
    i32 list;
    if (code >= 32 && code <= 126)
        list = 0;
    else if (code >= 161 && code <= 255)
        list = 1;
    else if (code >= 256 && code <= 383)
        list = 2;
    else if (code >= 1025 && code <= 1105)
        list = 3;
    else if (code >= 0xE000 && code <= 0xE013)
        list = 4;
    else
        return {0, 0};
    return {list, code - kListFirst[list]};
}

void Font::ResetGlyphs() {
    for (Vector<ImageFrame>& list : glyph_frames)
        list.clear();
    images.clear();
    for (i32 i = 0; i < kGlyphCount; ++i) {
        glyph_w[i] = 0;
        glyph_h[i] = 0;
        glyph_metrics[i] = GlyphMetrics();
    }
    line_height = 0;
}

i32 Font::Load(const String& name, Font* font, Render2D* render) {
    if (!font || !render)
        return 0;
    font->ResetGlyphs();
    font->render = render;
    font->name = name;
    ToLower(font->name);

    PackDir* pack = render->pack;
    const u32 log_missing = pack ? pack->log_missing : 0;
    if (pack)
        pack->SetLogMissing(false);
    for (i32 i = 0; i < kMaxImages; ++i) {
        String image_name = font->name;
        image_name += IntToStr(i).c_str();
        RefPtr<Image> image = render->LoadImage(image_name);
        if (!image)
            break;
        font->images.push_back(image);
    }
    if (pack)
        pack->log_missing = log_missing;
    if (font->images.empty()) {
        String first = font->name;
        first += "0";
        LogLoadError(render, "Can't load font image", first);
        return font->FailLoad();
    }

    String file = font->name;
    file += ".fnt";
    ByteStream in;
    if (!pack || !pack->LoadFile(file.c_str(), in) || !font->ReadGlyphTable(in, file))
        return font->FailLoad();
    return 1;
}

bool Font::ReadGlyphTable(ByteStream& in, const String& file) {
    u16 count = 0;
    i16 spacing = 0, lines = 0;
    if (!in.ReadU16(count) || !in.ReadI16(spacing) || !in.ReadI16(lines) ||
        in.Remaining() < u32{count} * kFntGlyphSize) {
        LogLoadError(render, "Truncated font file", file);
        return false;
    }
    file_char_spacing = char_spacing = spacing;
    file_line_spacing = line_spacing = lines;
    line_height = 0;
    for (u32 i = 0; i < count; ++i) {
        FntGlyph glyph;
        if (!ReadGlyph(in, glyph)) {
            LogLoadError(render, "Truncated font file", file);
            return false;
        }
        if (glyph.image >= images.size()) {
            LogLoadError(render, "Font glyph names a missing image in", file);
            return false;
        }
        // A code without a glyph index would land on the space's frame.
        const i32 index = GlyphIndex(glyph.code);
        if (index < 0)
            continue;
        const GlyphFrameSlot at = FrameSlot(glyph.code);
        Vector<ImageFrame>& list = glyph_frames[at.list];
        if (list.size() < static_cast<u32>(at.slot) + 1)
            list.resize(static_cast<u32>(at.slot) + 1);
        ImageFrame& frame = list[static_cast<u32>(at.slot)];
        frame.Set(images[glyph.image], glyph.x, glyph.y, glyph.w, glyph.h, true, -1);
        glyph_w[index] = static_cast<u16>(frame.w);
        glyph_h[index] = static_cast<u16>(frame.h);
        glyph_metrics[index] = GlyphMetrics{glyph.left, glyph.top, glyph.right, glyph.extra};
        if (glyph.top + 1 > line_height)
            line_height = static_cast<u16>(glyph.top + 1);
    }
    return true;
}

i32 Font::FailLoad() {
    Clear();
    images.clear();
    return 0;
}

void Font::Clear() {
    name.clear();
    for (Vector<ImageFrame>& list : glyph_frames)
        list.clear();
    if (render)
        render->ReleaseUnusedImages();
    alpha = 255;
    scale_x = kFixedOne;
    scale_y = kFixedOne;
    depth = 0;
    color = 0xFFF;
    angle = 0;
    color_shift = ColorShift();
}

const ImageFrame* Font::DrawnFrame(i32 code) const {
    if (GlyphIndex(code) < 0)
        return nullptr;
    const GlyphFrameSlot at = FrameSlot(code);
    const Vector<ImageFrame>& list = glyph_frames[at.list];
    if (static_cast<u32>(at.slot) >= list.size())
        return nullptr;
    const ImageFrame& frame = list[static_cast<u32>(at.slot)];
    return frame.image ? &frame : nullptr;
}

i64 Font::ScaledSpacing() const {
    return scale_x == kFixedOne ? char_spacing : ScaleBy(char_spacing, scale_x);
}

i64 Font::ScaledInkWidth(i32 index) const {
    const GlyphMetrics& metrics = glyph_metrics[index];
    const i64 ink = i64{metrics.right} - metrics.left + 1;
    return scale_x == kFixedOne ? ink : ScaleBy(ink, scale_x);
}

Font::TextObserver Font::text_observer = nullptr;
void* Font::text_observer_context = nullptr;

template <typename Unit>
i32 Font::DrawUnits(const Unit* text, i32 x, i32 y) {
    if (!text || !render)
        return 0;
    const i32 first_slot = render->slots_used;
    const u32 saved_mask = render->GetColorMask();
    const ColorShift saved_tint = render->GetPaletteShift();
    const ColorTable* saved_exempt = render->tint_exempt;
    render->SetColorMask(color);
    render->SetPaletteShift(tint_exempt, ColorShift::Sum(color_shift, saved_tint));

    Picture params;
    params.x = ClampToI16(x);
    params.y = ClampToI16(y);
    params.depth = depth;
    params.angle = angle;
    params.alpha = alpha;
    const bool repeat = repeat_dx != 0 || repeat_dy != 0;
    const i64 spacing = ScaledSpacing();

    i32 draws = 0;
    i64 pen = 0;
    for (i32 i = 0; i < kMaxDrawChars && text[i] != 0; ++i) {
        const i32 code = CodeOf(text[i]);
        const ImageFrame* frame = DrawnFrame(code);
        if (!frame)
            continue;
        const i32 index = GlyphIndex(code);
        const GlyphMetrics& metrics = glyph_metrics[index];
        Picture piece;
        piece.frame = const_cast<ImageFrame*>(frame);
        piece.scale_x = scale_x;
        piece.scale_y = scale_y;
        if (repeat) {
            piece.x = ClampToI16(pen + repeat_dx - metrics.left);
            piece.y = ClampToI16(i64{repeat_dy} - metrics.top);
            piece.UpdateCorners();
            render->DrawPicture(params, &piece, draws++, nullptr);
        }
        piece.x = ClampToI16(pen - metrics.left);
        piece.y = ClampToI16(-i64{metrics.top});
        piece.UpdateCorners();
        render->DrawPicture(params, &piece, draws++, nullptr);
        pen += ScaledInkWidth(index) + spacing;
    }

    render->SetColorMask(saved_mask);
    render->SetPaletteShift(saved_exempt, saved_tint);
    if (text_observer) {
        char16_t units[kMaxDrawChars];
        i32 length = 0;
        for (; length < kMaxDrawChars && text[length] != 0; ++length)
            units[length] = static_cast<char16_t>(static_cast<std::make_unsigned_t<Unit>>(text[length]));
        text_observer(text_observer_context, *this, units, length, x, y, first_slot, render->slots_used);
    }
    return draws;
}

i32 Font::DrawText(const char16_t* text, i32 x, i32 y) {
    return DrawUnits(text, x, y);
}

i32 Font::DrawText(const char* text, i32 x, i32 y) {
    return DrawUnits(text, x, y);
}

i32 Font::DrawChar(char16_t code, i32 x, i32 y) {
    const char16_t text[2] = {code, 0};
    return DrawUnits(text, x, y);
}

void Font::GetTextSize(const char16_t* text, i32& width, i32& height) const {
    width = 0;
    height = 0;
    if (!text)
        return;
    const i64 spacing = ScaledSpacing();
    i64 sum = 0;
    for (const char16_t* at = text; *at != 0; ++at) {
        if (DrawnFrame(*at))
            sum += ScaledInkWidth(GlyphIndex(*at)) + spacing;
    }
    if (sum != 0)
        sum -= spacing;
    width = ClampToI32(sum);
    height = scale_y == kFixedOne ? line_height : ClampToI32(ScaleBy(line_height, scale_y));
}

i32 Font::GetCharWidth(char16_t code) const {
    return DrawnFrame(code) ? ClampToI32(ScaledInkWidth(GlyphIndex(code))) : 0;
}

i32 Font::InkTop(char16_t code) const {
    const ImageFrame* frame = DrawnFrame(code);
    const i32 row = frame ? FirstInkRow(*frame) : -1;
    return row < 0 ? -1 : line_height - glyph_metrics[GlyphIndex(code)].top + row;
}

i32 Font::CountFittingChars(const char16_t* text, i32 width) const {
    if (!text)
        return 0;
    const i64 spacing = ScaledSpacing();
    i64 sum = 0;
    i32 count = 0;
    for (const char16_t* at = text; *at != 0; ++at) {
        if (!DrawnFrame(*at))
            continue;
        const i64 ink = ScaledInkWidth(GlyphIndex(*at));
        if (sum + ink > width)
            break;
        sum += ink + spacing;
        ++count;
    }
    return count;
}

}  // namespace lumora
