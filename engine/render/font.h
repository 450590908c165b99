// Font: a bitmap font that draws UTF-16 text from glyph frames cut out of a few images.
#pragma once

#include "engine/core/color_shift.h"
#include "engine/core/ref_ptr.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "engine/math/fixed.h"
#include "engine/render/image.h"
#include "engine/render/image_frame.h"

namespace lumora {

class ByteStream;
class ColorTable;
class Render2D;

// Where a glyph stands relative to the pen and the text position; each value comes from one byte.
struct GlyphMetrics {
    i16 left = 0;   // first column of the glyph's ink: the frame column that lands on the pen
    i16 top = 0;    // frame rows above the text position
    i16 right = 0;  // last column of the ink: the advance is right - left + 1 plus the spacing
    i16 extra = 0;  // stored with the glyph, not used for drawing
};

// The frame list and the place in it that hold a code unit's glyph.
struct GlyphFrameSlot {
    i32 list;
    i32 slot;
};

// Text is drawn as one picture piece per glyph, each white glyph taking the font's colour (the renderer's
// colour mask) and tint (added to the renderer's palette tint). Measuring counts exactly the characters
// that drawing draws: those with a glyph index and a frame loaded for it.
class Font {
public:
    static constexpr i32 kGlyphCount = 419;
    static constexpr i32 kFrameLists = 5;
    // Characters one DrawText call draws at most.
    static constexpr i32 kMaxDrawChars = 255;
    // Glyph images probed at most: a glyph record's image number is one byte.
    static constexpr i32 kMaxImages = 256;
    static constexpr i32 kDefaultDepth = 100000;

    Font() = default;
    // Clears, then releases the frame lists and the images.
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The glyph index 0..418 of a code unit, or -1 when the font has no place for it: 32-126, 161-383,
    // 1025-1105 and 0xE000-0xE013 have one. Negative codes (bytes above 127 of narrow text) have none.
    static i32 GlyphIndex(i32 code);
    // The frame list and slot of a code unit's glyph; codes without a glyph index give list 0, slot 0.
    static GlyphFrameSlot FrameSlot(i32 code);

    // Loads the glyph images "<name>0", "<name>1", ... (lower-cased; the pack's missing-file line is off
    // while probing) and the glyph table "<name>.fnt". Images and glyphs of an earlier load are dropped
    // first; the drawing state is kept. 1 on success; 0 with the font cleared (Clear) and its images
    // released when no image exists, the ".fnt" is missing or truncated, or a glyph names an image the
    // font does not have (the last two log an "ERROR: " line). Glyph records whose code has no glyph
    // index are passed over.
    static i32 Load(const String& name, Font* font, Render2D* render);
    // Empties the name and the glyph frames, lets the renderer drop images only its registry holds, and
    // resets alpha 255, scales 1.0, depth 0, colour 0xFFF, angle 0 and the tint. `images` keeps its
    // references.
    void Clear();

    // Draws at most 255 characters, stopping at a 0 unit, with the text position (the glyphs' baseline)
    // at (x, y); characters without a glyph are passed over without advancing. Each glyph draw's depth is
    // `depth` plus the number of draws made before it in this call, so later glyphs lie above earlier
    // ones. Returns the number of glyph draws (two per glyph while a repeat offset is set); 0 for null.
    i32 DrawText(const char16_t* text, i32 x, i32 y);
    // Narrow text: bytes 32-126 draw, bytes above 127 have no glyph.
    i32 DrawText(const char* text, i32 x, i32 y);
    // One character drawn as a one-character text.
    i32 DrawChar(char16_t code, i32 x, i32 y);

    // Width: the advances of the drawn characters less one spacing (none for a width of 0); height: the
    // line height. Both scaled when the font is. (0, 0) for null. Not limited to 255 characters.
    void GetTextSize(const char16_t* text, i32& width, i32& height) const;
    // The character's ink width right - left + 1, scaled; 0 for a character the font does not draw.
    i32 GetCharWidth(char16_t code) const;
    // Rows from the top of a line (the text position less the line height) down to the first row of the
    // character's ink, at the font's own size (the scales are not applied); -1 for a character the font
    // does not draw or whose glyph holds no ink.
    i32 InkTop(char16_t code) const;
    // How many of the drawn characters fit into width pixels: each adds its width, and the spacing after
    // it once it fits; characters the font does not draw are passed over uncounted. 0 for null.
    i32 CountFittingChars(const char16_t* text, i32 width) const;
    // Whether the code unit has a glyph index.
    static bool IsKnownChar(char16_t code) { return GlyphIndex(code) != -1; }

    // Test hook: told after every DrawText and DrawChar with the code units given (up to the 0 unit, at most
    // 255; narrow bytes widened), the text position and the renderer's item slots [first_slot, end_slot)
    // its glyph draws took. Null in the programs.
    using TextObserver = void (*)(void* context, const Font& font, const char16_t* text, i32 length, i32 x,
                                  i32 y, i32 first_slot, i32 end_slot);
    static TextObserver text_observer;
    static void* text_observer_context;

    Fixed scale_x = kFixedOne;
    Fixed scale_y = kFixedOne;
    // When either is non-zero every glyph is drawn twice: first moved by this offset, then in place.
    i16 repeat_dx = 0;
    i16 repeat_dy = 0;
    Fixed angle = 0;                          // degrees, handed to the drawing parameters
    u32 color = 0xFFF;                        // 12-bit 0xRGB: the colour mask while text draws
    ColorShift color_shift;                   // added to the renderer's palette tint while text draws
    const ColorTable* tint_exempt = nullptr;  // colours the tint leaves alone; not owned
    i32 depth = kDefaultDepth;                // depth key base of the text
    Render2D* render = nullptr;
    Vector<RefPtr<Image>> images;  // the glyph images in load order
    // Glyph frames: 32-126, 161-255, 256-383, 1025-1105, 0xE000-0xE013, each list by code from its first.
    Vector<ImageFrame> glyph_frames[kFrameLists];
    String name;                // lower-cased
    i16 file_char_spacing = 0;  // as stored in the file
    i16 char_spacing = 0;       // pixels between glyphs, in use
    i16 file_line_spacing = 0;
    i16 line_spacing = 0;           // read by the text widgets
    u16 glyph_w[kGlyphCount] = {};  // each glyph frame's size, by glyph index
    u16 glyph_h[kGlyphCount] = {};
    GlyphMetrics glyph_metrics[kGlyphCount];
    u8 alpha = 255;
    u16 line_height = 0;  // the largest top + 1 of all glyphs

private:
    // The frame the character draws with, or null when the font does not draw it.
    const ImageFrame* DrawnFrame(i32 code) const;
    // The spacing between glyphs at the current x scale.
    i64 ScaledSpacing() const;
    // The pen advance of a drawn character's ink, without the spacing.
    i64 ScaledInkWidth(i32 index) const;
    // Drops the glyph frames and images and zeroes the metrics.
    void ResetGlyphs();
    // Reads the ".fnt" header and glyph records into the frame lists; false, with an "ERROR: " line, for
    // a truncated file or a glyph naming an image the font does not have.
    bool ReadGlyphTable(ByteStream& in, const String& file);
    // Clears the font and releases its images; returns 0.
    i32 FailLoad();
    template <typename Unit>
    i32 DrawUnits(const Unit* text, i32 x, i32 y);
};

}  // namespace lumora
