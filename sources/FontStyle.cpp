// FontStyle: saving, restoring and resetting a font's drawing state.
#include "sources/FontStyle.h"

#include "engine/render/font.h"

using namespace lumora;

// Save and Restore copy the same seven fields in opposite directions around a widget's own
// drawing. A field handled by only one of them would let the widget's change leak into later text.
// ResetStyle writes fixed defaults instead and needs no earlier Save.
void FontStyle::Save(const Font* font) {
    if (!font) {
        color_shift = ColorShift();
        return;
    }
    scale_x = font->scale_x;
    scale_y = font->scale_y;
    angle = font->angle;
    color = font->color;
    depth = font->depth;
    alpha = font->alpha;
    color_shift = font->color_shift;
}

void FontStyle::Restore(Font* font) const {
    if (!font)
        return;
    font->scale_x = scale_x;
    font->scale_y = scale_y;
    font->angle = angle;
    font->color = color;
    font->depth = depth;
    font->alpha = alpha;
    font->color_shift = color_shift;
}

void ResetStyle(Font* font) {
    if (!font)
        return;
    font->scale_x = kFixedOne;
    font->scale_y = kFixedOne;
    font->color = 0xFFF;
    font->color_shift = ColorShift();
    font->depth = 0;
    font->angle = 0;
    font->alpha = 255;
}
