// MenuChat: the chat window.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "sources/GameGui/ChatTextBox.h"
#include "sources/GameGui/EditBox.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/Slider.h"
#include "sources/GameGui/TimeBox.h"
#include "sources/GameGui/ViewportFrame.h"
#include "sources/GameGui/Widget.h"

// Keeps the chat history of the run in one text, ctb_history (at most kHistoryLines wrapped lines), shown
// inside vf_history and scrolled by sl_scroll; smiley codes become the chat font's glyphs. The edit line
// sends the typed line to the game server and adds the player's own line to the history.
class MenuChat : public MenuBase {
public:
    static constexpr lumora::i16 kScrollId = 3;
    static constexpr lumora::u32 kHistoryLines = 61;
    static constexpr lumora::u32 kDecorationCount = 16;

    MenuChat();
    ~MenuChat() override;

    // The slider scrolls the history; the language switch toggles the input language.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // The common show steps, then the newest text.
    void OnShow() override;
    // The common hide steps; the edit line emptied.
    void OnHide() override;
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    void CreateContent() override;
    // Places the widgets on the screen less the soft keys; a keyboard shown here goes to y 33; while the
    // window is shown the history is wrapped again and refilled.
    void Layout() override;
    // The title, the history as tall as its lines are drawn (the margins and a line step per line, none
    // without lines), the scroll range and the slider's maximum (one step a font line height); the
    // history scrolled again.
    void FillContent() override;
    // Multi-tap entry in the edit line by the configuration's text input mode.
    void ApplyInputMode() override;
    // Two lines towards older text.
    void OnKeyUp() override;
    // Two lines towards the newest text.
    void OnKeyDown() override;
    // Presses the send key.
    void OnKeyFire() override;
    void OnLeftSoftKey() override;
    void OnRightSoftKey() override;
    void OnKeyboardKey() override;

    // Empties the history; refills the window when it is shown.
    void ClearHistory();
    // A chat line of the server's or the player's, shown or not: the in-game screen's chat console takes it
    // as it is; the history takes it with its smileys replaced, ended by a line feed, and keeps its last
    // kHistoryLines wrapped lines.
    void AddMessage(lumora::WString& line);
    // A console command's reply: to the history alone, as written (its smiley codes and brackets stay),
    // with the same trim.
    void AddConsoleReply(const lumora::WString& reply);
    // Sends the edit line (without line markers; nothing when empty) and adds the player's own line, the
    // hero's name before the sender marker, to the history.
    void Send();
    // Replaces every smiley code of the line by its glyph, in the table's order.
    static void ReplaceSmileys(lumora::WString& line);

    ViewportFrame vf_history;      // clips the history
    Widget w_history;              // holds ctb_history; its vertical position scrolls the history
    Slider sl_scroll;              // its maximum shows the oldest text, 0 the newest
    lumora::i16 scroll_range = 0;  // pixels by which w_history is taller than vf_history
    LabelBox lb_title;
    TimeBox lb_time;
    EditBox eb_message;
    ChatTextBox ctb_history;  // the whole history as one text
    Frame decoration[kDecorationCount];

private:
    void ScrollHistory();
    // The text and a line feed appended to the history, which keeps its last kHistoryLines wrapped lines;
    // a shown window refilled.
    void AppendToHistory(const lumora::WString& text);
};
