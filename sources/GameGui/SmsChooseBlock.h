// SmsChooseBlock: one SMS offer: description and price, and with details also the phone number and the
// message text.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/FocusedFrame.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/LabelBox.h"

struct GlobalData;
struct SmsInfo;
class MenuBase;

// Highlighted while focused. A first tap focuses the row; a tap on the focused row or Fire sends Click with
// the row's id.
class SmsChooseBlock : public FocusedFrame {
public:
    static constexpr lumora::i16 kHeight = 45;         // a row of the list
    static constexpr lumora::i16 kDetailsHeight = 66;  // the confirmation's row

    SmsChooseBlock();

    void HandleEvent(lumora::InputEvent& event) override;

    // Stores g_data and sets up the parts with the pictures and fonts of the window's record.
    void Init(GlobalData* data, const MenuBase* menu);
    // Binds the offer (not owned) and turns the details on; null is an assertion and changes nothing.
    void SetSmsInfo(const SmsInfo* offer);
    // The offer is gone: the row holds none.
    void ClearSmsInfo() { sms_info = nullptr; }
    bool IsEmpty() const { return sms_info == nullptr; }
    // The offer's texts into the labels.
    void Refresh();
    // Places the parts; the phone number, caption and message text show only with the details.
    void Layout();

    GlobalData* g_data = nullptr;
    const SmsInfo* sms_info = nullptr;
    Frame fr_sms_description;
    LabelBox lb_description;
    Frame fr_phone;
    LabelBox lb_phone;
    Frame fr_price;
    LabelBox lb_price;
    LabelBox lb_text_caption;
    LabelBox lb_sms_text;
    lumora::i32 show_details = 0;
};
