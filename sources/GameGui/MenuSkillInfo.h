// MenuSkillInfo: the skill and bonus information window.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/MenuBase.h"

class MenuSkillInfo : public MenuBase {
public:
    MenuSkillInfo();
    ~MenuSkillInfo() override;

    void SetupWindowFrame() override;
    void SetupClientArea() override;
    void Layout() override;

    // The in-game string ids of the name and description and the IconsTable id; -1 is an assertion
    // and changes nothing.
    void SetSkill(lumora::i32 new_name_id, lumora::i32 new_description_id, lumora::i32 new_icon_id);

    lumora::i32 name_id = -1;
    lumora::i32 description_id = -1;
    lumora::i32 icon_id = -1;
};
