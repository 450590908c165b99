// MenuContainerCrack: the waiting window while a locked container opens.
#pragma once

#include "sources/GameGui/ClippedFrame.h"
#include "sources/GameGui/MenuBase.h"

// An endless sliding progress picture and one key, cancel, which answers the server's interaction with 0
// and also ends a trade shown behind it. Shown by the server while the hero opens a locked container, and
// by the trade window after accepting a deal.
class MenuContainerCrack : public MenuBase {
public:
    MenuContainerCrack();
    ~MenuContainerCrack() override;

    // While visible: slides the progress picture; then the input lock and the form.
    void Update() override;
    void SetupWindowFrame() override;
    void SetupClientArea() override;
    void SetupLeftSoftKey() override;
    // The progress area, the input lock, not foreground, no right soft key; not draggable.
    void CreateContent() override;
    void Layout() override;
    // Answers 0, closes, then closes the trade window when it is shown.
    void OnLeftSoftKey() override;

    ClippedFrame cf_progress;  // its background frame carries the moving picture
};
