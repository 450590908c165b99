// MenuQuestDialog: the quest dialog window.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/GameGui/AwardBlock.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/GoldReputationAwardBclock.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/Slider.h"
#include "sources/GameGui/TextBox.h"
#include "sources/GameGui/ViewportFrame.h"

// A character's words about a quest: the title and the dialog text from the quest's file in the current
// language, then one row per item or skill award and a row for the gold and reputation. A server dialog
// answers the server (accept 1, decline 0); a saved dialog from the quest log is read only and sends
// nothing. The input lock is on.
class MenuQuestDialog : public MenuBase {
public:
    static constexpr lumora::u32 kDialogDataSize = 96;
    static constexpr lumora::u32 kMaxAwards = 10;
    static constexpr lumora::i16 kScrollId = 3;
    static constexpr lumora::i16 kTextBlockId = 4;
    static constexpr lumora::i16 kFirstSlotId = 5;  // the slot of award k has id 5 + k
    static constexpr lumora::u16 kKeyLines = 3;     // slider steps (text lines) per Up or Down
    static constexpr lumora::i32 kNoBagRoomString = 53;

    MenuQuestDialog();
    // Deletes the award rows.
    ~MenuQuestDialog() override;

    // The slider's Changed moves the column; a slot's Click shows its award's information.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // The accept key for a server dialog that can be accepted, the window picture of the kind, the common
    // show steps, the text at its top, then help topic 5.
    void OnShow() override;
    // A server dialog first closes the information windows it may have opened; then the record, the rows
    // and the texts are dropped.
    void OnHide() override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    // The title and text from the quest file, the rows' names, the gold and reputation, the scroll range.
    void FillContent() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    // Decline: a server dialog answers 0; then the window closes.
    void OnLeftSoftKey() override;
    // Accept: without bag room the no-room message (nothing sent, the dialog stays); else answer 1 and
    // close.
    void OnRightSoftKey() override;

    // Copies the record (null is an assertion) and builds the award rows from its first awards_count
    // awards (at most 10). Neither shows the window nor reads the quest file.
    void SetDialogData(const lumora::u8* record);

    Frame fr_fake_window_frame;  // the window picture, over the text
    ViewportFrame viewport;
    Widget content;  // the text block, the award rows and the gold and reputation row
    Slider slider;
    lumora::i16 scroll_range = 0;
    lumora::u8 dialog_data[kDialogDataSize] = {kDialogDataSize, 35};  // size and type, then zeros
    lumora::u32 is_dialog_data_set = 0;
    LabelBox lb_title;
    Widget text_block;
    TextBox tb_text;
    lumora::Vector<AwardBlock*> awards;  // owned, one per item or skill award in record order
    GoldReputationAwardBclock gold_reputation;
    lumora::u32 is_saved_dialog = 0;  // a dialog stored by the quest log: no accept key, no answer

    // The fields of the record the window reads.
    lumora::String QuestId() const;
    lumora::u8 DialogIndex() const { return dialog_data[12]; }
    // awards_count, at most 10.
    lumora::u32 AwardsCount() const;
    bool NoBagRoom() const { return dialog_data[14] != 0; }
    bool CanAccept() const { return dialog_data[15] != 0; }

private:
    void DeleteRows();
    void ClearRecord();
    // The text block's height, the rows under it, the column's height, the scroll range and the slider's
    // maximum.
    void PlaceColumn();
    void ScrollContent();
    void ShowAwardInfo(lumora::u32 k);
    lumora::i16 text_width = 0;
    QuestAward award_data[kMaxAwards];  // the record's awards as read
};
