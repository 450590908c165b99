// MenuSmsChoose: the list of SMS offers.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/Slider.h"
#include "sources/GameGui/ViewportFrame.h"

class SmsChooseBlock;

// One row per offer of the master session's SMS list, built on every show. Choosing a row opens its
// confirmation; the left soft key ends the master session and returns to the main menu.
class MenuSmsChoose : public MenuBase {
public:
    static constexpr lumora::i16 kScrollId = 3;
    static constexpr lumora::i16 kFirstBlockId = 4;  // row i has id 4 + i
    static constexpr lumora::i16 kLastBlockId = 1004;
    static constexpr lumora::i32 kStepsPerRow = 3;
    static constexpr lumora::i32 kListHeight = 208;  // the height the slider's maximum reckons with

    MenuSmsChoose();
    // Deletes the rows.
    ~MenuSmsChoose() override;

    // The slider scrolls the rows; a row's Click chooses its offer.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // Builds the rows, the common show steps, the list at its top.
    void OnShow() override;
    // The common hide steps; the rows are deleted once no event of theirs is being handled.
    void OnHide() override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    void FillContent() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    // Ends the master session and returns to the main menu.
    void OnLeftSoftKey() override;

    // Shows the confirmation of the row's offer and closes the list.
    void ChooseSms(lumora::u32 block_index);
    // The master session let its offers go: the rows go with them, and a shown list is laid out empty.
    void DropBlocks();

    Frame fr_fake_window_frame;  // the window picture, over the list as its border
    ViewportFrame vf_blocks;
    Widget blocks_content;  // holds the rows; moved up and down to scroll
    Slider sl_scroll;
    lumora::i16 scroll_range = 0;
    lumora::Vector<SmsChooseBlock*> blocks;  // owned, in the order of the session's list
    // Rows of a hidden list: hiding may come from inside a row's own event (choosing it), so they are
    // deleted at the next build or with the window.
    lumora::Vector<SmsChooseBlock*> retired_blocks;

private:
    void BuildBlocks();
    void DeleteBlocks();
    void RetireBlocks();
    void ScrollBlocks();
    // Steps the slider until the focused row is fully visible above the soft keys.
    void ScrollToFocused();
};
