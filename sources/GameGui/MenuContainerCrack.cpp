// MenuContainerCrack: the waiting window while a locked container opens.
#include "sources/GameGui/MenuContainerCrack.h"

#include "engine/system/assert.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuTrade.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Network/ClientPackets.h"

using namespace lumora;

namespace {

constexpr i16 kProgressX = 19;
constexpr i16 kProgressY = 2;

}  // namespace

MenuContainerCrack::MenuContainerCrack() = default;

MenuContainerCrack::~MenuContainerCrack() = default;

void MenuContainerCrack::Update() {
    // The picture moves once per update and only on screen; the base update runs in both cases.
    if (Visible())
        SlideProgress(&cf_progress);
    MenuBase::Update();
}

void MenuContainerCrack::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_FR_PROGRESS));
}

void MenuContainerCrack::SetupClientArea() {
    MenuBase::SetupClientArea();
    RemoveClientBackground(this);
}

void MenuContainerCrack::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuContainerCrack::CreateContent() {
    cf_progress.background.SetPicture(GuiPicture(GPI_PROGRESS_VESK));
    cf_progress.SetFocusable(false);
    cf_progress.SetEnabled(false);
    // A child of the window frame, so the position given in Layout counts from the frame's corner
    // and the area moves along when the frame is centred.
    window_frame.AddChild(&cf_progress);
    EnableInputLock();
    SetMayBeForeground(0);
    SetRightSoftKeyVisible(0);
    DisableDrag();
}

void MenuContainerCrack::Layout() {
    MenuBase::Layout();
    LM_ASSERT(window_frame.Picture());
    CenterWindowFrame(this, window_frame.Picture());
    PlaceProgress(&cf_progress, kProgressX, kProgressY);
}

// The answer goes out first, while the session is still at hand; then this window closes, and the
// trade window behind it last.
void MenuContainerCrack::OnLeftSoftKey() {
    // Without a game session there is nobody to answer, but the windows still close, so the player
    // is not left in the waiting window.
    if (g_data && g_data->game_play)
        SendDialogAnswer(g_data->game_play->net_client, 0);
    Close();
    GameGui* gui = g_data ? g_data->game_gui : nullptr;
    // The window also serves containers, where no trade is open; the test leaves a hidden trade
    // window alone.
    if (gui && gui->menu_trade->Visible())
        gui->menu_trade->Close();
}
