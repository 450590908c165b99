// Window placement shared by the menus.
#include "sources/GameGui/MenuWindow.h"

#include "sources/GameGui/Frame.h"
#include "sources/GameGui/MenuBase.h"

using namespace lumora;

void CenterWindowFrame(MenuBase* menu, const lumora::Picture* picture, i16 extra_width, i16 extra_height) {
    i16 w = 0;
    i16 h = 0;
    PictureSize(picture, w, h);
    w = static_cast<i16>(w + extra_width);
    h = static_cast<i16>(h + extra_height);
    Frame& window = menu->window_frame;
    window.SetSize(w, h);
    window.SetPosition(static_cast<i16>((menu->width - w) >> 1), static_cast<i16>((menu->height - h) >> 1));
    if (menu->layout_variant == 0) {
        menu->client_area.SetSize(w, h);
        menu->client_area.SetPosition(window.x, window.y);
    }
}

void InsetClientArea(MenuBase* menu) {
    if (menu->layout_variant != 0)
        return;
    const Frame& window = menu->window_frame;
    menu->client_area.SetSize(static_cast<i16>(window.width - 2), static_cast<i16>(window.height - 1));
    menu->client_area.SetPosition(static_cast<i16>(window.x + 1), static_cast<i16>(window.y + 1));
}

void RemoveClientBackground(MenuBase* menu) {
    menu->client_area.background.SetPicture(nullptr);
    menu->client_area.background.SetSize(0, 0);
}

void SetupFakeWindowFrame(Frame* fake, const lumora::Picture* picture) {
    fake->SetPicture(picture);
    fake->SetFocusable(false);
    fake->SetEnabled(false);
}

void PlaceFakeWindowFrame(Frame* fake, const MenuBase* menu) {
    fake->SetPosition(0, 0);
    fake->SetSize(menu->window_frame.width, menu->window_frame.height);
}
