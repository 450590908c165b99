// MenuSmsConfirm: the confirmation of one SMS offer.
#pragma once

#include "sources/GameGui/Frame.h"
#include "sources/GameGui/MenuBase.h"

struct SmsInfo;

class MenuSmsConfirm : public MenuBase {
public:
    MenuSmsConfirm();
    ~MenuSmsConfirm() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;

    // The offer to confirm (not owned), shown at the next refill; null is an assertion and changes
    // nothing.
    void SetSmsInfo(const SmsInfo* offer);

    const SmsInfo* sms_info = nullptr;
    Frame fr_fake_window_frame;  // the window picture, over the content
};
