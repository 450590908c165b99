// MenuCountSelect: the window that asks for a number of units.
#include "sources/GameGui/MenuCountSelect.h"

#include <initializer_list>

#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "sources/GameGui/Alignment.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/MessageBoxText.h"
#include "sources/GameGui/SelectorRows.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"

using namespace lumora;

namespace {

// Taken off the frame's width for the question, half on each side: a frame 120 wide gives a
// question 100 wide at x = (120 - 100) >> 1 = 10.
constexpr i16 kPromptSideRoom = 20;
// Left free under the question for the selector row, which Layout puts directly at the question's
// lower edge.
constexpr i16 kRoomBelowPrompt = 30;
constexpr i16 kCountBottomMargin = 5;

}  // namespace

MenuCountSelect::MenuCountSelect() = default;

MenuCountSelect::~MenuCountSelect() = default;

void MenuCountSelect::OnCommand(u16 command_id, u16 code) {
    if (command_id == static_cast<u16>(sel_count.id)) {
        // Only a changed value needs new text. The return below also swallows the selector's other
        // codes, so MenuBase never sees a command with this id.
        if (code == GuiCommands::Changed)
            FillContent();
        return;
    }
    MenuBase::OnCommand(command_id, code);
}

void MenuCountSelect::OnShow() {
    // Reads the start flag and the maximum, so Setup has to run before the window is shown. With a
    // maximum of 12 the value starts at 12 or at 0.
    sel_count.SetValue(start_at_maximum ? sel_count.max_value : 0);
    MenuBase::OnShow();
}

void MenuCountSelect::OnHide() {
    MenuBase::OnHide();
    // With -1 FillContent leaves the question alone. The text box itself keeps its old words until
    // the next Setup replaces them.
    prompt_id = -1;
    count_acceptor = nullptr;
    count_id = -1;
    prompt_text.clear();
}

void MenuCountSelect::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_ERROR));
}

void MenuCountSelect::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuCountSelect::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_OK));
}

void MenuCountSelect::CreateContent() {
    SetupMessageText(this, &tb_prompt);
    // The maximum is 0 until Setup gives the real one, so an idle selector can only stand at 0.
    SetupRowSelector(&sel_count, this, kFirstMenuWidgetId, 0);
    sel_count.value = 0;
    sel_count.tab_order = 1;
    window_frame.AddChild(&sel_count);
    window_frame.AddChild(&lb_count);
    lb_count.SetFont(g_data ? g_data->font_5 : nullptr);
    lb_count.SetAlignment(Alignment::kCentered);
    lb_count.SetMargins(0, 0, 0, kCountBottomMargin);
    // The label lies on top of the selector's value frame; it takes no focus or input, which
    // belong to the selector beneath.
    lb_count.SetFocusable(false);
    lb_count.SetEnabled(false);
    DisableDrag();
}

void MenuCountSelect::Layout() {
    MenuBase::Layout();
    LM_ASSERT(window_frame.Picture());
    CenterWindowFrame(this, window_frame.Picture());
    const i16 w = window_frame.width;
    tb_prompt.SetSize(static_cast<i16>(w - kPromptSideRoom),
                      static_cast<i16>(window_frame.height - kRoomBelowPrompt));
    tb_prompt.SetPosition(static_cast<i16>((w - tb_prompt.width) >> 1), 0);
    tb_prompt.Reflow();
    Frame& value_frame = sel_count.value_frame;
    // The value frame and both arrows take their picture sizes first, because the selector's width
    // is the sum of the three.
    value_frame.SetSize(value_frame.picture_width, value_frame.picture_height);
    for (Button* arrow : {&sel_count.right_arrow, &sel_count.left_arrow})
        arrow->SetSize(arrow->picture_width, arrow->picture_height);
    const i16 selector_width =
        static_cast<i16>(value_frame.width + sel_count.right_arrow.width + sel_count.left_arrow.width);
    sel_count.SetSize(selector_width, kRowSelectorHeight);
    sel_count.SetPosition(static_cast<i16>((w - selector_width) >> 1),
                          static_cast<i16>(tb_prompt.y + tb_prompt.height));
    sel_count.Layout();
    // Leaves out one arrow's width on each side. With a value frame of 40 and arrows of 12, the
    // selector is 64 wide, the label 64 - 24 = 40, and it starts (64 - 40) >> 1 = 12 right of the
    // selector's edge.
    lb_count.SetSize(static_cast<i16>(selector_width - 2 * sel_count.left_arrow.width), sel_count.height);
    lb_count.SetPosition(static_cast<i16>(sel_count.x + ((selector_width - lb_count.width) >> 1)),
                         sel_count.y);
}

void MenuCountSelect::FillContent() {
    // Written before the idle test, so the number follows the selector even when no question is
    // set.
    lb_count.SetText(UIntToWStr(sel_count.value));
    // Idle (also when the GUI is built) there is no question to read.
    if (prompt_id == -1)
        return;
    LM_ASSERT(g_data && g_data->language);
    WString prompt = g_data->language->GetGuiString(prompt_id);
    prompt += prompt_text;
    tb_prompt.SetText(prompt);
}

void MenuCountSelect::OnLeftSoftKey() {
    Close();
}

void MenuCountSelect::OnRightSoftKey() {
    LM_ASSERT(count_acceptor);
    // Nothing after this call may use count_acceptor or count_id: if the acceptor closes the
    // window, OnHide has already cleared both.
    count_acceptor->AcceptCount(count_id, sel_count.value);
    // The acceptor may have closed the window already.
    if (Visible())
        Close();
}

void MenuCountSelect::Setup(MenuBase* acceptor, i16 new_count_id, u16 new_maximum, bool start_at_max,
                            const WString& text) {
    // Tested before any field is stored, so a refused call leaves an earlier question complete.
    if (!acceptor) {
        ReportAssertFailure("count_acceptor", __FILE__, __LINE__);
        return;
    }
    count_acceptor = acceptor;
    count_id = new_count_id;
    prompt_id = kPromptString;
    prompt_text = text;
    start_at_maximum = start_at_max ? 1 : 0;
    // The maximum has to be in place before the show, since OnShow may start from it. The number
    // that FillContent writes now is provisional until then.
    sel_count.SetMax(new_maximum);
    FillContent();
}
