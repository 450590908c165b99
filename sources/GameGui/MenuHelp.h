// MenuHelp: the context help window: the help manager's page of one topic as a scrolling column of rows.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/Slider.h"
#include "sources/GameGui/ViewportFrame.h"
#include "sources/GameGui/Widget.h"

class HelpBlock;

// Built once and reused for every topic. The rows are built from the help manager's rows at each show and
// deleted at each hide. Only the left soft key marks the topic read; closed any other way, the topic comes
// again.
class MenuHelp : public MenuBase {
public:
    static constexpr lumora::i16 kScrollId = 3;
    static constexpr lumora::i16 kTitleHeight = 16;
    static constexpr lumora::i16 kViewportHeight = 189;
    static constexpr lumora::i16 kSliderWidth = 20;
    static constexpr lumora::i16 kSliderHeight = 192;
    static constexpr lumora::i16 kSliderInset = 16;  // from the window's right edge
    static constexpr lumora::i16 kScrollStep = 15;   // pixels per slider step
    static constexpr lumora::i16 kKeySteps = 2;      // slider steps per Up or Down
    static constexpr lumora::i16 kPictureMargin = 4;
    // A picture at least this wide has its text below it, a narrower one beside it.
    static constexpr lumora::i16 kWidePicture = 58;
    static constexpr lumora::i16 kTextExtraHeight = 7;

    MenuHelp();
    // Deletes the rows.
    ~MenuHelp() override;

    // The slider's Changed moves the rows; the rest as a menu.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // Builds the rows, the common show steps, then the page at its top.
    void OnShow() override;
    // The common hide steps, then the rows are deleted.
    void OnHide() override;
    void SetupWindowFrame() override;
    void SetupClientArea() override;
    void SetupLeftSoftKey() override;
    // Title, viewport, column and slider; input lock on; right soft key hidden; not draggable.
    void CreateContent() override;
    // The window and the rows; the column's scroll range and the slider's maximum.
    void Layout() override;
    void FillContent() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    // Closes the page and marks its topic read.
    void OnLeftSoftKey() override;

    ViewportFrame viewport;
    Widget content;  // holds the rows; moved up and down to scroll
    Slider slider;
    lumora::i16 scroll_range = 0;  // how far the rows can move up
    LabelBox lb_title;
    lumora::Vector<HelpBlock*> help_blocks;  // owned, one per row of the help manager
    lumora::i32 topic_id;                    // IDH_COUNT until a topic is given

private:
    void BuildBlocks();
    void DeleteBlocks();
    // Places the row's parts for its width and gives its height.
    lumora::i16 LayoutBlock(HelpBlock* block, lumora::i16 row_width);
    void ScrollContent();
};
