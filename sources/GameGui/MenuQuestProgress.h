// MenuQuestProgress: the progress window of one quest.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/Slider.h"
#include "sources/GameGui/TextBox.h"
#include "sources/GameGui/ViewportFrame.h"

struct Quest;

// The quest's title over its stage text and one "name: done/total" line per counter, after a blank line.
// It closes as soon as its quest leaves the log, and forgets the quest on every hide.
class MenuQuestProgress : public MenuBase {
public:
    static constexpr lumora::i16 kScrollId = 3;
    static constexpr lumora::u16 kKeyLines = 3;  // slider steps (text lines) per Up or Down

    MenuQuestProgress();
    ~MenuQuestProgress() override;

    // A close the show asked for.
    void Update() override;
    // The slider's Changed moves the text; the rest as a menu.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // Finds the quest, the common show steps and the text at its top; a quest no longer in the log closes
    // the window at the next update.
    void OnShow() override;
    // Forgets the quest; title and text emptied.
    void OnHide() override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    // Title and body text, the scroll range and the slider's maximum.
    void FillContent() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    void OnLeftSoftKey() override;

    // The quest whose progress is shown; an empty or null id is an assertion and changes nothing.
    void SetQuestId(const char* new_quest_id);
    // While shown: finds the quest again in the log, refills with refill and closes when it is gone.
    void Refresh(bool refill);

    Frame fr_fake_window_frame;  // the window picture, over the content
    ViewportFrame viewport;
    Widget content;  // holds the text; moved up and down to scroll
    Slider slider;
    lumora::i16 scroll_range = 0;
    LabelBox lb_title;
    TextBox tb_text;
    lumora::String quest_id;
    Quest* quest = nullptr;  // the log's record of quest_id at the last show or refresh; not owned

private:
    void FindQuest();
    // The text's height, the column's, the scroll range and the slider's maximum.
    void PlaceText();
    void ScrollContent();
    lumora::i16 text_width = 0;
    lumora::u32 close_pending = 0;
};
