// ChatBlock: one message of the structured chat list: a focusable framed block that draws each element of
// the message in its own colour.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/GameGui/FocusedFrame.h"

namespace lumora {
class Font;
}
class ChatMessage;
struct ChannelColors;
struct GlobalData;

// The text is the message as text in which the character 31 stands before each element's text; the n-th
// marker takes the n-th element's colour (sender: the channel's name colour; text: its text colour; item
// link: its own; any other kind: none). Text before the first marker is untinted; markers beyond the
// message's elements are passed over. Left and Right step through the message's selectable elements and
// are always consumed.
class ChatBlock : public FocusedFrame {
public:
    ChatBlock();

    // The frame picture and children, then the text clipped to the block at the block's alpha.
    void Draw(lumora::Render2D* render) override;
    // Losing the focus drops the selected link; the picture follows the focus.
    void OnFocusChanged() override;
    void HandleEvent(lumora::InputEvent& event) override;

    // Stores g_data; the frame picture is stretched over the block.
    void Init(GlobalData* data);
    void SetFont(lumora::Font* new_font);
    // Left 4, top -3, right 2, bottom 0.
    void SetDefaultMargins();
    void ClearMargins();
    void SetColors(ChannelColors* channel) { colors = channel; }
    void SetMessage(ChatMessage* message) { chat_message = message; }
    // Without a font, or for null, the block is left empty.
    void SetText(const char16_t* new_text);
    void SetText(const lumora::WString& new_text) { SetText(new_text.c_str()); }
    // Wraps the text into the room between the margins.
    void Layout();
    // line_step per line, plus the top margin with AlignTop, else the bottom margin with AlignBottom.
    lumora::i32 TextHeight() const;
    // The next (previous) selectable element, wrapping; nothing when the message has none.
    void SelectNextLink();
    void SelectPrevLink();

    GlobalData* g_data = nullptr;
    lumora::WString text;
    lumora::Font* font = nullptr;  // not owned
    lumora::u8 alpha = 255;
    lumora::u16 align = 9;
    lumora::i32 wrap = 1;
    lumora::Vector<lumora::WString> lines;
    lumora::Vector<lumora::i16> line_widths;
    lumora::i16 extra_line_spacing = 0;
    lumora::i16 line_step = 0;
    lumora::i16 margin_left = 0;
    lumora::i16 margin_top = 0;
    lumora::i16 margin_right = 0;
    lumora::i16 margin_bottom = 0;
    ChatMessage* chat_message = nullptr;  // not owned
    lumora::i16 selected_link = -1;       // -1 none
    ChannelColors* colors = nullptr;      // the channel's colours; not owned

private:
    void DrawLines(lumora::Render2D* render);
    // Steps selected_link by delta over the selectable elements, wrapping.
    void StepLink(lumora::i32 delta);
};
