// SmsChooseBlock: one SMS offer of the SMS windows.
#include "sources/GameGui/SmsChooseBlock.h"

#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GlobalData.h"
#include "sources/Network/SmsInfo.h"

using namespace lumora;

namespace {

// Presents one SMS offer as a focusable row of icons and labels. Init attaches and styles the
// parts, SetSmsInfo binds an offer, Refresh copies its texts into the labels, and Layout places
// the parts and picks the short or detailed form from show_details. These steps don't trigger one
// another: a newly bound offer shows after Refresh, and a changed show_details after Layout.
constexpr i16 kLabelHeight = 17;

void SetupIcon(Frame* icon, const Picture* picture) {
    icon->SetPicture(picture);
    icon->SetMode(FrameMode::Single);
    // The size comes from the picture just set, and RightOf later uses it to place the label
    // beside the icon.
    icon->SetSize(icon->picture_width, icon->picture_height);
    icon->SetFocusable(false);
    icon->SetEnabled(false);
}

void SetupLabel(LabelBox* label, Font* font, i16 width) {
    label->SetFont(font);
    label->SetAlignment(Alignment::kTopLeft);
    label->ClearMargins();
    label->SetFocusable(false);
    label->SetEnabled(false);
    label->SetSize(width, kLabelHeight);
}

// Reads the widget's current place and size, so Layout has to go from left to right. An icon at x
// 5, 12 wide, with gap 3 gives 20.
i16 RightOf(const Widget& widget, i16 gap) {
    return static_cast<i16>(widget.x + widget.width + gap);
}

}  // namespace

SmsChooseBlock::SmsChooseBlock() = default;

void SmsChooseBlock::Init(GlobalData* data, const MenuBase* menu) {
    g_data = data;
    AddChild(&fr_sms_description);
    AddChild(&lb_description);
    AddChild(&fr_phone);
    AddChild(&lb_phone);
    AddChild(&fr_price);
    AddChild(&lb_price);
    AddChild(&lb_text_caption);
    AddChild(&lb_sms_text);
    SetFocusable(true);
    SetMode(FrameMode::Stretched);
    SetPictures(nullptr, menu->GuiPicture(GPI_PX_BLUE_A_2));
    // Without data the labels get a null font, but menu is used unchecked and must be valid.
    Font* chat = data ? data->font_chat : nullptr;
    SetupIcon(&fr_sms_description, menu->GuiPicture(GPI_ICON_SMS));
    SetupLabel(&lb_description, data ? data->font_7b : nullptr, 145);
    lb_description.SetTint(-150, -50, 0);
    SetupIcon(&fr_phone, menu->GuiPicture(GPI_ICON_PHONE_NUM));
    SetupLabel(&lb_phone, chat, 60);
    SetupIcon(&fr_price, menu->GuiPicture(GPI_ICON_SMS_PRICE));
    SetupLabel(&lb_price, chat, 50);
    SetupLabel(&lb_text_caption, chat, 70);
    SetupLabel(&lb_sms_text, chat, 85);
    lb_sms_text.SetTint(0, 0, -255);
}

void SmsChooseBlock::SetSmsInfo(const SmsInfo* offer) {
    // On null the earlier offer stays bound; dropping it is the job of ClearSmsInfo.
    LM_ASSERT(offer);
    sms_info = offer;
    // Each binding turns the details on again, so a list that wants the short form has to reset
    // this afterwards.
    show_details = 1;
}

void SmsChooseBlock::Refresh() {
    // After ClearSmsInfo this stops here and the labels keep their former texts.
    LM_ASSERT(sms_info);
    lb_description.SetText(sms_info->description);
    lb_phone.SetText(Utf8ToWStr(sms_info->phone_number));
    lb_price.SetText(sms_info->price);
    lb_text_caption.SetText(GuiString(g_data, 128));
    lb_sms_text.SetText(sms_info->message);
}

void SmsChooseBlock::Layout() {
    fr_sms_description.SetPosition(5, 6);
    LM_ASSERT(fr_sms_description.Picture());
    lb_description.SetPosition(RightOf(fr_sms_description, 3), 4);
    fr_phone.SetPosition(5, 24);
    LM_ASSERT(fr_phone.Picture());
    lb_phone.SetPosition(RightOf(fr_phone, 3), 24);
    // With details the price follows the phone label: a phone icon 12 wide puts that label at 20,
    // and its 60 pixels put the price icon at 83. Without them the price takes the place of the
    // hidden phone icon.
    if (show_details)
        fr_price.SetPosition(RightOf(lb_phone, 3), 25);
    else
        fr_price.SetPosition(5, 24);
    LM_ASSERT(fr_price.Picture());
    lb_price.SetPosition(RightOf(fr_price, 3), 24);
    lb_text_caption.SetPosition(5, 44);
    lb_sms_text.SetPosition(RightOf(lb_text_caption, 3), 44);
    const bool details = show_details == 1;
    fr_phone.SetVisible(details);
    lb_phone.SetVisible(details);
    lb_text_caption.SetVisible(details);
    lb_sms_text.SetVisible(details);
}

void SmsChooseBlock::HandleEvent(InputEvent& event) {
    HandleChoiceEvent(event);
}
