// MenuQuestProgress: the progress window of one quest.
#pragma once

#include "engine/core/string.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/MenuBase.h"

class MenuQuestProgress : public MenuBase {
public:
    MenuQuestProgress();
    ~MenuQuestProgress() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;

    // The quest whose progress is shown; an empty or null id is an assertion and changes nothing.
    void SetQuestId(const char* new_quest_id);

    lumora::String quest_id;
    Frame fr_fake_window_frame;  // the window picture, over the content
};
