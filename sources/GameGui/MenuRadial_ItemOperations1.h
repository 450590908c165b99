// MenuRadialItemOperations1: the radial menu of operations on a bag item.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/ItemDiscardQuestion.h"
#include "sources/GameGui/MenuRadial.h"

// Right puts the item on a hotkey (usable items), down asks to throw it away (unless the item's special flag
// is set), the centre uses or puts it on. The right soft key is hidden; what lies beneath is darkened.
class MenuRadialItemOperations1 : public MenuRadial {
public:
    MenuRadialItemOperations1();
    ~MenuRadialItemOperations1() override;

    // UpdateButtons, then the base's showing.
    void OnShow() override;
    // The discard question's answer.
    void OnConfirm(lumora::u16 question_id, lumora::u16 answer) override;
    // Left and up empty and disabled; right "icon_to_hotkeys", down "icon_trash", centre "icon_equip".
    void CreateContent() override;
    // The hotkeys window for the item on the root form.
    void OnRightButton() override;
    // The discard question.
    void OnDownButton() override;
    // A usable item is shown on the game screen, greyed until the server answers; every item is sent with
    // CLP_USE_ITEM (the server puts equipment on).
    void OnCenterButton() override;

    // While shown in a game session: down enabled unless the item's special flag is set, right for the
    // usable classes, the centre as the item, the bond in a bonded location and, for the cooldown class, the
    // item cooldown allow; the centre shows the cooldown's whole seconds for that class, else no number.
    // An empty slot is an assertion.
    virtual void UpdateButtons();
    // Closes the menu when it is shown for that inventory index.
    void CloseIfShowing(lumora::u32 index);

    lumora::u32 slot_index = 0;  // inventory index of the bag slot acted on

private:
    // The slot acted on; null after the assertion when it is empty or lies beyond the inventory.
    const InventorySlot* ActedSlot();

    ItemDiscardQuestion discard_question;
};
