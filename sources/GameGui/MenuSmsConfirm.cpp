// MenuSmsConfirm: the confirmation of one SMS offer.
#include "sources/GameGui/MenuSmsConfirm.h"

#include "engine/system/assert.h"
#include "sources/GameGui/MenuWindow.h"

MenuSmsConfirm::MenuSmsConfirm() = default;

MenuSmsConfirm::~MenuSmsConfirm() = default;

void MenuSmsConfirm::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    SetupFakeWindowFrame(&fr_fake_window_frame, GuiPicture(GPI_FR_MENU_CUT_2));
}

void MenuSmsConfirm::CreateContent() {
    window_frame.AddChild(&fr_fake_window_frame);
    SetLayoutVariant(1);
}

void MenuSmsConfirm::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, GuiPicture(GPI_FR_MENU_CUT_2));
    PlaceFakeWindowFrame(&fr_fake_window_frame, this);
}

void MenuSmsConfirm::SetSmsInfo(const SmsInfo* offer) {
    if (!offer) {
        lumora::ReportAssertFailure("sms_info", __FILE__, __LINE__);
        return;
    }
    sms_info = offer;
    dirty = 1;
}
