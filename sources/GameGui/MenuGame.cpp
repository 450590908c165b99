// MenuGame: the in-game screen.
#include "sources/GameGui/MenuGame.h"

#include "engine/system/assert.h"

MenuGame::MenuGame() = default;

MenuGame::~MenuGame() = default;

void MenuGame::CreateContent() {
    SetLayoutVariant(1);
}

void MenuGame::Layout() {
    MenuBase::Layout();
    window_frame.SetPosition(0, 0);
    window_frame.SetSize(width, height);
}

// The icon slot and its slide come with the screen's HUD; until then only the slide's direction is kept.
void MenuGame::ShowSelectedSkill(const SkillData* skill_data) {
    LM_ASSERT(skill_data);
    icon_shown = 1;
}

void MenuGame::HideSelectedSkill() {}

void MenuGame::ClearSelectedIcon() {
    icon_shown = 0;
}
