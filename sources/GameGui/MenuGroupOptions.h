// MenuGroupOptions: the party options window.
#pragma once

#include "sources/GameGui/FocusedFrame.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/Selector.h"

// The party leader's three settings, one selector each, loaded from the party at every show. OK sends them
// to the server and stores them in the party at once; cancel drops the edit.
class MenuGroupOptions : public MenuBase {
public:
    static constexpr lumora::i16 kOption1Id = 3;  // then 4 and 5

    MenuGroupOptions();
    ~MenuGroupOptions() override;

    // A selector's change refills the value texts.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // The selectors take the party's values (clamped to their ranges), then the common show steps;
    // without a party nothing is set up (an assertion).
    void OnShow() override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    // The captions and the texts of the selectors' values.
    void FillContent() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    void OnLeftSoftKey() override;
    // Sends the three values, stores them in the party and closes.
    void OnRightSoftKey() override;

    Frame fr_fake_window_frame;  // the window picture, over the content
    FocusedFrame ff_option1;
    LabelBox lb_option1;
    Selector sel_option1;  // 0..1, wraps around
    LabelBox lb_option1_value;
    FocusedFrame ff_option2;
    LabelBox lb_option2;
    Selector sel_option2;  // 0..5
    LabelBox lb_option2_value;
    FocusedFrame ff_option3;
    LabelBox lb_option3;
    Selector sel_option3;  // 0..5
    LabelBox lb_option3_value;
};
