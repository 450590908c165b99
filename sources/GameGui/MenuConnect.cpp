// MenuConnect: the waiting window of a running request with its sliding progress picture.
#include "sources/GameGui/MenuConnect.h"

#include "engine/system/assert.h"
#include "sources/GameGui/Alignment.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuRegistration.h"
#include "sources/GameGui/MenuServerChoose.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameProject.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"
#include "sources/Network/ConnectManager.h"

using namespace lumora;

namespace {

constexpr i32 kCaptionString = 3;
constexpr i16 kCaptionY = 15;
constexpr i16 kCaptionHeight = 20;
constexpr i16 kProgressX = 34;
constexpr i16 kProgressY = 39;

}  // namespace

MenuConnect::MenuConnect() = default;

MenuConnect::~MenuConnect() = default;

void MenuConnect::Update() {
    // A hidden window leaves the picture where it stopped, so the next show goes on from there.
    // The base update below runs either way.
    if (Visible())
        MoveProgress();
    MenuBase::Update();
}

void MenuConnect::MoveProgress() {
    SlideProgress(&cf_progress);
}

void MenuConnect::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    // Layout asserts on this picture and centres the frame by it, so it has to be set before the
    // first Layout.
    window_frame.SetPicture(GuiPicture(GPI_MNU_CONNECT));
}

void MenuConnect::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuConnect::CreateContent() {
    lb_caption.SetFont(g_data ? g_data->font_7 : nullptr);
    lb_caption.SetAlignment(Alignment::AlignCenterX | Alignment::AlignTop);
    lb_caption.SetFocusable(false);
    lb_caption.SetEnabled(false);
    window_frame.AddChild(&lb_caption);
    cf_progress.background.SetPicture(GuiPicture(GPI_PROGRESS_VESK));
    cf_progress.SetFocusable(false);
    cf_progress.SetEnabled(false);
    window_frame.AddChild(&cf_progress);
    DisableDrag();
    SetRightSoftKeyVisible(0);
}

void MenuConnect::Layout() {
    MenuBase::Layout();
    LM_ASSERT(window_frame.Picture());
    CenterWindowFrame(this, window_frame.Picture());
    lb_caption.SetPosition(0, kCaptionY);
    // The label spans the whole frame, so AlignCenterX centres the caption in the window. The
    // width is read after CenterWindowFrame, which fits the frame to its picture.
    lb_caption.SetSize(window_frame.width, kCaptionHeight);
    PlaceProgress(&cf_progress, kProgressX, kProgressY);
}

void MenuConnect::FillContent() {
    if (!g_data || !g_data->language)
        return;
    lb_caption.SetText(g_data->language->GetGuiString(kCaptionString));
}

void MenuConnect::OnLeftSoftKey() {
    GameGui* gui = g_data ? g_data->game_gui : nullptr;
    LM_ASSERT(gui);
    // Taken before anything is torn down: ShowMainMenu can change which windows are visible, and
    // the choice must rest on what the player saw when pressing the key.
    const bool over_request_window = gui->menu_server_choose->Visible() || gui->menu_registration->Visible();
    if (!over_request_window) {
        // The master session goes before the main menu appears, so the menu does not start on top
        // of the abandoned request.
        DestroyConnectManager(g_data);
        gui->ShowMainMenu();
    } else if (g_data->connect_manager) {
        g_data->connect_manager->Disconnect();
    }
    // Both ways end here: a half-started game session is dropped even when the master session is
    // kept.
    DestroyGamePlay(g_data);
    // ShowMainMenu may have closed this window already; the test avoids a second Close.
    if (Visible())
        Close();
}
