// MenuQuestProgress: the progress window of one quest.
#include "sources/GameGui/MenuQuestProgress.h"

#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/QuestWindow.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Quests/QuestFile.h"

using namespace lumora;

namespace {

// Shows one quest's title, stage text and counters as text that scrolls. OnHide drops the id and
// the quest pointer, so SetQuestId must run again before each show; OnShow and Refresh then look
// the id up in the quest log. Layout and FillContent both end in PlaceText, which derives the
// content height, the scroll range and the slider's maximum from the text. The slider's value is
// the scroll state, and ScrollContent turns it into the content's position.
constexpr i16 kTextExtraHeight = 15;
constexpr i16 kExtraLineSpacing = 2;

}  // namespace

MenuQuestProgress::MenuQuestProgress() = default;

MenuQuestProgress::~MenuQuestProgress() = default;

void MenuQuestProgress::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_BCK_QUEST_DIALOG_REQ));
    SetupFakeWindowFrame(&fr_fake_window_frame, GuiPicture(GPI_MNU_QUEST_DIALOG));
}

void MenuQuestProgress::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuQuestProgress::CreateContent() {
    SetupQuestWindow(this, {&viewport, &content, &lb_title, &fr_fake_window_frame, &slider});
    content.AddChild(&tb_text);
    tb_text.extra_line_spacing = kExtraLineSpacing;
    tb_text.SetFont(g_data ? g_data->font_7b : nullptr);
    tb_text.SetMargins(4, 4, 0, 4);
    tb_text.SetFocusable(false);
    tb_text.SetEnabled(false);
    SetRightSoftKeyVisible(0);
    DisableDrag();
}

void MenuQuestProgress::Layout() {
    MenuBase::Layout();
    text_width =
        PlaceQuestWindow(this, {&viewport, &content, &lb_title, &fr_fake_window_frame, &slider}, false);
    tb_text.SetPosition(0, 0);
    tb_text.SetWidth(text_width);
    tb_text.Reflow();
    PlaceText();
}

void MenuQuestProgress::FillContent() {
    if (!quest) {
        lb_title.SetText(WString());
        tb_text.SetText(u"");
    } else {
        lb_title.SetText(quest->title);
        const ColorShift tint = QuestTitleTint(quest->special != 0);
        lb_title.SetTint(tint.r, tint.g, tint.b);
        WString text = quest->stage_text;
        // Together with the newline that starts each counter line this leaves one blank line: a
        // counter "Wolves" at 3 of 10 adds "\n\nWolves: 3/10".
        if (!quest->counter_names.empty())
            text += u"\n";
        // One index reads all three counter lists, so they must have the same length.
        for (u32 i = 0; i < quest->counter_names.size(); ++i) {
            text += u"\n";
            text += quest->counter_names[i];
            text += u": ";
            text += UIntToWStr(quest->counter_values[i]);
            text += u"/";
            text += UIntToWStr(quest->counter_totals[i]);
        }
        // The column width found by the last Layout; it is 0 until Layout has run once.
        tb_text.SetWidth(text_width);
        tb_text.SetText(text);
    }
    PlaceText();
}

void MenuQuestProgress::PlaceText() {
    tb_text.SetHeight(static_cast<i16>(tb_text.TextHeight() + kTextExtraHeight));
    content.SetSize(viewport.width, tb_text.height);
    scroll_range = ScrollRange(content.height, viewport.height, right_soft_key.height);
    const i32 line_height = tb_text.font ? tb_text.LineHeight() : 0;
    // One slider step per whole text line: a range of 100 with lines of 12 gives 8 steps. Without
    // a font the line height counts as 0, and the test avoids a division by zero.
    slider.SetMax(static_cast<u16>(line_height > 0 ? scroll_range / line_height : 0));
    ScrollContent();
}

void MenuQuestProgress::ScrollContent() {
    content.SetPosition(0, ScrolledY(scroll_range, slider.value, slider.max_value));
}

void MenuQuestProgress::SetQuestId(const char* new_quest_id) {
    if (!new_quest_id || !*new_quest_id) {
        lumora::ReportAssertFailure("!quest_id.empty()", __FILE__, __LINE__);
        return;
    }
    quest_id = new_quest_id;
}

void MenuQuestProgress::FindQuest() {
    GamePlay* play = g_data ? g_data->game_play : nullptr;
    quest = play && !quest_id.empty() ? play->quests_manager.FindQuest(quest_id) : nullptr;
}

void MenuQuestProgress::Refresh(bool refill) {
    if (!Visible())
        return;
    // The stored pointer may be out of date once the log has changed, so the id is looked up again
    // before anything reads quest.
    FindQuest();
    if (refill)
        FillContent();
    if (!quest)
        Close();
}

void MenuQuestProgress::OnShow() {
    // The last hide left quest null, so it is looked up before the common show steps, where
    // anything that reads it needs this show's record.
    FindQuest();
    MenuBase::OnShow();
    // The slider runs upwards: its maximum is the top of the text, and OnKeyUp steps forward
    // towards it.
    slider.SetValue(slider.max_value);
    // Closing from inside the show would leave the window below disabled: the show closes it at the next
    // update instead.
    close_pending = quest ? 0 : 1;
}

void MenuQuestProgress::Update() {
    MenuBase::Update();
    if (close_pending && Visible()) {
        close_pending = 0;
        Close();
    }
}

void MenuQuestProgress::OnHide() {
    MenuBase::OnHide();
    // A close still pending from this show must not carry over and shut the next one.
    close_pending = 0;
    quest_id.clear();
    quest = nullptr;
    // With quest already null this takes the empty branch and clears title and text.
    FillContent();
}

void MenuQuestProgress::OnCommand(u16 command_id, u16 code) {
    if (command_id == kScrollId && code == GuiCommands::Changed) {
        ScrollContent();
        return;
    }
    MenuBase::OnCommand(command_id, code);
}

void MenuQuestProgress::OnKeyUp() {
    if (content.y + tb_text.y < 0)
        slider.StepForward(kKeyLines);
}

void MenuQuestProgress::OnKeyDown() {
    // Down steps while the text's lower edge is at or below the viewport's: at y -40 a text 135
    // high ends at 95, so a viewport of 100 stops it.
    if (content.y + tb_text.y + tb_text.height >= viewport.height)
        slider.StepBack(kKeyLines);
}

void MenuQuestProgress::OnLeftSoftKey() {
    Close();
}
