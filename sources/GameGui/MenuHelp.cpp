// MenuHelp: the context help window.
#include "sources/GameGui/MenuHelp.h"

MenuHelp::MenuHelp() = default;

MenuHelp::~MenuHelp() = default;

void MenuHelp::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_HELP));
}

void MenuHelp::CreateContent() {
    EnableInputLock();
    SetRightSoftKeyVisible(0);
}

void MenuHelp::Layout() {
    MenuBase::Layout();
    window_frame.SetSize(window_frame.picture_width, window_frame.picture_height);
    window_frame.SetPosition(static_cast<lumora::i16>((width - kClientAreaWidth) >> 1),
                             static_cast<lumora::i16>((height - kClientAreaHeight) >> 1));
}
