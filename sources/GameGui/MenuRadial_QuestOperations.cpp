// MenuRadialQuestOperations: the radial menu of one quest of the log.
#include "sources/GameGui/MenuRadial_QuestOperations.h"

MenuRadialQuestOperations::MenuRadialQuestOperations() = default;

MenuRadialQuestOperations::~MenuRadialQuestOperations() = default;

void MenuRadialQuestOperations::CreateContent() {
    MenuRadial::CreateContent();
    SetRightSoftKeyVisible(0);
}

void MenuRadialQuestOperations::CloseIfShowing(const lumora::String& name) {
    if (Visible() && quest_id == name)
        Close();
}
