// ChatConsole: pushing lines up and fading them out.
#include "sources/GameGui/ChatConsole.h"

#include "engine/render/font.h"
#include "engine/render/render2d.h"
#include "sources/GameGui/ChatTextBox.h"
#include "sources/GlobalData.h"

using lumora::i16;
using lumora::i32;
using lumora::i64;
using lumora::u32;

// Shows recent chat lines in a fixed set of ChatTextBox widgets that are reused instead of being
// created per message. Init builds them hidden. AddLine moves the contents one slot up, writes the
// new text into slot 0 and stacks the boxes from the oldest at the top, and Update then counts
// each slot down and fades it. lines and lives are parallel arrays with the same index, so a
// change to one must be matched in the other.
lumora::u8 ChatFadeAlpha(i32 remaining, i32 fade) {
    // fade must not be 0. With 45 steps left of 90 the fraction is 32768 and the alpha 127; with 0
    // left the alpha is 0.
    const i64 fraction = i64{remaining} * 65536 / fade;
    return static_cast<lumora::u8>(fraction * 255 / 65536);
}

ChatConsole::~ChatConsole() {
    for (ChatTextBox* line : lines)
        delete line;
    lines.clear();
}

i16 ChatConsole::ScreenHeight() const {
    return static_cast<i16>(g_data && g_data->render ? g_data->render->GetHeight() : 0);
}

void ChatConsole::Init(GlobalData* data) {
    g_data = data;
    const i16 screen_width = static_cast<i16>(g_data && g_data->render ? g_data->render->GetWidth() : 0);
    SetSize(screen_width, 100);
    SetFocusable(false);
    Show();
    SetEnabled(false);
    SetPosition(0, static_cast<i16>(ScreenHeight() - height - kBottomGap));
    font = g_data ? g_data->font_5b : nullptr;
    life = kLife;
    fade = kFade;
    for (u32 i = 0; i < kLines; ++i) {
        ChatTextBox* line = new ChatTextBox;
        line->Hide();
        line->KillFocus();
        line->SetFocusable(false);
        line->SetEnabled(false);
        line->SetWidth(width);
        line->SetTint(0, 0, -136);
        line->SetNameTint(-136, 0, 0);
        line->align = 9;
        line->SetFont(font);
        lines.push_back(line);
        lives.push_back(life);
        AddChild(line);
    }
}

void ChatConsole::PlaceLine(ChatTextBox& line, i16 y) {
    const i32 spacing = line.font ? line.font->line_spacing : 0;
    // Reads the wrapped lines, so the text must be set first. Two lines at a step of 12, with line
    // height 10 and spacing 12, give 24 - 10 + 12 = 26.
    line.SetHeight(static_cast<i16>(line.TextHeight() - line.LineHeight() + spacing));
    line.SetPosition(0, y);
    line.SetMargins(0, -3, 0);
}

void ChatConsole::AddLine(const lumora::WString& text) {
    if (lines.empty())
        return;
    i16 y = 0;
    // Runs from the oldest slot down, so each slot copies its newer neighbour before that one is
    // overwritten. It stops at 1 because slot 0 has no newer neighbour and takes the new text.
    for (u32 k = kLines - 1; k >= 1; --k) {
        ChatTextBox& line = *lines[k];
        const ChatTextBox& newer = *lines[k - 1];
        line.SetText(newer.text);
        line.SetAlpha(newer.alpha);
        line.SetVisible(newer.Visible());
        lives[k] = lives[k - 1];
        PlaceLine(line, y);
        y = static_cast<i16>(y + line.height);
    }
    ChatTextBox& newest = *lines[0];
    newest.SetText(text);
    newest.SetAlpha(255);
    newest.Show();
    PlaceLine(newest, y);
    lives[0] = life;
    SetHeight(static_cast<i16>(y + newest.height));
    // Uses the height just summed from all slots, so the bottom edge stays put while a longer
    // message pushes the top up.
    SetPosition(0, static_cast<i16>(ScreenHeight() - height - kBottomGap));
}

void ChatConsole::Update() {
    for (u32 i = 0; i < lines.size(); ++i) {
        i32& remaining = lives[i];
        if (remaining < 0)
            continue;
        // Lives at or above fade leave the alpha alone. A remaining life of 0 still passes through
        // here, which gives alpha 0 and hides the line; the decrement then makes it -1 and later
        // updates skip it.
        if (remaining < fade) {
            ChatTextBox& line = *lines[i];
            line.SetAlpha(ChatFadeAlpha(remaining, fade));
            if (line.alpha == 0 && line.Visible())
                line.Hide();
        }
        --remaining;
    }
}
