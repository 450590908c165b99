// MenuConnect: the waiting window shown while a request to the master or a game server runs; its back key
// decides how far back the player falls.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/ClippedFrame.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"

class MenuConnect : public MenuBase {
public:
    MenuConnect();
    ~MenuConnect() override;

    // While visible: slides the progress picture (MoveProgress); then the input lock and the form.
    void Update() override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    // The caption and the progress area; the right soft key hidden; not draggable.
    void CreateContent() override;
    void Layout() override;
    void FillContent() override;
    // Abandons the request: over the main road (neither the server list nor the registration form shown)
    // the master session ends and the main menu returns; over those two the session is only disconnected
    // and stays for their next request. Then the window closes.
    void OnLeftSoftKey() override;

    // x := x + 3; from the area's width on, the picture restarts just left of the area.
    void MoveProgress();

    LabelBox lb_caption;
    ClippedFrame cf_progress;  // its background frame carries the moving picture
};
