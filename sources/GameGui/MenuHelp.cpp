// MenuHelp: the context help window: the help manager's page of one topic as a scrolling column of rows.
#include "sources/GameGui/MenuHelp.h"

#include "engine/system/assert.h"
#include "sources/GameGui/Alignment.h"
#include "sources/GameGui/HelpBlock.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GlobalData.h"
#include "sources/HelpManager.h"

using namespace lumora;

// Shows the help manager's current rows as a column of blocks that scrolls behind a viewport.
// OnShow makes one block per row, Layout stacks them and derives the scroll range and the slider's
// maximum from their total height, and every slider change returns through OnCommand to move the
// column. Each block keeps a pointer into the help manager's rows, so the blocks must be gone
// before those rows change; OnHide and the order in OnLeftSoftKey see to that.
MenuHelp::MenuHelp() : topic_id(IDH_COUNT) {}

MenuHelp::~MenuHelp() {
    DeleteBlocks();
}

void MenuHelp::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_HELP));
}

void MenuHelp::SetupClientArea() {
    MenuBase::SetupClientArea();
    RemoveClientBackground(this);
}

void MenuHelp::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuHelp::CreateContent() {
    window_frame.AddChild(&viewport);
    window_frame.AddChild(&lb_title);
    window_frame.AddChild(&slider);
    viewport.SetFocusable(true);
    viewport.AddChild(&content);
    lb_title.SetFont(g_data ? g_data->font_7b : nullptr);
    lb_title.SetAlignment(Alignment::AlignCenterX | Alignment::AlignTop);
    lb_title.SetMargins(0, 0, 0, 0);
    lb_title.SetTint(0, 0, -128);
    lb_title.SetFocusable(false);
    lb_title.SetEnabled(false);
    SetupScrollSlider(&slider, this, kScrollId);
    // Nothing can scroll until Layout has measured the blocks and set the real maximum.
    slider.SetMax(0);
    EnableInputLock();
    SetRightSoftKeyVisible(0);
    DisableDrag();
}

// Each block is detached before it is deleted, so content never keeps a pointer to a dead child.
// Calling it again on an empty list does nothing.
void MenuHelp::DeleteBlocks() {
    for (HelpBlock* block : help_blocks) {
        content.RemoveChild(block);
        delete block;
    }
    help_blocks.clear();
}

// Clears first, so a second call cannot double the rows. While hidden or without a help manager
// the column stays empty.
void MenuHelp::BuildBlocks() {
    DeleteBlocks();
    if (!Visible() || !g_data || !g_data->help_manager)
        return;
    for (const HelpRow& row : g_data->help_manager->rows) {
        auto* block = new HelpBlock;
        block->Init(g_data);
        // The loop variable is a reference, so this is the address of the manager's own element,
        // not of a copy.
        block->SetItem(&row);
        content.AddChild(block);
        help_blocks.push_back(block);
    }
}

void MenuHelp::Layout() {
    MenuBase::Layout();
    LM_ASSERT(window_frame.Picture());
    const i16 w = window_frame.picture_width;
    window_frame.SetSize(w, window_frame.picture_height);
    window_frame.SetPosition(static_cast<i16>((width - kClientAreaWidth) >> 1),
                             static_cast<i16>((height - kClientAreaHeight) >> 1));
    viewport.SetPosition(0, kTitleHeight);
    viewport.SetSize(w, kViewportHeight);
    lb_title.SetSize(static_cast<i16>(w - 14), kTitleHeight);
    lb_title.SetPosition(static_cast<i16>((w - lb_title.width) >> 1), 0);
    slider.SetSize(kSliderWidth, kSliderHeight);
    slider.SetPosition(static_cast<i16>(w - kSliderInset), kTitleHeight);
    slider.Layout();

    const i16 row_width = static_cast<i16>(w - slider.track.width);
    // Running top edge of the next block; after the loop it is the height of the whole column.
    i32 y = 0;
    for (HelpBlock* block : help_blocks) {
        LM_ASSERT(block);
        block->SetPosition(0, static_cast<i16>(y));
        y += LayoutBlock(block, row_width);
    }
    content.SetSize(viewport.width, static_cast<i16>(y));

    // The column may scroll past its end by the soft key's height. With a column of 300, a
    // viewport of 200 and a key of 20 the range is 120; a column of 100 gives -80, which becomes
    // 0.
    const i32 range = content.height - viewport.height + right_soft_key.height;
    scroll_range = static_cast<i16>(range > 0 ? range : 0);
    // Whole steps only: a range shorter than one step leaves the maximum at 0.
    slider.SetMax(static_cast<u16>(scroll_range / kScrollStep));
    ScrollContent();
}

