// MenuCountSelect: the window that asks for a number of units.
#include "sources/GameGui/MenuCountSelect.h"

#include "engine/system/assert.h"
#include "sources/GameGui/MenuWindow.h"

MenuCountSelect::MenuCountSelect() = default;

MenuCountSelect::~MenuCountSelect() = default;

void MenuCountSelect::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_ERROR));
}

void MenuCountSelect::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}

void MenuCountSelect::Setup(MenuBase* acceptor, lumora::i16 new_count_id, lumora::u16 new_maximum,
                            bool start_at_max, const lumora::WString& text) {
    if (!acceptor) {
        lumora::ReportAssertFailure("count_acceptor", __FILE__, __LINE__);
        return;
    }
    count_acceptor = acceptor;
    count_id = new_count_id;
    maximum = new_maximum;
    start_at_maximum = start_at_max ? 1 : 0;
    prompt_text = text;
    FillContent();
}
