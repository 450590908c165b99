// MenuQuestDialog: the quest dialog window.
#include "sources/GameGui/MenuQuestDialog.h"

#include <cstring>

#include "engine/core/byte_reader.h"
#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuItemInfo.h"
#include "sources/GameGui/MenuRankInfo.h"
#include "sources/GameGui/MenuSkillInfo.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/GameGui/QuestWindow.h"
#include "sources/GameGui/SelectorRows.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/HelpManager.h"
#include "sources/Inventory.h"
#include "sources/Network/ClientPackets.h"
#include "sources/Quests/QuestFile.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/ItemsTable.h"
#include "sources/Tables/SkillData.h"
#include "sources/TextReader.h"

using namespace lumora;

namespace {

// Presents one quest dialog record as a scrolling column of text and award rows, and sends the
// player's answer. SetDialogData must come before the show: it copies the record and builds the
// rows, FillContent reads the texts from the quest file, and PlaceColumn stacks it all and sets
// the slider's range. The slider's changes and the clicks on awards come back through OnCommand.
// Hiding drops the record, so a further show needs a new SetDialogData.
constexpr u32 kQuestIdOffset = 2;
constexpr u32 kAwardsCountOffset = 13;
// An award takes 8 bytes: type 2, id 2, value 4. Ten of them from offset 16 end at 96, exactly
// kDialogDataSize.
constexpr u32 kAwardsOffset = 16;
constexpr i16 kTextExtraHeight = 10;
constexpr i16 kSavedClientHeight = 208;
constexpr i16 kServerClientHeight = 21;

// Accepts a null menu and leaves a hidden one alone.
void CloseIfShown(Form* menu) {
    if (menu && menu->Visible())
        menu->Close();
}

}  // namespace

MenuQuestDialog::MenuQuestDialog() = default;

MenuQuestDialog::~MenuQuestDialog() {
    DeleteRows();
}

void MenuQuestDialog::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    // The frame picture goes on a separate widget over the text; the window frame's own background
    // depends on the kind of dialog and is chosen in OnShow.
    SetupFakeWindowFrame(&fr_fake_window_frame, GuiPicture(GPI_MNU_QUEST_DIALOG));
}

void MenuQuestDialog::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuQuestDialog::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_OK));
}

void MenuQuestDialog::CreateContent() {
    SetupQuestWindow(this, {&viewport, &content, &lb_title, &fr_fake_window_frame, &slider});
    text_block.id = kTextBlockId;
    // The block takes the focus in place of the text box inside it. Its tab order 0 puts it before
    // the award rows, which start at 1.
    text_block.SetFocusable(true);
    text_block.tab_order = 0;
    text_block.AddChild(&tb_text);
    content.AddChild(&text_block);
    tb_text.SetFont(g_data ? g_data->font_7b : nullptr);
    tb_text.SetMargins(4, 4, 0, 4);
    tb_text.SetFocusable(false);
    tb_text.SetEnabled(false);
    gold_reputation.Init(g_data, this);
    EnableInputLock();
    DisableDrag();
}

String MenuQuestDialog::QuestId() const {
    return QuestNameFromField(dialog_data + kQuestIdOffset);
}

u32 MenuQuestDialog::AwardsCount() const {
    const u32 count = dialog_data[kAwardsCountOffset];
    // The limit keeps award indexes inside award_data and slot ids within 5 to 14; a count byte of
    // 25 gives 10.
    return count < kMaxAwards ? count : kMaxAwards;
}

void MenuQuestDialog::DeleteRows() {
    for (AwardBlock* block : awards)
        delete block;
    awards.clear();
    // The gold and reputation row is a member, so it is detached, not deleted; PlaceColumn tells
    // by its parent whether it takes part.
    content.RemoveChild(&gold_reputation);
    gold_reputation.Clear();
}

void MenuQuestDialog::SetDialogData(const u8* record) {
    LM_ASSERT(record);
    memcpy(dialog_data, record, kDialogDataSize);
    is_dialog_data_set = 1;
    DeleteRows();
    ByteReader in(dialog_data + kAwardsOffset, kDialogDataSize - kAwardsOffset);
    // All ten entries are read whatever the count says; the count limits which of them become
    // rows.
    for (QuestAward& award : award_data) {
        u16 id = 0;
        in.ReadU16(award.type);
        in.ReadU16(id);
        in.ReadU32(award.value);
        // The id is read unsigned and kept signed: 0xFFFF becomes -1.
        award.id = static_cast<i16>(id);
    }
    const u32 count = AwardsCount();
    for (u32 k = 0; k < count; ++k) {
        const QuestAward& award = award_data[k];
        if (award.type == QuestAwardType::Gold) {
            gold_reputation.gold = award.value;
            continue;
        }
        if (award.type == QuestAwardType::Reputation) {
            // Reputation can be a loss: a value of 0xFFFFFFFB becomes -5.
            gold_reputation.reputation = static_cast<i32>(award.value);
            continue;
        }
        auto* block = new AwardBlock;
        block->Init(g_data);
        // The slot id follows the place in the record, the tab order the place among the rows. For
        // gold, item, skill, the item gets id 6 and tab order 1, the skill id 7 and tab order 2,
        // and the gold row tab order 3.
        if (!block->SetAward(&award, static_cast<i16>(kFirstSlotId + k))) {
            delete block;
            return;
        }
        block->tab_order = static_cast<i16>(awards.size() + 1);
        awards.push_back(block);
    }
    for (AwardBlock* block : awards)
        content.AddChild(block);
    // The test is against zero, not above it, so a loss of reputation also gets its row.
    if (gold_reputation.gold != 0 || gold_reputation.reputation != 0) {
        gold_reputation.tab_order = static_cast<i16>(awards.size() + 1);
        content.AddChild(&gold_reputation);
        gold_reputation.Show();
    }
}

