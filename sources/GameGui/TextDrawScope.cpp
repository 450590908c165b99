// TextDrawScope: entering and leaving a text widget's clip, alpha and font style.
#include "sources/GameGui/TextDrawScope.h"

#include "engine/core/geometry.h"
#include "engine/render/font.h"
#include "engine/render/render2d.h"
#include "sources/GameGui/Widget.h"

using namespace lumora;

// Brackets a text widget's drawing: the constructor narrows the viewport to the widget's visible
// part and prepares the font, and the destructor undoes both. The two sides are tied by open,
// which is set once that part is known to have an area.
TextDrawScope::TextDrawScope(Render2D* scope_render, const Widget& widget, Font* scope_font, u8 alpha,
                             const ColorShift& tint)
    : render(scope_render), font(scope_font) {
    render->Flush();
    Rect area{widget.screen_x, widget.screen_y, static_cast<i16>(widget.screen_x + widget.width),
              static_cast<i16>(widget.screen_y + widget.height)};
    area.Intersect(render->clip_rect);
    // Leaving with open still false makes the destructor skip its restore, as nothing has been
    // saved yet.
    if (area.x0 == area.x1 || area.y0 == area.y1)
        return;
    open = true;
    saved_x = render->viewport_x;
    saved_y = render->viewport_y;
    saved_w = render->viewport_w;
    saved_h = render->viewport_h;
    saved_alpha = render->GetAlpha();
    render->SetViewportRect(area);
    render->SetAlpha(alpha);
    style.Save(font);
    ResetStyle(font);
    if (font)
        font->color_shift = tint;
}

TextDrawScope::~TextDrawScope() {
    if (!open)
        return;
    style.Restore(font);
    // Queued text must go out before the alpha and viewport change back, or it would be drawn
    // under the outer state.
    render->Flush();
    render->SetAlpha(saved_alpha);
    render->SetViewport(saved_x, saved_y, saved_w, saved_h);
}
