// MenuError: the one message box.
#include "sources/GameGui/MenuError.h"

#include "engine/core/color_shift.h"
#include "engine/system/assert.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/MessageSeverity.h"

MenuError::MenuError() = default;

MenuError::~MenuError() = default;

void MenuError::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_ERROR));
}

void MenuError::CreateContent() {
    SetRightSoftKeyVisible(0);
}

void MenuError::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}

namespace {

// Window tints of Info, Warning and Error.
const lumora::ColorShift kSeverityTints[3] = {{-60, 0, -60}, {-120, -60, 0}, {30, -60, -60}};

}  // namespace

bool MenuError::StoreSeverity(lumora::i32 new_severity) {
    if (new_severity < 0 || new_severity >= static_cast<lumora::i32>(MessageSeverity::Count)) {
        lumora::ReportAssertFailure("severity < MessageSeverity::Count", __FILE__, __LINE__);
        return false;
    }
    severity = new_severity;
    client_area.background.SetColorShift(kSeverityTints[severity]);
    return true;
}

void MenuError::SetMessage(lumora::i32 new_severity, lumora::i32 new_string_id) {
    if (!StoreSeverity(new_severity))
        return;
    string_id = new_string_id;
    text = lumora::WString();
    FillContent();
}

void MenuError::SetText(lumora::i32 new_severity, const lumora::WString& new_text) {
    if (!StoreSeverity(new_severity))
        return;
    string_id = -1;
    text = new_text;
    FillContent();
}
