// MenuChar: the character window: the hero's doll, its twelve worn slots and its values.
#pragma once

#include "engine/core/types.h"
#include "sources/Actors/Player.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/ItemSlot.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"

class LocalPlayer;

// The local hero's name, class, faction, vitals, reputation, powers, resistances and two statistic bytes
// beside a doll dressed like the hero, whose worn slots 0..11 sit in a grid of three columns and four
// rows. A slot's Click opens the item choice for it, the right soft key the worn item's radial menu; the
// left soft key closes. The refreshes act only while the window is shown in a game session (a show
// refills everything), except UpdateDollSlot.
class MenuChar : public MenuBase {
public:
    static constexpr lumora::u32 kDollSlots = HeroDollSlots::Count;
    static constexpr lumora::u32 kDamageLabels = 5;
    static constexpr lumora::i16 kFirstSlotId = kFirstMenuWidgetId;  // doll slot i has id 3 + i

    MenuChar();
    ~MenuChar() override;

    // The children, then the preview doll over them at the window's corner + (23, 34).
    void Draw(lumora::Render2D* render) override;
    // The preview doll animates; then the menu's update.
    void Update() override;
    // A doll slot's Click opens the item choice for that slot; the rest as a menu.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    // The refreshes below but UpdateDollSlot, in their order.
    void FillContent() override;
    // Arrow keys move the focus through the grid of slots, never past its edges.
    void OnKeyLeft() override;
    void OnKeyRight() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    void OnLeftSoftKey() override;
    // Opens the radial menu of the focused slot's worn item, whether the slot holds one or not.
    void OnRightSoftKey() override;

    // Name, class, faction icon, the doll and all twelve slots. A class the table lacks or an undefined
    // faction asserts and keeps what was written before it.
    void RefreshHero();
    // Health and energy as current (clamped to 0..maximum) / maximum; the reputation's magnitude, red
    // above 0 and cyan-grey at 0 or below.
    void UpdateVitals();
    // The five powers, the five resistances (signed) and the two statistic bytes. Virtual for the tests of
    // their callers.
    virtual void UpdatePowers();
    virtual void UpdateResists();
    virtual void UpdateStatBytes();
    // One worn slot, shown or hidden; needs a game session with its hero. A slot beyond the doll asserts.
    void UpdateDollSlot(lumora::u16 slot_index);

    ItemSlot doll_slots[kDollSlots];
    LabelBox name_label;
    LabelBox class_label;
    Frame faction_icon;
    LabelBox health_label;
    LabelBox energy_label;
    LabelBox reputation_label;
    LabelBox power_labels[kDamageLabels];  // one per damage type
    LabelBox resist_labels[kDamageLabels];
    LabelBox stat_byte1_label;
    LabelBox stat_byte2_label;
    Player preview;  // dressed like the hero; never enters the world

private:
    // The local hero while the window is shown in a game session, else null; a session without its hero
    // asserts.
    LocalPlayer* ShownHero();
    // The focused doll slot's index, or -1.
    lumora::i32 FocusedSlot() const;
    // Moves the focus by whole columns and rows of the grid (tab order runs row by row) unless that
    // leaves the grid; without a focused slot it asserts.
    void MoveInGrid(lumora::i32 columns, lumora::i32 rows);
};
