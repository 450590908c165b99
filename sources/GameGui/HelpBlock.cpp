// HelpBlock: one row of the help window: a paragraph's picture and text.
#include "sources/GameGui/HelpBlock.h"

#include "engine/system/assert.h"
#include "sources/GameGui/Alignment.h"
#include "sources/GlobalData.h"
#include "sources/HelpManager.h"

// Pairs a help paragraph's picture with its text; Init sets up and attaches both parts, then
// SetItem fills them.
HelpBlock::HelpBlock() {
    SetFocusable(false);
    SetEnabled(false);
}

void HelpBlock::Init(GlobalData* data) {
    g_data = data;
    fr_picture.SetEnabled(false);
    tb_text.SetFont(g_data ? g_data->font_chat : nullptr);
    tb_text.SetAlignment(Alignment::kTopLeft);
    tb_text.SetMargins(4, -3, 0, 0);
    tb_text.SetFocusable(false);
    tb_text.SetEnabled(false);
    AddChild(&fr_picture);
    AddChild(&tb_text);
}

void HelpBlock::SetItem(const HelpRow* item) {
    // Stored before the check: after a null item help_item is null, while the parts still show the
    // earlier row.
    help_item = item;
    LM_ASSERT(help_item);
    fr_picture.SetPicture(help_item->picture);
    tb_text.SetText(help_item->text);
}
