// MenuError: the one message box; closing a box of severity Error ends both sessions.
#include "sources/GameGui/MenuError.h"

#include "engine/core/color_shift.h"
#include "engine/system/assert.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/MessageBoxText.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/GameProject.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"

namespace {

// Window tints of Info, Warning and Error.
const lumora::ColorShift kSeverityTints[3] = {{-60, 0, -60}, {-120, -60, 0}, {30, -60, -60}};

}  // namespace

MenuError::MenuError() = default;

MenuError::~MenuError() = default;

void MenuError::OnHide() {
    MenuBase::OnHide();
    // Turns later FillContent calls into no-ops. The severity and its tint stay until the next
    // message sets them.
    string_id = -1;
}

void MenuError::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_ERROR));
}

void MenuError::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuError::CreateContent() {
    SetupMessageText(this, &text_box);
    DisableDrag();
    SetRightSoftKeyVisible(0);
}

void MenuError::Layout() {
    MenuBase::Layout();
    LM_ASSERT(window_frame.Picture());
    CenterWindowFrame(this, window_frame.Picture());
    PlaceMessageText(this, &text_box);
}

void MenuError::FillContent() {
    // A ready text has no string id; returning here keeps the words stored by SetText when the
    // window is refilled.
    if (string_id == -1)
        return;
    LM_ASSERT(g_data && g_data->language);
    text_box.SetText(g_data->language->GetGuiString(string_id));
}

void MenuError::OnLeftSoftKey() {
    // Info and Warning boxes skip this block and just close. For Error the game session ends
    // before the master session, and the main menu comes last, when neither is left.
    if (severity == static_cast<lumora::i32>(MessageSeverity::Error)) {
        DestroyGamePlay(g_data);
        DestroyConnectManager(g_data);
        if (g_data && g_data->game_gui)
            g_data->game_gui->ShowMainMenu();
    }
    // The main menu has already closed every box.
    if (Visible())
        Close();
}

bool MenuError::StoreSeverity(lumora::i32 new_severity) {
    // The range is tested before the value is stored, because it indexes the tint table below. A
    // severity of -1 or Count reports the assertion and leaves both the old severity and the old
    // tint.
    if (new_severity < 0 || new_severity >= static_cast<lumora::i32>(MessageSeverity::Count)) {
        lumora::ReportAssertFailure("severity < MessageSeverity::Count", __FILE__, __LINE__);
        return false;
    }
    severity = new_severity;
    // The tint goes on the client area's background, not on the frame picture: severity 2, for
    // instance, gives {30, -60, -60}, a shift towards red.
    client_area.background.SetColorShift(kSeverityTints[severity]);
    return true;
}

void MenuError::SetMessage(lumora::i32 new_severity, lumora::i32 new_string_id) {
    // A refused severity ends the call before the text is touched, so the box never mixes a new
    // text with an old tint.
    if (!StoreSeverity(new_severity))
        return;
    string_id = new_string_id;
    FillContent();
}

void MenuError::SetText(lumora::i32 new_severity, const lumora::WString& new_text) {
    if (!StoreSeverity(new_severity))
        return;
    // Cleared so that a later FillContent cannot replace the ready text with the menu string of an
    // earlier message.
    string_id = -1;
    text_box.SetText(new_text);
}
