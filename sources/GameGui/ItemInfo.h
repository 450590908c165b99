// ItemInfo: the panel that describes one bag item (name, requirements, attack and defence, bonuses, wear).
#pragma once

#include <array>

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "sources/GameGui/BonusSlot.h"
#include "sources/GameGui/FocusedFrame.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/IconSlot.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/SkillSlot.h"
#include "sources/GameGui/TextBox.h"
#include "sources/Inventory.h"

struct GlobalData;
struct ItemData;
class MenuBase;

// Owned by a menu, which creates its content, lays it out and fills it from its own operations, hands it
// the slot to show (or a plain text) and forwards its arrow keys to it. The panel keeps a copy of the
// slot, so the owner sets it again after the bag changed.
//
// Three modes: a plain text; the empty header (no item, or a count of 0); an item, laid out by its class.
// The panel is focusable only while it shows slots (equipment and usable items).
class ItemInfo : public FocusedFrame {
public:
    // Ids of the panel's clickable parts.
    static constexpr lumora::u16 kRankSlotId = 10000;
    static constexpr lumora::u16 kFirstSkillSlotId = 10001;
    static constexpr lumora::u16 kFirstBonusSlotId = 10003;
    // The value labels: attack of damage type t at 2t, defence at 2t + 1, then the bottom row.
    static constexpr lumora::u32 kValueLabels = 14;
    static constexpr lumora::u32 kDurabilityLabel = 10;
    static constexpr lumora::u32 kAttackDelayLabel = 11;
    static constexpr lumora::u32 kRangeLabel = 12;
    static constexpr lumora::u32 kDodgeLabel = 13;
    static constexpr lumora::u32 kDamageTypes = 5;

    ItemInfo();
    ~ItemInfo() override;

    // Builds the parts once. `upper` is focused when Up leaves the panel at its top; none gives the owner.
    void CreateContent(MenuBase* owner, GlobalData* data, Widget* upper = nullptr);
    // A text forgets the item (a non-empty one is shown in its place); otherwise the panel shows a copy of
    // `slot` (asserts without one), its name tinted by the item. A visible panel is laid out and filled
    // again at once.
    void SetItem(const lumora::WString* text, const InventorySlot* slot);
    // Takes the size of the panel picture (asserts without one) and places the parts the mode and the
    // item's class show; the others are hidden and disabled. A panel that had the focus keeps it, on its
    // first part.
    void Layout();
    // The name, the values by class, the durability and icon tints and the icon.
    void FillContent();

    // The owner's arrow keys. Left stays on the rank slot, and on the first bonus slot while the rank slot
    // is disabled; Up from the top row (or to a disabled slot) leaves for the upper neighbour.
    void MoveFocusLeft();
    void FocusNextSlot();
    void MoveFocusUp();
    void MoveFocusDown();

    // Clicks of the rank, skill and bonus parts open their information windows; other codes of their ids
    // are dropped; other ids go up.
    void OnCommand(lumora::u16 id, lumora::u16 code) override;

    // The rank window for the required rank of an equipment item; nothing without an item.
    void ShowRankInfo();
    // The skill window for required skill 0..1 of an equipment item; nothing for skill id 0.
    void ShowSkillInfo(lumora::u32 index);
    // The skill window for bonus 0..2 of an equipment or usable item; nothing for bonus id 0.
    void ShowBonusInfo(lumora::u32 index);
    // Whether the local hero knows the skill at that level or higher.
    bool IsSkillRequirementMet(lumora::u8 skill_id, lumora::u8 level) const;

    // Whether the panel shows an item: one is set and its count is not 0.
    bool HasItem() const { return !inv_slot_.IsEmpty(); }

    GlobalData* g_data = nullptr;
    TextBox tb_name;  // the item's name, or the plain text in text mode
    Frame fr_slot;    // "fr_slot"; its picture size is the icon cell
    Frame fr_item_back;
    Frame fr_item_icon;
    IconSlot slot_rank;
    std::array<SkillSlot, 2> slot_skill_req;
    std::array<BonusSlot, 3> slot_bonus;
    Frame fr_damage[kDamageTypes];
    Frame fr_durability;
    Frame fr_attack;
    Frame fr_defence;
    Frame fr_attack_delay;
    Frame fr_range;
    Frame fr_dodge;
    LabelBox lb_values[kValueLabels];
    InventorySlot inv_slot_;  // the copy shown; count 0 shows nothing
    lumora::WString text;     // non-empty: text mode
    MenuBase* owner = nullptr;
    Widget* upper = nullptr;  // focused by Up at the top; none: the owner

private:
    // Every slot, icon frame and value label hidden and disabled.
    void HideValueParts();
    // The three bonus slots of the item in a row at y; false after a missing bonus record.
    bool PlaceBonusRow(lumora::i16& y);
    // The rank and skill slots of an equipment item at y; false after a missing icon or skill record.
    bool PlaceRequirementRow(lumora::i16& y);
    // The attack, damage type and defence rows.
    void PlaceValueRows(lumora::i16& y, lumora::i16 sw);
    // Durability and attack delay, range or dodge of classes 0..8.
    void PlaceBottomRow(lumora::i16 y, lumora::i16 sw);
    // Focuses the part above the bonus slot, or leaves for the upper neighbour.
    void LeaveUpwards();
    // The item of a class that takes rank, skill or bonus clicks; null otherwise.
    const ItemData* EquipmentItem() const;
};
