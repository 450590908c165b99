// MenuSmsConfirm: the confirmation of one SMS offer.
#include "sources/GameGui/MenuSmsConfirm.h"

#include "engine/system/assert.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/GameGui/SmsSession.h"
#include "sources/GlobalData.h"
#include "sources/Network/SmsInfo.h"

using namespace lumora;

MenuSmsConfirm::MenuSmsConfirm() = default;

MenuSmsConfirm::~MenuSmsConfirm() = default;

// The same cut picture goes to the fake frame here and centres the window in Layout, so the two
// calls have to name the same one.
void MenuSmsConfirm::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    SetupFakeWindowFrame(&fr_fake_window_frame, GuiPicture(GPI_FR_MENU_CUT_2));
}

void MenuSmsConfirm::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuSmsConfirm::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_SEND));
}

void MenuSmsConfirm::CreateContent() {
    AddScrolledList(this, &vf_content, &w_content, &fr_fake_window_frame, &sl_scroll, kScrollId);
    w_content.AddChild(&sms_block);
    w_content.AddChild(&tb_text);
    // Neither the content nor its two children can take the focus; Up and Down therefore move the
    // slider directly instead of stepping between rows.
    w_content.SetFocusable(false);
    w_content.SetEnabled(false);
    sl_scroll.SetMax(0);
    sl_scroll.SetValue(0);
    sms_block.Init(g_data, this);
    sms_block.SetFocusable(false);
    sms_block.SetEnabled(false);
    tb_text.SetFont(g_data ? g_data->font_chat : nullptr);
    tb_text.SetAlignment(Alignment::kTopLeft);
    tb_text.SetMargins(5, 0, 5, 0);
    tb_text.SetFocusable(false);
    tb_text.SetEnabled(false);
    SetLayoutVariant(1);
    DisableDrag();
}

void MenuSmsConfirm::SetSmsInfo(const SmsInfo* offer) {
    sms_block.SetSmsInfo(offer);
}

// An empty row returns at once, so a repeated call does nothing. A hidden window only loses its
// offer; a visible one also hides the send key, because OnRightSoftKey reads through the offer's
// pointer, and is laid out again to close the gap.
void MenuSmsConfirm::DropSmsInfo() {
    if (sms_block.IsEmpty())
        return;
    sms_block.ClearSmsInfo();
    if (!Visible())
        return;
    SetRightSoftKeyVisible(0);
    Layout();
    FillContent();
}

void MenuSmsConfirm::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, GuiPicture(GPI_FR_MENU_CUT_2));
    LM_ASSERT(fr_fake_window_frame.Picture());
    PlaceFakeWindowFrame(&fr_fake_window_frame, this);
    const i16 row_width = PlaceScrolledList(this, &vf_content, &sl_scroll);
    // Without an offer the row keeps its size but stays hidden and takes no room.
    sms_block.SetSize(row_width, SmsChooseBlock::kDetailsHeight);
    sms_block.SetPosition(0, 0);
    sms_block.SetVisible(!sms_block.IsEmpty());
    // Stays 0 without an offer, which puts the text at the very top. With one, the height is read
    // only after the row's own Layout.
    i16 block_height = 0;
    if (!sms_block.IsEmpty()) {
        sms_block.Layout();
        block_height = sms_block.height;
    }
    // Width and text are set before the height is measured; the final height adds one spare line.
    tb_text.SetSize(row_width, 1);
    tb_text.SetText(GuiString(g_data, 129));
    tb_text.SetSize(row_width, static_cast<i16>(tb_text.TextHeight() + tb_text.LineHeight()));
    tb_text.SetPosition(0, block_height);
    w_content.SetSize(vf_content.width, static_cast<i16>(block_height + tb_text.height));
    const i32 key_height = right_soft_key.height;
    scroll_range = ScrollRange(w_content.height, vf_content.height, key_height);
    // Whole units of overflow, rounded up, give three slider steps each: n = 1 and n = unit both
    // give 3, n = unit + 1 gives 6, and n of 0 or less gives 0.
    const i32 n = w_content.height + key_height - kListHeight;
    const i32 unit = SmsChooseBlock::kDetailsHeight;
    sl_scroll.SetMax(static_cast<u16>(n > 0 ? kStepsPerUnit * ((n + unit - 1) / unit) : 0));
    // The range and maximum may have changed under an unchanged slider value, so the position is
    // worked out again.
    ScrollContent();
}

void MenuSmsConfirm::ScrollContent() {
    w_content.SetPosition(0, ScrolledY(scroll_range, sl_scroll.value, sl_scroll.max_value));
}

void MenuSmsConfirm::FillContent() {
    if (!sms_block.IsEmpty())
        sms_block.Refresh();
    tb_text.SetText(GuiString(g_data, 129));
}

void MenuSmsConfirm::OnShow() {
    {
        // The session object lives only for this check and is gone before the common show steps
        // run.
        const SmsSession sms;
        SetRightSoftKeyVisible(sms.IsAvailable() ? 1 : 0);
    }
    ApplySoftKeys();
    MenuBase::OnShow();
    // The slider's maximum is the top of the content, which is why Up steps forward and Down steps
    // back.
    sl_scroll.SetValue(sl_scroll.max_value);
}

void MenuSmsConfirm::OnCommand(u16 command_id, u16 code) {
    if (command_id == kScrollId && code == GuiCommands::Changed) {
        ScrollContent();
        return;
    }
    MenuBase::OnCommand(command_id, code);
}

void MenuSmsConfirm::OnKeyUp() {
    sl_scroll.StepForward(2);
}

void MenuSmsConfirm::OnKeyDown() {
    sl_scroll.StepBack(2);
}

void MenuSmsConfirm::OnLeftSoftKey() {
    if (g_data && g_data->game_gui)
        g_data->game_gui->ShowSmsChoose();
    Close();
}

void MenuSmsConfirm::OnRightSoftKey() {
    SmsSession sms;
    LM_ASSERT(sms.IsAvailable());
    LM_ASSERT(!sms_block.IsEmpty());
    // The pointer is borrowed from the row, so message and number are used before the list is
    // shown again.
    const SmsInfo* offer = sms_block.sms_info;
    const i32 sent = sms.Send(offer->message, offer->phone_number);
    GameGui* gui = g_data ? g_data->game_gui : nullptr;
    LM_ASSERT(gui);
    gui->ShowSmsChoose();
    // A nonzero result shows string 130 as information, 0 shows string 131 as a warning.
    gui->menu_error->SetText(static_cast<i32>(sent ? MessageSeverity::Info : MessageSeverity::Warning),
                             GuiString(g_data, sent ? 130 : 131));
    gui->root_form->ShowForm(gui->menu_error);
}
