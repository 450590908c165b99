// MenuRadialHotkeys: the hotkeys radial menu: the hero's ten hotkeys as two pages of five buttons, each
// firing its skill or item.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/MenuRadial.h"

struct Hotkey;
struct ItemData;

// The buttons left, right, up, down and centre are the hotkeys 0..4 of page 0 or 5..9 of page 1. A skill
// hotkey shows the skill's icon and its cooldown in whole seconds, an item hotkey the item's icon and, for
// class 13, the shared item cooldown. A hotkey that cannot be used now is disabled; an empty one is enabled
// and does nothing.
class MenuRadialHotkeys : public MenuRadial {
public:
    static constexpr lumora::u8 kPages = 2;

    MenuRadialHotkeys();
    ~MenuRadialHotkeys() override;

    // Page 0, FillSlots, the menu's OnShow, then help topic 10.
    void OnShow() override;
    // The right soft key ("icon_next") turns the page.
    void SetupRightSoftKey() override;
    // The buttons without icons; nothing beneath is darkened.
    void CreateContent() override;
    // Drops a selected skill that waits for its target, then closes.
    void OnLeftSoftKey() override;
    // The other page, filled anew; the menu stays open.
    void OnRightSoftKey() override;
    void OnLeftButton() override;
    void OnRightButton() override;
    void OnUpButton() override;
    void OnDownButton() override;
    void OnCenterButton() override;

    // The icons and numbers of the shown page after the hotkeys that can no longer be used were removed,
    // then the availability.
    void FillSlots();
    // The enabled state of the five buttons: a skill needs its energy cost (less its level in percent, at
    // most 25 %) and no cooldown; an item needs a stack in the bag, the bond in a bonded location, and for
    // class 13 the shared cooldown over. Nothing while hidden or without a game session.
    virtual void UpdateAvailability();
    // The shown hotkey of that skill shows the seconds (0: no number); nothing while the menu is hidden.
    void SetSkillCooldown(lumora::u32 skill_id, lumora::i32 seconds);
    // Every shown item hotkey of class 13 shows the seconds; nothing while the menu is hidden.
    void SetItemCooldown(lumora::i32 seconds);
    // Fires the hotkey at that position (0 left .. 4 centre) of the shown page. A skill that cannot fire
    // and an empty hotkey leave the menu open.
    void ChooseHotkey(lumora::u32 position);

    lumora::u8 page = 0;  // 0: hotkeys 0..4; 1: hotkeys 5..9

private:
    // The current hero's ten hotkeys, or null (the assertion) without a configuration or session.
    Hotkey* CurrentHotkeys();
    // The five hotkeys of the shown page; null while the menu is hidden.
    const Hotkey* ShownHotkeys();
    // The button keeps its picture and shows the seconds (0: no number).
    void ShowSeconds(lumora::u32 position, lumora::i32 seconds);
    // Whether the hotkey can fire now.
    bool IsAvailable(const Hotkey& hotkey, lumora::i32 energy) const;
    // The item hotkey's use: the smallest stack in the bag; without one the line is logged and the buttons
    // are refreshed.
    void UseItem(const ItemData* item);
};
