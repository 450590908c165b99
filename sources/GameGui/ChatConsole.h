// ChatConsole: the in-game screen's overlay of the last four chat lines, each fading out over its last
// three seconds.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/GameGui/Widget.h"

namespace lumora {
class Font;
}
class ChatTextBox;
struct GlobalData;

// Neither focusable nor enabled: it never takes input. The newest line is at the bottom; the console grows
// upwards from a bottom edge 18 pixels above the screen's bottom.
class ChatConsole : public Widget {
public:
    static constexpr lumora::u32 kLines = 4;
    static constexpr lumora::i32 kLife = 240;  // update steps a new line lives
    static constexpr lumora::i32 kFade = 90;   // the last steps of a life, during which the line fades
    static constexpr lumora::i16 kBottomGap = 18;

    ChatConsole() = default;
    ~ChatConsole() override;

    // Counts down each living line, fading its alpha over the last kFade steps and hiding it at 0. The
    // lines run no update of their own.
    void Update() override;

    // Builds the four hidden lines once.
    void Init(GlobalData* data);
    // Pushes the older lines up (each keeps its text, alpha, visibility and remaining life) and shows the
    // text as the newest line at full alpha. Nothing before Init.
    void AddLine(const lumora::WString& text);

    lumora::Vector<ChatTextBox*> lines;  // owned; index 0 is the newest
    lumora::Vector<lumora::i32> lives;   // per line, the update steps left; -1 finished
    lumora::i32 life = 0;
    lumora::i32 fade = 0;
    GlobalData* g_data = nullptr;
    lumora::Font* font = nullptr;

private:
    // The line's height by its wrapped lines, placed at (0, y) with the console's margins.
    void PlaceLine(ChatTextBox& line, lumora::i16 y);
    lumora::i16 ScreenHeight() const;
};

// The alpha of a line with remaining life steps out of fade: 255 scaled in 16.16, truncated twice.
lumora::u8 ChatFadeAlpha(lumora::i32 remaining, lumora::i32 fade);
