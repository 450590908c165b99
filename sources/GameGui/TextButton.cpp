// TextButton: the caption that follows the button's size.
#include "sources/GameGui/TextButton.h"

using namespace lumora;

// The caption is a child widget whose size follows the button's, because each size setter repeats
// its change on it; its centring then needs no offsets.
TextButton::TextButton() {
    AddChild(&caption);
    caption.SetAlignment(Alignment::kCentered);
}

void TextButton::SetSize(i16 w, i16 h) {
    caption.SetSize(w, h);
    Widget::SetSize(w, h);
}

void TextButton::SetWidth(i16 w) {
    caption.SetWidth(w);
    Widget::SetWidth(w);
}

void TextButton::SetHeight(i16 h) {
    caption.SetHeight(h);
    Widget::SetHeight(h);
}