void MenuQuestDialog::ClearRecord() {
    memset(dialog_data, 0, kDialogDataSize);
    // Puts back the same two leading bytes as the field's initializer.
    dialog_data[0] = kDialogDataSize;
    dialog_data[1] = 35;
    is_dialog_data_set = 0;
    DeleteRows();
}

void MenuQuestDialog::Layout() {
    MenuBase::Layout();
    // The width comes first because the rows are laid out to it, and PlaceColumn then needs their
    // heights.
    text_width =
        PlaceQuestWindow(this, {&viewport, &content, &lb_title, &fr_fake_window_frame, &slider}, true);
    client_area.SetHeight(is_saved_dialog ? kSavedClientHeight : kServerClientHeight);
    for (AwardBlock* block : awards)
        block->Layout(text_width);
    gold_reputation.Layout(text_width);
    PlaceColumn();
}

void MenuQuestDialog::FillContent() {
    // OnHide relies on this branch: it clears the record and calls here to empty the texts.
    if (!is_dialog_data_set) {
        lb_title.SetText(WString());
        tb_text.SetText(u"");
        return;
    }
    const String quest_id = QuestId();
    TextReader quest_file;
    if (!LoadQuestFile(g_data, quest_id, quest_file))
        return;
    const WString lang = QuestLanguageSuffix(g_data);
    if (lang.empty())
        return;
    lb_title.SetText(quest_file.GetValue(u"general", QuestKey(u"name", lang)));
    const ColorShift tint = QuestTitleTint(IsSpecialQuestName(quest_id));
    lb_title.SetTint(tint.r, tint.g, tint.b);
    // Dialog index 3 gives the key "dlg3", to which QuestKey adds the language.
    WString key = u"dlg";
    key += UIntToWStr(DialogIndex());
    // PlaceColumn takes the text block's height from tb_text, so the width and the new text must
    // be set before it runs.
    tb_text.SetWidth(text_width);
    tb_text.SetText(quest_file.GetValue(u"dialogs", QuestKey(key.c_str(), lang)));
    for (AwardBlock* block : awards)
        block->FillName();
    gold_reputation.FillContent();
    gold_reputation.Layout(text_width);
    PlaceColumn();
}

// Stacks from the top down. A text 90 high makes a block of 100; two rows of 30 go to y 100 and
// 130, a gold row of 20 to y 160, and the column is 180 high.
void MenuQuestDialog::PlaceColumn() {
    text_block.SetPosition(0, 0);
    text_block.SetSize(text_width, static_cast<i16>(tb_text.TextHeight() + kTextExtraHeight));
    tb_text.SetPosition(0, 0);
    tb_text.SetSize(text_block.width, text_block.height);
    i32 y = text_block.height;
    for (AwardBlock* block : awards) {
        block->SetPosition(0, static_cast<i16>(y));
        y += block->height;
    }
    if (gold_reputation.Parent() == &content) {
        gold_reputation.SetPosition(0, static_cast<i16>(y));
        y += gold_reputation.height;
    }
    content.SetSize(viewport.width, static_cast<i16>(y));
    scroll_range = ScrollRange(y, viewport.height, right_soft_key.height);
    const i32 line_height = tb_text.font ? tb_text.LineHeight() : 0;
    // One slider step stands for one text line: a range of 75 with lines of 12 gives a maximum of
    // 6. Without a font the line height is 0, and the test avoids dividing by it.
    slider.SetMax(static_cast<u16>(line_height > 0 ? scroll_range / line_height : 0));
    ScrollContent();
}

void MenuQuestDialog::ScrollContent() {
    content.SetPosition(0, ScrolledY(scroll_range, slider.value, slider.max_value));
}

