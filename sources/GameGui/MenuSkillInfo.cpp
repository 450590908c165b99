// MenuSkillInfo: the skill and bonus information window.
#include "sources/GameGui/MenuSkillInfo.h"

#include "engine/system/assert.h"
#include "sources/GameGui/MenuWindow.h"

MenuSkillInfo::MenuSkillInfo() = default;

MenuSkillInfo::~MenuSkillInfo() = default;

void MenuSkillInfo::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_ITEM_INFO));
}

void MenuSkillInfo::SetupClientArea() {
    MenuBase::SetupClientArea();
    RemoveClientBackground(this);
}

void MenuSkillInfo::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}

void MenuSkillInfo::SetSkill(lumora::i32 new_name_id, lumora::i32 new_description_id,
                             lumora::i32 new_icon_id) {
    const char* failed = new_name_id == -1          ? "name_id != -1"
                         : new_description_id == -1 ? "description_id != -1"
                         : new_icon_id == -1        ? "icon_id != -1"
                                                    : nullptr;
    if (failed) {
        lumora::ReportAssertFailure(failed, __FILE__, __LINE__);
        return;
    }
    name_id = new_name_id;
    description_id = new_description_id;
    icon_id = new_icon_id;
}
