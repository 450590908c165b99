// MenuConfirm: the one yes-or-no question box; the answer goes to the window that asked.
#include "sources/GameGui/MenuConfirm.h"

#include "engine/system/assert.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/MessageBoxText.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"

// Asks one question at a time and hands the answer to the window given as acceptor. SetQuestion
// takes a string id and builds the text in FillContent, while SetQuestionText writes ready text
// straight into the box. Either soft key ends in Answer, and hiding the box forgets the question
// and its acceptor.
MenuConfirm::MenuConfirm() = default;

MenuConfirm::~MenuConfirm() = default;

void MenuConfirm::OnHide() {
    MenuBase::OnHide();
    string_id = -1;
    decision_acceptor = nullptr;
    question_id = kNoQuestion;
    extra_text.clear();
}

void MenuConfirm::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_ERROR));
}

void MenuConfirm::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuConfirm::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_OK));
}

void MenuConfirm::CreateContent() {
    SetupMessageText(this, &text_box);
    DisableDrag();
    EnableInputLock();
}

void MenuConfirm::Layout() {
    MenuBase::Layout();
    LM_ASSERT(window_frame.Picture());
    CenterWindowFrame(this, window_frame.Picture());
    PlaceMessageText(this, &text_box);
}

void MenuConfirm::FillContent() {
    // -1 marks ready text or no question, so a refill must leave the box's text as it is.
    if (string_id == -1)
        return;
    LM_ASSERT(g_data && g_data->language);
    lumora::WString question(g_data->language->GetGuiString(string_id));
    question += extra_text;
    text_box.SetText(question);
}

void MenuConfirm::SetQuestion(MenuBase* acceptor, lumora::i32 new_string_id,
                              const lumora::WString& new_extra_text) {
    LM_ASSERT(acceptor);
    question_id = 0;
    is_text_question = 0;
    decision_acceptor = acceptor;
    string_id = new_string_id;
    extra_text = new_extra_text;
    FillContent();
}

void MenuConfirm::SetQuestionText(const lumora::WString& new_text, MenuBase* acceptor,
                                  lumora::u16 new_question_id) {
    LM_ASSERT(acceptor);
    string_id = -1;
    is_text_question = 1;
    decision_acceptor = acceptor;
    question_id = new_question_id;
    extra_text.clear();
    text_box.SetText(new_text);
}

void MenuConfirm::CloseTextQuestion() {
    // OnHide does not reset is_text_question, so the flag may describe an earlier question and
    // counts only while the box is visible.
    if (is_text_question && Visible())
        Close();
}

// The OK key passes 0 and the cancel key 1, so acceptors must not read a non-zero answer as yes.
void MenuConfirm::Answer(lumora::u16 answer) {
    LM_ASSERT(decision_acceptor);
    // The acceptor is called before Close because OnHide clears both the acceptor and the question
    // id.
    decision_acceptor->OnConfirm(question_id, answer);
    Close();
}

void MenuConfirm::OnLeftSoftKey() {
    Answer(1);
}

void MenuConfirm::OnRightSoftKey() {
    Answer(0);
}
