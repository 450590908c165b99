// MenuQuestDialog: the quest dialog window.
#include "sources/GameGui/MenuQuestDialog.h"

#include <cstring>

#include "sources/GameGui/MenuWindow.h"

MenuQuestDialog::MenuQuestDialog() = default;

MenuQuestDialog::~MenuQuestDialog() = default;

void MenuQuestDialog::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    SetupFakeWindowFrame(&fr_fake_window_frame, GuiPicture(GPI_MNU_QUEST_DIALOG));
}

void MenuQuestDialog::CreateContent() {
    window_frame.AddChild(&fr_fake_window_frame);
    EnableInputLock();
}

void MenuQuestDialog::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, GuiPicture(GPI_MNU_QUEST_DIALOG));
    PlaceFakeWindowFrame(&fr_fake_window_frame, this);
}

void MenuQuestDialog::SetDialogData(const lumora::u8 (&record)[kDialogDataSize]) {
    memcpy(dialog_data, record, kDialogDataSize);
    is_dialog_data_set = 1;
}
