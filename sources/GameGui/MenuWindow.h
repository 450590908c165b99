// Window placement shared by the menus: the window frame sized to its picture and centred, and the frame
// that carries the window picture over a menu's content.
#pragma once

#include "engine/core/types.h"

namespace lumora {
struct Picture;
}

class Frame;
class MenuBase;

// Sizes window_frame to the window picture (the frame's own or the one a separate frame draws over the
// content) plus the margins and centres it on the menu; in layout variant 0 the client area takes the
// window's rectangle. Runs after MenuBase::Layout.
void CenterWindowFrame(MenuBase* menu, const lumora::Picture* picture, lumora::i16 extra_width = 0,
                       lumora::i16 extra_height = 0);

// In layout variant 0, the client area one pixel inside the window frame at the left, top and right.
void InsetClientArea(MenuBase* menu);
// Leaves the client area without background picture: the window picture is the whole window.
void RemoveClientBackground(MenuBase* menu);

// A frame that draws the window picture over the content: the picture, not focusable, disabled.
void SetupFakeWindowFrame(Frame* fake, const lumora::Picture* picture);
// Puts that frame over the whole window frame.
void PlaceFakeWindowFrame(Frame* fake, const MenuBase* menu);
