// ViewportFrame: a widget that clips the drawing of its children to its own rectangle.
#pragma once

#include "sources/GameGui/Widget.h"

class ViewportFrame : public Widget {
public:
    ViewportFrame();

    // Flushes what came before, narrows the renderer's visible area to the intersection with this
    // rectangle, draws the children, flushes them and puts the previous area back. Nested viewports clip
    // to all their rectangles.
    void Draw(lumora::Render2D* render) override;
};