void MenuQuestDialog::OnShow() {
    LM_ASSERT(is_dialog_data_set);
    // The accept key needs both a server dialog and the record's accept flag, so is_saved_dialog
    // must also be right before the show.
    SetRightSoftKeyVisible(!is_saved_dialog && CanAccept() ? 1 : 0);
    window_frame.SetPicture(GuiPicture(is_saved_dialog ? GPI_BCK_QUEST_DIALOG_REQ : GPI_BCK_QUEST_DIALOG));
    MenuBase::OnShow();
    // The slider runs backwards: its maximum is the top of the text and 0 the end. That is why
    // Down calls StepBack and Up calls StepForward.
    slider.SetValue(slider.max_value);
    if (g_data && g_data->help_manager)
        g_data->help_manager->ShowTopic(IDH_QUEST_DLG_WND);
}

void MenuQuestDialog::OnHide() {
    if (!is_saved_dialog && g_data && g_data->game_gui) {
        GameGui* gui = g_data->game_gui;
        CloseIfShown(gui->menu_skill_info);
        CloseIfShown(gui->menu_rank_info);
        CloseIfShown(gui->menu_item_info);
    }
    MenuBase::OnHide();
    // The record must be cleared before FillContent, which would otherwise load the quest's texts
    // again.
    ClearRecord();
    FillContent();
}

void MenuQuestDialog::OnCommand(u16 command_id, u16 code) {
    if (command_id == kScrollId && code == GuiCommands::Changed) {
        ScrollContent();
        return;
    }
    if (command_id >= kFirstSlotId && command_id < kFirstSlotId + kMaxAwards && code == GuiCommands::Click) {
        // The result is an index into the record, not into the rows: id 7 is award 2 even when
        // award 0 was gold and has no slot.
        ShowAwardInfo(command_id - kFirstSlotId);
        return;
    }
    MenuBase::OnCommand(command_id, code);
}

void MenuQuestDialog::ShowAwardInfo(u32 k) {
    LM_ASSERT(is_dialog_data_set);
    LM_ASSERT(k < AwardsCount());
    const QuestAward& award = award_data[k];
    GameGui* gui = g_data->game_gui;
    if (award.type == QuestAwardType::Item) {
        // ShowItemInfo takes an inventory slot, so a temporary one is built here with the award's
        // value as its count.
        InventorySlot inv_slot;
        inv_slot.item = AwardItem(g_data, award);
        inv_slot.count = static_cast<u16>(award.value);
        inv_slot.durability = 100;
        LM_ASSERT(inv_slot.item);
        gui->ShowItemInfo(inv_slot);
    } else if (award.type == QuestAwardType::Skill) {
        const SkillData* skill_data = AwardSkill(g_data, award);
        LM_ASSERT(skill_data);
        gui->ShowSkillInfo(skill_data);
    }
}

void MenuQuestDialog::OnKeyDown() {
    const Widget* focused_block = content.FocusedChild();
    LM_ASSERT(focused_block);
    // The strip as high as the soft key at the bottom of the viewport does not count as visible.
    const i32 view_bottom = viewport.height - right_soft_key.height;
    // A block that reaches past the visible part is scrolled before the focus may leave it. With a
    // view bottom of 180, a text 300 high scrolls at content.y 0; at -130 it ends at 170 and the
    // focus moves on.
    if (content.y + focused_block->y + focused_block->height >= view_bottom) {
        slider.StepBack(kKeyLines);
        return;
    }
    if (awards.empty())
        return;
    FocusNext();
    ScrollRowsToFocused(content, scroll_range, view_bottom, slider);
}

void MenuQuestDialog::OnKeyUp() {
    // Up moves the focus first and then looks where it landed, the reverse of Down.
    FocusPrev();
    const Widget* focused_block = content.FocusedChild();
    LM_ASSERT(focused_block);
    if (focused_block == &text_block) {
        // A negative sum means that the start of the text is hidden above the viewport; the text
        // then comes back by a few lines per key, not in one jump.
        if (content.y + text_block.y < 0)
            slider.StepForward(kKeyLines);
        return;
    }
    ScrollRowsToFocused(content, scroll_range, viewport.height - right_soft_key.height, slider);
}

void MenuQuestDialog::OnLeftSoftKey() {
    if (!is_saved_dialog) {
        // Without a game session no answer is sent, but the window still closes.
        if (GamePlay* play = GameSessionOrMainMenu(g_data))
            SendDialogAnswer(play->net_client, 0);
    }
    Close();
}

void MenuQuestDialog::OnRightSoftKey() {
    LM_ASSERT(is_dialog_data_set);
    // This is the flag that came with the record, so making room in the bag while the dialog is
    // open does not change it. The early return leaves the dialog open for a decline.
    if (NoBagRoom()) {
        g_data->game_gui->ShowError(static_cast<i32>(MessageSeverity::Warning), kNoBagRoomString);
        return;
    }
    if (GamePlay* play = GameSessionOrMainMenu(g_data))
        SendDialogAnswer(play->net_client, 1);
    Close();
}
