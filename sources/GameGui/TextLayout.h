// TextLayout: breaks a wide text into lines that fit a width, keeping spaces and line breaks in the lines.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"

namespace lumora {
class Font;
}

// One wrap over the fields of the widget that owns the text. The widget keeps the results (lines and
// their widths); the state here lives for one Run. Concatenating the lines gives the text; an empty text
// gives no line, any other at least one. A line never reaches the room unless a single word is wider.
class TextLayout {
public:
    // room: the owner's width less its left and right margins; wrap 0 breaks only at line breaks. The
    // vectors are the owner's and are appended to.
    TextLayout(const lumora::Font* font, lumora::i32 room, lumora::i32 wrap,
               lumora::Vector<lumora::WString>& lines, lumora::Vector<lumora::i16>& line_widths);

    // What a character takes on a line: 0 without a glyph index (line breaks and every code below 32), else
    // its width in the font plus the font's spacing as loaded. 0 without a font.
    static lumora::i32 CharWidth(const lumora::Font* font, lumora::u16 c);

    // Cuts text to max_length characters when max_length >= 0, then lays out every character and emits
    // the open line at the end, even when it is empty.
    void Run(lumora::WString& text, lumora::i32 max_length);
    // Places one character: on the open word while it fits (or while wrap is off), else the open line (or,
    // on an empty line, the word so far) goes out first. A space or control character closes the word; a
    // line break also closes the line.
    void AddChar(lumora::u16 c);

private:
    void EmitLine();

    const lumora::Font* font;
    lumora::i32 room;
    lumora::i32 wrap;
    lumora::Vector<lumora::WString>& lines;
    lumora::Vector<lumora::i16>& line_widths;
    lumora::WString word;  // the characters since the last break opportunity
    lumora::i64 word_width = 0;
    lumora::WString line;  // the words already placed on the open line
    lumora::i64 line_width = 0;
};
