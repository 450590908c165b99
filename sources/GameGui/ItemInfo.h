// ItemInfo: the panel that describes one bag item (name, requirements, attack and defence, bonuses, wear).
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "sources/GameGui/BonusSlot.h"
#include "sources/GameGui/FocusedFrame.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/IconSlot.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/SkillSlot.h"
#include "sources/GameGui/TextBox.h"

struct GlobalData;
struct InventorySlot;
struct ItemData;
class MenuBase;

// Owned by a menu, which creates its content, lays it out and fills it from its own operations, hands it
// the slot to show (or a plain text) and forwards its arrow keys to it. The panel keeps a copy of the
// slot, so the owner sets it again after the bag changed.
class ItemInfo : public FocusedFrame {
public:
    // Ids of the panel's clickable parts.
    static constexpr lumora::u16 kRankSlotId = 10000;
    static constexpr lumora::u16 kFirstSkillSlotId = 10001;
    static constexpr lumora::u16 kFirstBonusSlotId = 10003;

    ItemInfo();
    ~ItemInfo() override;

    // Builds the parts once. `upper` is focused when Up leaves the panel at its top; none gives the owner.
    void CreateContent(MenuBase* owner, GlobalData* data, Widget* upper = nullptr);
    // A non-empty text shows that text and no item; otherwise the copy of `slot` (asserts without one).
    // A visible panel is laid out and filled again at once.
    void SetItem(const lumora::WString* text, const InventorySlot* slot);
    void Layout();
    void FillContent();

    // The owner's arrow keys.
    void MoveFocusLeft();
    void FocusNextSlot();
    void MoveFocusUp();
    void MoveFocusDown();

    // Clicks of the rank, skill and bonus parts open their information windows; other ids go up.
    void OnCommand(lumora::u16 id, lumora::u16 code) override;

    void ShowRankInfo();
    void ShowSkillInfo(lumora::u32 index);
    void ShowBonusInfo(lumora::u32 index);
    // Whether the local hero knows the skill at that level or higher.
    bool IsSkillRequirementMet(lumora::u8 skill_id, lumora::u8 level) const;
};
