// MenuSmsConfirm: the confirmation of one SMS offer, with its send key where the program can send.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/Slider.h"
#include "sources/GameGui/SmsChooseBlock.h"
#include "sources/GameGui/TextBox.h"
#include "sources/GameGui/ViewportFrame.h"

struct SmsInfo;

// The chosen offer in full above the explanation (GUI string 129). The left soft key returns to the list;
// the right one, shown only while the program's SMS sender is available, sends the offer's message.
class MenuSmsConfirm : public MenuBase {
public:
    static constexpr lumora::i16 kScrollId = 3;
    static constexpr lumora::i32 kStepsPerUnit = 3;
    static constexpr lumora::i32 kListHeight = 208;

    MenuSmsConfirm();
    ~MenuSmsConfirm() override;

    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // The send key's visibility from the program's SMS sender, the common show steps, the text at its top.
    void OnShow() override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    void FillContent() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    // Back to the list.
    void OnLeftSoftKey() override;
    // Sends the offer's message to its number, returns to the list and tells the outcome.
    void OnRightSoftKey() override;

    // Binds the offer (not owned) to the row; null is an assertion and changes nothing.
    void SetSmsInfo(const SmsInfo* offer);
    // The master session let its offers go: the row empties and nothing can be sent any more.
    void DropSmsInfo();

    Frame fr_fake_window_frame;  // the window picture, over the content
    ViewportFrame vf_content;
    Widget w_content;  // holds the row and the text; moved up and down to scroll
    Slider sl_scroll;
    lumora::i16 scroll_range = 0;
    SmsChooseBlock sms_block;
    TextBox tb_text;

private:
    void ScrollContent();
};
