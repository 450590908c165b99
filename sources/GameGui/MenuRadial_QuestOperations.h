// MenuRadialQuestOperations: the radial menu of one quest of the log.
#pragma once

#include "engine/core/string.h"
#include "sources/GameGui/MenuRadial.h"

struct Quest;

// Up shows the quest's saved dialog over the open windows, down asks whether to abandon the quest, the
// centre shows its progress. Up and down act only for a quest with a saved dialog. The quest log closes the
// menu when its quest changes.
class MenuRadialQuestOperations : public MenuRadial {
public:
    static constexpr lumora::i32 kHelpTopic = 7;
    // The menu string of the abandon question.
    static constexpr lumora::i32 kAbandonQuestionString = 55;

    MenuRadialQuestOperations();
    ~MenuRadialQuestOperations() override;

    // Left and right empty and disabled; up "icon_quest_dialog", down "icon_quest_cancel", centre
    // "icon_quest_progress"; the right soft key hidden.
    void CreateContent() override;
    // The buttons follow the quest; then the menu's show and help topic 7.
    void OnShow() override;
    // Up and down are enabled exactly when the quest has a saved dialog; a quest not in the log is an
    // assertion and changes nothing.
    void UpdateButtons();
    void OnUpButton() override;
    // The question: menu string 55, a space and the quest's title in double quotes, then "?".
    void OnDownButton() override;
    void OnCenterButton() override;
    // The confirmed question (0, 0) abandons the quest while the log still holds it; every other answer,
    // and a quest that left the log meanwhile, sends nothing.
    void OnConfirm(lumora::u16 question_id, lumora::u16 answer) override;
    // Closes the menu when it is shown for that quest.
    void CloseIfShowing(const lumora::String& name);

    lumora::String quest_id;

private:
    // The log's record of quest_id; null after the assertion of no session or no such quest.
    Quest* FindQuest() const;
};