// Arranges one row and returns its height. A picture narrower than kWidePicture has the text to
// its right, a wider one has it underneath, and without a picture the text takes the full width.
i16 MenuHelp::LayoutBlock(HelpBlock* block, i16 row_width) {
    const Picture* picture = block->help_item ? block->help_item->picture : nullptr;
    i16 picture_w = 0;
    i16 picture_h = 0;
    i32 picture_bottom = 0;
    if (picture) {
        PictureSize(picture, picture_w, picture_h);
        block->fr_picture.SetVisible(true);
        block->fr_picture.SetPosition(kPictureMargin, kPictureMargin);
        block->fr_picture.SetSize(picture_w, picture_h);
        picture_bottom = picture_h + kPictureMargin;
    } else {
        block->fr_picture.SetVisible(false);
    }
    const bool text_below = picture && picture_w >= kWidePicture;
    i32 text_height = 0;
    if (!block->tb_text.text.empty()) {
        block->tb_text.SetVisible(true);
        if (picture && !text_below) {
            block->tb_text.SetPosition(static_cast<i16>(kPictureMargin + picture_w), 0);
            block->tb_text.SetWidth(static_cast<i16>(row_width - kPictureMargin - picture_w));
        } else {
            block->tb_text.SetPosition(0, text_below ? static_cast<i16>(picture_h + kPictureMargin) : 0);
            block->tb_text.SetWidth(row_width);
        }
        // The order matters: the width decides the line breaks, and the text height is only valid
        // for the new width after the reflow.
        block->tb_text.Reflow();
        block->tb_text.SetHeight(static_cast<i16>(block->tb_text.TextHeight() + kTextExtraHeight));
        text_height = block->tb_text.height;
    } else {
        block->tb_text.SetVisible(false);
    }
    // Stacked parts add up, while side by side the taller one counts. If the margin were 4, a
    // narrow picture 40 high beside text 30 high would give 44 + 4 = 48. A row with neither is one
    // margin high.
    const i32 row_height =
        text_below ? picture_h + kPictureMargin + text_height + kPictureMargin
                   : (text_height > picture_bottom ? text_height : picture_bottom) + kPictureMargin;
    block->SetSize(row_width, static_cast<i16>(row_height));
    return static_cast<i16>(row_height);
}

void MenuHelp::ScrollContent() {
    content.SetPosition(0, ScrolledY(scroll_range, slider.value, slider.max_value));
}

void MenuHelp::FillContent() {
    lb_title.SetText(GuiString(g_data, 133));
}

void MenuHelp::OnShow() {
    BuildBlocks();
    MenuBase::OnShow();
    // The maximum is the top of the page, so every show starts at the beginning. It is set after
    // the base steps so that it uses the current maximum.
    slider.SetValue(slider.max_value);
}

void MenuHelp::OnHide() {
    MenuBase::OnHide();
    DeleteBlocks();
}

void MenuHelp::OnCommand(u16 command_id, u16 code) {
    if (command_id == kScrollId && code == GuiCommands::Changed) {
        ScrollContent();
        return;
    }
    MenuBase::OnCommand(command_id, code);
}

// Up raises the slider's value because higher values lie nearer the top; Down lowers it.
void MenuHelp::OnKeyUp() {
    slider.StepForward(kKeySteps);
}

void MenuHelp::OnKeyDown() {
    FocusNext();
    slider.StepBack(kKeySteps);
}

void MenuHelp::OnLeftSoftKey() {
    // Copied before Close, so the topic marked below does not depend on what closing does to the
    // member.
    const i32 closed_topic = topic_id;
    // The rows point into the help manager's rows, which marking the topic empties: they go first.
    Close();
    if (g_data && g_data->help_manager)
        g_data->help_manager->MarkShown(closed_topic);
}
