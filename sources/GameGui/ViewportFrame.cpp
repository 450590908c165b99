// ViewportFrame: the clip scope around the children's drawing.
#include "sources/GameGui/ViewportFrame.h"

#include "engine/core/geometry.h"
#include "engine/render/render2d.h"

using namespace lumora;

// Makes a focusable container whose children draw inside a temporarily narrowed viewport.
ViewportFrame::ViewportFrame() {
    SetFocusable(true);
}

void ViewportFrame::Draw(Render2D* render) {
    const i32 saved_x = render->viewport_x;
    const i32 saved_y = render->viewport_y;
    const i32 saved_w = render->viewport_w;
    const i32 saved_h = render->viewport_h;
    Rect area{screen_x, screen_y, static_cast<i16>(screen_x + width), static_cast<i16>(screen_y + height)};
    area.Intersect(render->clip_rect);
    // Earlier drawing has to go out under the old viewport; the second flush likewise sends the
    // children's drawing before the old viewport returns.
    render->Flush();
    render->SetViewportRect(area);
    DrawChildren(render);
    dirty = 0;
    render->Flush();
    render->SetViewport(saved_x, saved_y, saved_w, saved_h);
}
