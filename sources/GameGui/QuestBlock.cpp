// QuestBlock: one row of the quest list.
#include "sources/GameGui/QuestBlock.h"

#include "sources/GameGui/MenuBase.h"
#include "sources/GlobalData.h"

using namespace lumora;

// Prepares the row once, before Layout. It assigns no id to chk_quest, which OnFocusChanged sends.
void QuestBlock::Setup(GlobalData* data, const MenuBase* menu) {
    g_data = data;
    SetFocusable(true);
    SetMode(FrameMode::Stretched);
    SetPictures(nullptr, menu->GuiPicture(GPI_PX_BLUE_A_2));
    chk_quest.SetPictures(menu->GuiPicture(GPI_CHK_LARGE_CHK), menu->GuiPicture(GPI_CHK_LARGE_UNCHK));
    chk_quest.caption.SetFont(data ? data->font_7b : nullptr);
    chk_quest.caption.SetMargins(5, 0, 0, 5);
    AddChild(&chk_quest);
}

void QuestBlock::Layout(i16 row_width) {
    constexpr i16 kInset = 8;
    SetSize(row_width, kHeight);
    // A row 160 wide gets a check box of 152 at x = 4. UpdateLayout follows once the new size is
    // set.
    chk_quest.SetSize(static_cast<i16>(row_width - kInset), kHeight);
    chk_quest.SetPosition(kInset / 2, 0);
    chk_quest.UpdateLayout();
}

void QuestBlock::OnFocusChanged() {
    // The base class handles the change first; losing the focus sends no command.
    FocusedFrame::OnFocusChanged();
    if (IsFocused())
        OnCommand(static_cast<u16>(chk_quest.id), GuiCommands::FocusGained);
}
