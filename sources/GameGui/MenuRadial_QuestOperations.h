// MenuRadialQuestOperations: the radial menu of one quest of the log.
#pragma once

#include "engine/core/string.h"
#include "sources/GameGui/MenuRadial.h"

class MenuRadialQuestOperations : public MenuRadial {
public:
    MenuRadialQuestOperations();
    ~MenuRadialQuestOperations() override;

    void CreateContent() override;
    // Closes the menu when it is shown for that quest.
    void CloseIfShowing(const lumora::String& name);

    lumora::String quest_id;
};
