// MenuConfirm: the one yes-or-no question box.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "sources/GameGui/MenuBase.h"

class MenuConfirm : public MenuBase {
public:
    MenuConfirm();
    ~MenuConfirm() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;

    // Question id 0: the menu string followed by the extra text. The acceptor must not be null.
    void SetQuestion(MenuBase* acceptor, lumora::i32 new_string_id, const lumora::WString& new_extra_text);
    // A ready question text (string id -1); the acceptor must not be null.
    void SetQuestionText(const lumora::WString& new_text, MenuBase* acceptor, lumora::u16 new_question_id);
    // Closes the box only while it carries a ready-text question; the acceptor is not called.
    void CloseTextQuestion();
    // The right soft key ("icon_ok") confirms, the left one ("icon_cancel") cancels.
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    // Each answers the acceptor's OnConfirm (question id, 1 or 0), then closes the box.
    void OnLeftSoftKey() override;
    void OnRightSoftKey() override;

    MenuBase* decision_acceptor = nullptr;  // not owned
    lumora::u16 question_id = 0;
    lumora::i32 string_id = -1;  // menu string of the question; -1 for a ready text
    lumora::WString extra_text;  // appended to the menu string
    lumora::WString text;        // the ready text
    lumora::u32 is_text_question = 0;

private:
    void Answer(lumora::u16 answer);
};
