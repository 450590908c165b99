// MenuCountSelect: the window that asks for a number of units.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/Selector.h"
#include "sources/GameGui/TextBox.h"

// The count protocol: the asking window calls Setup and shows the window; the right soft key hands the
// chosen count to the acceptor through AcceptCount and closes; the left soft key closes without a word.
// The hide forgets the acceptor, the count id and the text; the maximum and the start flag stay until the
// next Setup.
class MenuCountSelect : public MenuBase {
public:
    // The GUI string of the question.
    static constexpr lumora::i32 kPromptString = 79;

    MenuCountSelect();
    ~MenuCountSelect() override;

    // The selector's Changed refills the window; its other commands go no further.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // The value starts at the maximum or at 0 (Changed sent), then the menu's show.
    void OnShow() override;
    // Forgets the acceptor, the count id, the question and the text.
    void OnHide() override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    // The question, the selector (maximum 0, value 0) and its value label; not draggable.
    void CreateContent() override;
    // The window centred in its picture's size; the question (W - 20) x (H - 30) at the top, the selector
    // centred below it and the value label over the selector's value frame.
    void Layout() override;
    // The question (GUI string prompt_id followed by prompt_text) while set up, and the value.
    void FillContent() override;
    // Closes; the acceptor hears nothing.
    void OnLeftSoftKey() override;
    // Hands (count_id, value) to the acceptor, then closes.
    void OnRightSoftKey() override;

    // Stores the acceptor (must not be null: else nothing changes), the count id, the question 79, a copy
    // of the text, the start flag and the selector's maximum, then refills the window.
    void Setup(MenuBase* acceptor, lumora::i16 new_count_id, lumora::u16 new_maximum, bool start_at_max,
               const lumora::WString& text);

    TextBox tb_prompt;
    Selector sel_count;                  // id 3; the chosen count, 0..maximum without wrapping
    LabelBox lb_count;                   // the selector's value in decimal
    lumora::i32 prompt_id = -1;          // GUI string of the question while set up
    MenuBase* count_acceptor = nullptr;  // not owned; null while idle
    lumora::i16 count_id = -1;           // the acceptor's own id of the question
    lumora::WString prompt_text;         // follows the question's GUI string
    lumora::u32 start_at_maximum = 0;
};
