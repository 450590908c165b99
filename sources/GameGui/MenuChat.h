// MenuChat: the chat window.
#pragma once

#include "sources/GameGui/ChatTextBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/ViewportFrame.h"
#include "sources/GameGui/Widget.h"

// Keeps the chat history of the run in one text, ctb_history, shown inside vf_history.
class MenuChat : public MenuBase {
public:
    MenuChat();
    ~MenuChat() override;

    void CreateContent() override;
    // Places the history; while the window is shown the history is wrapped again and refilled.
    void Layout() override;
    // Sizes the history box to its lines and the widget holding it to its children.
    void FillContent() override;

    // Empties the history; refills the window when it is shown.
    void ClearHistory();
    // A chat line of the server's or the player's, shown or not: the in-game screen's chat console takes
    // it as it is. The history does not keep it yet.
    void AddMessage(const lumora::WString& line);

    ViewportFrame vf_history;  // clips the history
    Widget w_history;          // holds ctb_history; its vertical position scrolls the history
    ChatTextBox ctb_history;   // the whole history as one text
};
