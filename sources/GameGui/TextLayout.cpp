// TextLayout: the word wrap shared by the multi-line text widgets.
#include "sources/GameGui/TextLayout.h"

#include "engine/render/font.h"

using namespace lumora;

// Wraps greedily in one pass: Run feeds characters to AddChar, which gathers an open word, moves
// it to the open line at a space or control character, and passes finished lines to EmitLine. Text
// and width are appended together, so the owner's two vectors keep matching indexes.
TextLayout::TextLayout(const Font* layout_font, i32 layout_room, i32 layout_wrap, Vector<WString>& out_lines,
                       Vector<i16>& out_widths)
    : font(layout_font), room(layout_room), wrap(layout_wrap), lines(out_lines), line_widths(out_widths) {}

i32 TextLayout::CharWidth(const Font* font, u16 c) {
    if (!font || !Font::IsKnownChar(c))
        return 0;
    const char16_t one[2] = {c, 0};
    i32 width = 0;
    i32 height = 0;
    font->GetTextSize(one, width, height);
    return width + font->file_char_spacing;
}

void TextLayout::Run(WString& text, i32 max_length) {
    word.clear();
    line.clear();
    word_width = 0;
    line_width = 0;
    if (max_length >= 0 && text.length() > static_cast<u32>(max_length))
        text.resize(static_cast<u32>(max_length));
    for (u32 i = 0; i < text.length(); ++i)
        AddChar(text[i]);
    // The last word has no space after it to close it, so it is joined here. For "a" plus a line
    // break the open line is empty by now, giving two lines.
    line += word;
    line_width += word_width;
    word.clear();
    word_width = 0;
    EmitLine();
}

void TextLayout::AddChar(u16 c) {
    const i32 w = CharWidth(font, c);
    const i64 free = room - line_width;
    // Strictly less: with room 100 and line_width 60, a word of 30 takes a character 9 wide, but
    // one 10 wide sends the line out and the word carries over.
    if (word_width + w < free || wrap == 0) {
        word += static_cast<char16_t>(c);
        word_width += w;
    } else if (line_width != 0) {
        EmitLine();
        word += static_cast<char16_t>(c);
        word_width += w;
    } else {
        line = word;
        line_width = word_width;
        EmitLine();
        word.clear();
        word += static_cast<char16_t>(c);
        word_width = w;
    }
    if (c <= 32) {
        line += word;
        line_width += word_width;
        word.clear();
        word_width = 0;
        if (c == 10)
            EmitLine();
    }
}

void TextLayout::EmitLine() {
    lines.push_back(line);
    const i64 clamped =
        line_width > INT16_MAX ? INT16_MAX : (line_width < INT16_MIN ? INT16_MIN : line_width);
    line_widths.push_back(static_cast<i16>(clamped));
    line.clear();
    line_width = 0;
}
