// MenuIgnoreList: the ignore list window.
#include "sources/GameGui/MenuIgnoreList.h"

#include "engine/system/assert.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GlobalData.h"

MenuIgnoreList::MenuIgnoreList() = default;

MenuIgnoreList::~MenuIgnoreList() = default;

void MenuIgnoreList::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_GROUP_MEMBERS));
}

void MenuIgnoreList::CreateContent() {
    SetLayoutVariant(0);
    SetMayBeForeground(0);
    SetRightSoftKeyVisible(0);
}

void MenuIgnoreList::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
    InsetClientArea(this);
}

void MenuIgnoreList::Refresh(bool relayout) {
    if (!Visible())
        return;
    if (!g_data || !g_data->game_play) {
        lumora::ReportAssertFailure("g_data->game_play", __FILE__, __LINE__);
        return;
    }
    if (!relayout)
        return;
    Layout();
    FillContent();
}
