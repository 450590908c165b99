// MenuConfirm: the one yes-or-no question box; the answer goes to the window that asked.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/TextBox.h"

// Filled by SetQuestion or SetQuestionText and shown on the root form. Every show ignores input for the
// first 10 updates, so that a key still held from the window below cannot answer. Hiding the box clears
// the acceptor and the ids, so a question is answered once at most.
class MenuConfirm : public MenuBase {
public:
    static constexpr lumora::u16 kNoQuestion = 0xFFFF;

    MenuConfirm();
    ~MenuConfirm() override;

    // Then string_id := -1, no acceptor, question_id := kNoQuestion, extra_text emptied.
    void OnHide() override;
    void SetupWindowFrame() override;
    // The right soft key ("icon_ok") confirms, the left one ("icon_cancel") declines.
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    // The text box; not draggable; the input lock on.
    void CreateContent() override;
    // As MenuError's.
    void Layout() override;
    // The menu string followed directly by extra_text, when the box shows one; a ready text stays.
    void FillContent() override;
    // Answer 1 (declined), then the box closes.
    void OnLeftSoftKey() override;
    // Answer 0 (confirmed), then the box closes.
    void OnRightSoftKey() override;

    // Question id 0: the menu string followed by the extra text, which carries its own separator. A null
    // acceptor is an assertion and stores nothing.
    void SetQuestion(MenuBase* acceptor, lumora::i32 new_string_id, const lumora::WString& new_extra_text);
    // A ready question text (string id -1) with the asker's question id; a null acceptor is an assertion
    // and stores nothing.
    void SetQuestionText(const lumora::WString& new_text, MenuBase* acceptor, lumora::u16 new_question_id);
    // Closes the box only while it carries a ready-text question (one from the server); no answer is given.
    void CloseTextQuestion();

    TextBox text_box;                       // the question
    lumora::i32 string_id = -1;             // menu string of the question; -1 for none or a ready text
    MenuBase* decision_acceptor = nullptr;  // not owned; null while the box is not in use
    lumora::u16 question_id = kNoQuestion;  // handed back with the answer
    lumora::WString extra_text;             // appended to the menu string
    lumora::u32 is_text_question = 0;

private:
    // OnConfirm of the acceptor, then the box closes; without an acceptor an assertion and the box stays.
    void Answer(lumora::u16 answer);
};
