// MenuGroupInfo: the party information window.
#pragma once

#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"

// The party's three settings, read-only, for the members who do not lead it: a caption and a value line
// each. A value without a text leaves its line as it was.
class MenuGroupInfo : public MenuBase {
public:
    MenuGroupInfo();
    ~MenuGroupInfo() override;

    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    // The lines from the party's settings; nothing without a game session, and without a party an
    // assertion that leaves the lines as they were.
    void FillContent() override;
    void OnLeftSoftKey() override;

    LabelBox lb_option1;
    LabelBox lb_option1_value;
    LabelBox lb_option2;
    LabelBox lb_option2_value;
    LabelBox lb_option3;
    LabelBox lb_option3_value;
};
