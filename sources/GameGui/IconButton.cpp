// IconButton: the icon's placement and its submission under the button picture's flush.
#include "sources/GameGui/IconButton.h"

using namespace lumora;

// Keeps an icon's picture and cached size, and places the icon inside the button by the icon's own
// alignment. DrawIcon relies on the size stored by SetIcon, so a picture assigned straight to the
// field would be placed by the previous size.
void IconButton::SetIcon(const lumora::Picture* new_icon) {
    icon = new_icon;
    PictureSize(icon, icon_width, icon_height);
}

void IconButton::DrawIcon(Render2D* render) {
    if (!icon)
        return;
    const i32 px = screen_x + Alignment::Offset(icon_alignment, Alignment::AlignCenterX,
                                                Alignment::AlignRight, width, icon_width);
    const i32 py = screen_y + Alignment::Offset(icon_alignment, Alignment::AlignCenterY,
                                                Alignment::AlignBottom, height, icon_height);
    Submit(render, icon, px, py, kFixedOne, kFixedOne, 255, 1);
}

void IconButton::Draw(Render2D* render) {
    DrawIcon(render);
    DrawPicture(render);
    DrawChildren(render);
    // Cleared last, once the icon, the button picture and the children have all been drawn.
    dirty = 0;
}
