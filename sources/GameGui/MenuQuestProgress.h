// MenuQuestProgress: the progress window of one quest.
#pragma once

#include "engine/core/string.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/MenuBase.h"

struct Quest;

class MenuQuestProgress : public MenuBase {
public:
    MenuQuestProgress();
    ~MenuQuestProgress() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;

    // The quest whose progress is shown; an empty or null id is an assertion and changes nothing.
    void SetQuestId(const char* new_quest_id);
    // While shown: finds the quest again in the log, refills with refill and closes when it is gone.
    void Refresh(bool refill);
    // Forgets the quest.
    void OnHide() override;

    lumora::String quest_id;
    Quest* quest = nullptr;      // the log's record of quest_id at the last refresh; not owned
    Frame fr_fake_window_frame;  // the window picture, over the content
};
