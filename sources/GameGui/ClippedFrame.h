// ClippedFrame: a viewport with a background frame that always covers it; the client area of menus.
#pragma once

#include "sources/GameGui/Frame.h"
#include "sources/GameGui/ViewportFrame.h"

class ClippedFrame : public ViewportFrame {
public:
    ClippedFrame();

    // The background takes the size first, then the clipped frame.
    void SetSize(lumora::i16 w, lumora::i16 h) override;
    void SetWidth(lumora::i16 w) override;
    void SetHeight(lumora::i16 h) override;

    Frame background;  // the first child, at (0, 0)
};
