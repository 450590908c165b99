// ClippedFrame: the background frame that follows the clipped frame's size.
#include "sources/GameGui/ClippedFrame.h"

using namespace lumora;

ClippedFrame::ClippedFrame() {
    AddChild(&background);
    SetFocusable(true);
}

void ClippedFrame::SetSize(i16 w, i16 h) {
    background.SetSize(w, h);
    Widget::SetSize(w, h);
}

void ClippedFrame::SetWidth(i16 w) {
    background.SetWidth(w);
    Widget::SetWidth(w);
}

void ClippedFrame::SetHeight(i16 h) {
    background.SetHeight(h);
    Widget::SetHeight(h);
}
