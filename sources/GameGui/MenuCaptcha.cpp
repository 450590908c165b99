// MenuCaptcha: the picture code window.
#include "sources/GameGui/MenuCaptcha.h"

#include <cstring>

#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "sources/GameGui/MenuWindow.h"

MenuCaptcha::MenuCaptcha() = default;

MenuCaptcha::~MenuCaptcha() = default;

void MenuCaptcha::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_HERO_REMOVE));
}

void MenuCaptcha::CreateContent() {
    SetLayoutVariant(1);
}

void MenuCaptcha::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}

void MenuCaptcha::SetCode(const char* code) {
    LM_ASSERT(code);
    code_text = lumora::Utf8ToWStr(code, static_cast<lumora::u32>(strlen(code)));
    dirty = 1;
}
