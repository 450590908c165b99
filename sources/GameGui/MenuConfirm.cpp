// MenuConfirm: the one yes-or-no question box.
#include "sources/GameGui/MenuConfirm.h"

#include "engine/system/assert.h"
#include "sources/GameGui/MenuWindow.h"

MenuConfirm::MenuConfirm() = default;

MenuConfirm::~MenuConfirm() = default;

void MenuConfirm::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_ERROR));
}

void MenuConfirm::CreateContent() {
    EnableInputLock();
}

void MenuConfirm::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}

void MenuConfirm::SetQuestion(MenuBase* acceptor, lumora::i32 new_string_id,
                              const lumora::WString& new_extra_text) {
    LM_ASSERT(acceptor);
    question_id = 0;
    is_text_question = 0;
    decision_acceptor = acceptor;
    string_id = new_string_id;
    extra_text = new_extra_text;
    text = lumora::WString();
    FillContent();
}

void MenuConfirm::SetQuestionText(const lumora::WString& new_text, MenuBase* acceptor,
                                  lumora::u16 new_question_id) {
    LM_ASSERT(acceptor);
    string_id = -1;
    is_text_question = 1;
    decision_acceptor = acceptor;
    question_id = new_question_id;
    extra_text = lumora::WString();
    text = new_text;
    FillContent();
}

void MenuConfirm::CloseTextQuestion() {
    if (is_text_question)
        Close();
}

void MenuConfirm::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuConfirm::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_OK));
}

void MenuConfirm::Answer(lumora::u16 answer) {
    if (decision_acceptor)
        decision_acceptor->OnConfirm(question_id, answer);
    Close();
}

void MenuConfirm::OnLeftSoftKey() {
    Answer(1);
}

void MenuConfirm::OnRightSoftKey() {
    Answer(0);
}
