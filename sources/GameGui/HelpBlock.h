// HelpBlock: one row of the help window: a paragraph's picture and text.
#pragma once

#include "sources/GameGui/Frame.h"
#include "sources/GameGui/TextBox.h"
#include "sources/GameGui/Widget.h"

struct GlobalData;
struct HelpRow;

// Disabled and not focusable; the help window places its parts in its layout.
class HelpBlock : public Widget {
public:
    HelpBlock();

    // Binds the record and attaches the picture frame and the text box.
    void Init(GlobalData* data);
    // Shows the row's picture at its own size and its text; null is an assertion.
    void SetItem(const HelpRow* item);

    GlobalData* g_data = nullptr;
    const HelpRow* help_item = nullptr;  // not owned: the help manager's row
    TextBox tb_text;
    Frame fr_picture;
};
