// ChatBlock: the element colours of a chat message and stepping through its links.
#include "sources/GameGui/ChatBlock.h"

#include "engine/render/font.h"
#include "engine/render/render2d.h"
#include "engine/system/assert.h"
#include "sources/Chat/Chat.h"
#include "sources/Chat/ChatMessage.h"
#include "sources/GameGui/TextDrawScope.h"
#include "sources/GameGui/TextLayout.h"

using lumora::ColorShift;
using lumora::i16;
using lumora::i32;
using lumora::u32;

namespace {

// Stands in the text where the next element of the message begins. DrawLines switches colour on it
// and draws no glyph for it.
constexpr char16_t kElementMarker = 0x1F;

// The colour of an element by its kind.
ColorShift ElementColor(const ChatElement& element, const ChannelColors* colors) {
    switch (element.GetType()) {
        case ChatElementTypes::Sender:
            return colors ? colors->sender_shift : ColorShift();
        case ChatElementTypes::Text:
        // Kind 2 takes the same channel colour as plain text.
        case 2:
            return colors ? colors->text_shift : ColorShift();
        case ChatElementTypes::Item:
            return static_cast<const ChatItemElement&>(element).shift;
        default:
            return ColorShift();
    }
}

}  // namespace

ChatBlock::ChatBlock() {
    SetFocusable(true);
    focus_when_selected = 1;
    dirty = 1;
}

void ChatBlock::Init(GlobalData* data) {
    g_data = data;
    SetMode(FrameMode::Stretched);
}

// line_step is fixed here, for example 12 + 2 = 14, so a later change of extra_line_spacing needs
// another call. Existing line breaks stay until SetText or Layout runs.
void ChatBlock::SetFont(lumora::Font* new_font) {
    font = new_font;
    line_step = static_cast<i16>((font ? font->line_spacing : 0) + extra_line_spacing);
    dirty = 1;
}

void ChatBlock::SetDefaultMargins() {
    margin_left = 4;
    // Negative, so the text starts 3 pixels higher than the frame's top would put it.
    margin_top = -3;
    margin_right = 2;
    margin_bottom = 0;
    dirty = 1;
}

void ChatBlock::ClearMargins() {
    margin_left = margin_top = margin_right = margin_bottom = 0;
    dirty = 1;
}

// The font and the width must be set first: without a font the text is dropped, and the width
// decides the line breaks.
void ChatBlock::SetText(const char16_t* new_text) {
    lines.clear();
    line_widths.clear();
    text.clear();
    if (font && new_text) {
        text = new_text;
        Layout();
    }
    dirty = 1;
}

void ChatBlock::Layout() {
    lines.clear();
    line_widths.clear();
    if (text.empty())
        return;
    // Fills lines and line_widths side by side; DrawLines reads both with one index. A width of
    // 200 with the default margins leaves 200 - 4 - 2 = 194 for a line.
    TextLayout layout(font, width - margin_left - margin_right, wrap, lines, line_widths);
    layout.Run(text, -1);
}

// Three lines at a step of 14 give 42; with AlignTop and a top margin of -3 the result is 39.
// Centred text without a top or bottom bit adds no margin.
i32 ChatBlock::TextHeight() const {
    i32 h = line_step * static_cast<i32>(lines.size());
    if (align & Alignment::AlignTop)
        h += margin_top;
    else if (align & Alignment::AlignBottom)
        h += margin_bottom;
    return h;
}

void ChatBlock::StepLink(i32 delta) {
    LM_ASSERT(chat_message);
    LM_ASSERT(!chat_message->IsEmty());
    const i32 n = chat_message->selectable_count;
    if (n <= 0)
        return;
    // selected_link is -1 while no link is chosen, and a step past either end wraps. With three
    // links, forward goes from -1 to 0 and from 2 to 0; backward goes from -1 or 0 to 2.
    i32 next = selected_link + delta;
    if (next > n - 1 || next < 0)
        next = delta > 0 ? 0 : n - 1;
    selected_link = static_cast<i16>(next);
}

void ChatBlock::SelectNextLink() {
    StepLink(1);
}

void ChatBlock::SelectPrevLink() {
    StepLink(-1);
}

void ChatBlock::OnFocusChanged() {
    // Forgets the link, so after the focus returns Right starts at the first link and Left at the
    // last.
    if (!IsFocused())
        selected_link = -1;
    UpdatePicture();
}

void ChatBlock::HandleEvent(lumora::InputEvent& event) {
    if (event.handled)
        return;
    if (Enabled()) {
        Widget::HandleEvent(event);
        if (event.type == lumora::PenDown && CanFocus())
            SetFocus();
    }
    if (event.handled || !Enabled())
        return;
    if (IsKeyDown(event, lumora::KeyCode::Right)) {
        // Set before stepping, so the key is used up even when the message has no links.
        event.handled = 1;
        SelectNextLink();
    } else if (IsKeyDown(event, lumora::KeyCode::Left)) {
        event.handled = 1;
        SelectPrevLink();
    }
}

void ChatBlock::Draw(lumora::Render2D* render) {
    DrawPicture(render);
    DrawChildren(render);
    dirty = 0;
    if (!font)
        return;
    TextDrawScope scope(render, *this, font, alpha, ColorShift());
    if (!scope.Open())
        return;
    DrawLines(render);
}

void ChatBlock::DrawLines(lumora::Render2D*) {
    if (text.empty())
        return;
    LM_ASSERT(chat_message);
    const i32 room_x = width - margin_right - margin_left;
    const i32 room_y = height - margin_bottom - margin_top;
    const i32 x0 = screen_x + margin_left;
    i32 y = screen_y + margin_top + line_step;
    // With a height of 60, default margins and three centred lines of 14, room_y is 63 and the
    // offset is (63 - 42) >> 1 = 10.
    y += Alignment::Offset(align, Alignment::AlignCenterY, Alignment::AlignBottom, room_y, TextHeight());
    const lumora::Vector<ChatElement*>& elements = chat_message->elements;
    // Starts before the first element, so the first marker selects element 0. It lives outside the
    // line loop because an element's colour runs on across wrapped lines.
    i32 element_index = -1;
    // Counts over the whole message, giving each drawn glyph a depth of its own.
    i32 glyph_depth = 0;
    for (u32 i = 0; i < lines.size(); ++i) {
        const lumora::WString& line = lines[i];
        i32 x = x0 + Alignment::Offset(align, Alignment::AlignCenterX, Alignment::AlignRight, room_x,
                                       line_widths[i]);
        for (u32 j = 0; j < line.length(); ++j) {
            const char16_t c = line[j];
            if (c == kElementMarker) {
                // A text may carry more markers than the message has elements: the extra ones change nothing.
                if (static_cast<u32>(element_index + 1) >= elements.size())
                    continue;
                ++element_index;
                const ChatElement* element = elements[static_cast<u32>(element_index)];
                LM_ASSERT(element);
                font->color_shift = ElementColor(*element, colors);
                continue;
            }
            const i32 char_width = font->GetCharWidth(c);
            // Characters without a width are skipped and use up neither depth nor spacing.
            if (char_width == 0)
                continue;
            // Glyphs are drawn one at a time, as zero-terminated strings, because the colour may
            // change within a line and the depth changes with every glyph.
            const char16_t one[2] = {c, 0};
            font->depth = glyph_depth++;
            font->DrawText(one, x, y);
            x += char_width + font->char_spacing;
        }
        y += line_step;
    }
}
