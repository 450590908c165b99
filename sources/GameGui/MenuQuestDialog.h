// MenuQuestDialog: the quest dialog window.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/MenuBase.h"

class MenuQuestDialog : public MenuBase {
public:
    MenuQuestDialog();
    ~MenuQuestDialog() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;

    static constexpr lumora::u32 kDialogDataSize = 96;
    // Takes a copy of the dialog record of the quest dialog packet.
    void SetDialogData(const lumora::u8 (&record)[kDialogDataSize]);

    lumora::u8 dialog_data[kDialogDataSize] = {kDialogDataSize, 35};  // size and type, then zeros
    lumora::u32 is_dialog_data_set = 0;
    lumora::u32 is_saved_dialog = 0;  // keeps the open menus under the dialog
    Frame fr_fake_window_frame;       // the window picture, over the content
};
