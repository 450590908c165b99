// TextDrawScope: the drawing state a text widget draws in: clipped to its rectangle, its alpha, and the
// font in the plain style with its tint; everything is put back when the scope ends.
#pragma once

#include "engine/core/color_shift.h"
#include "engine/core/types.h"
#include "sources/FontStyle.h"

namespace lumora {
class Font;
class Render2D;
}  // namespace lumora
class Widget;

// Flushes what was queued before, then clips to the widget's rectangle inside the current visible area.
// When they do not meet, Open() is false and nothing else was changed. Otherwise the alpha is the widget's
// and the font (may be null) starts from the plain style with the tint; the destructor restores the font,
// flushes the text drawn meanwhile and restores the alpha and the visible area.
class TextDrawScope {
public:
    TextDrawScope(lumora::Render2D* render, const Widget& widget, lumora::Font* font, lumora::u8 alpha,
                  const lumora::ColorShift& tint);
    ~TextDrawScope();
    TextDrawScope(const TextDrawScope&) = delete;
    TextDrawScope& operator=(const TextDrawScope&) = delete;

    bool Open() const { return open; }

private:
    lumora::Render2D* render;
    lumora::Font* font;
    bool open = false;
    FontStyle style;
    lumora::i32 saved_x = 0;
    lumora::i32 saved_y = 0;
    lumora::i32 saved_w = 0;
    lumora::i32 saved_h = 0;
    lumora::u32 saved_alpha = 0;
};
