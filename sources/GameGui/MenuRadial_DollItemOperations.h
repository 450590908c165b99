// MenuRadialDollItemOperations: the radial menu of operations on a worn item.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/ItemDiscardQuestion.h"
#include "sources/GameGui/MenuRadial.h"

// Left opens the arena rating, down asks to throw the worn item away (unless the item's special flag is
// set), the centre swaps the weapon sets. The right soft key is hidden; what lies beneath is darkened.
class MenuRadialDollItemOperations : public MenuRadial {
public:
    MenuRadialDollItemOperations();
    ~MenuRadialDollItemOperations() override;

    // UpdateButtons, then the base's showing.
    void OnShow() override;
    // The discard question's answer.
    void OnConfirm(lumora::u16 question_id, lumora::u16 answer) override;
    // Left "icon_arena_rate", right and up empty and disabled, down "icon_trash", centre "icon_swap_set".
    void CreateContent() override;
    // The arena rating window takes the menu's place.
    void OnLeftButton() override;
    // The discard question.
    void OnDownButton() override;
    // Sends the weapon-set swap request.
    void OnCenterButton() override;

    // Down is enabled while the slot holds an item whose special flag is not set.
    void UpdateButtons();
    // Closes the menu when it is shown for that inventory index.
    void CloseIfShowing(lumora::u32 index);

    lumora::u32 slot_index = 0;  // inventory index of the worn slot acted on

private:
    ItemDiscardQuestion discard_question;
};
