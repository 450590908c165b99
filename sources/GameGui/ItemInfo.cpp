// ItemInfo: the panel that describes one bag item (name, requirements, attack and defence, bonuses, wear).
#include "sources/GameGui/ItemInfo.h"

ItemInfo::ItemInfo() = default;

ItemInfo::~ItemInfo() = default;

void ItemInfo::CreateContent(MenuBase*, GlobalData*, Widget*) {}

void ItemInfo::SetItem(const lumora::WString*, const InventorySlot*) {}

void ItemInfo::Layout() {}

void ItemInfo::FillContent() {}

void ItemInfo::MoveFocusLeft() {}

void ItemInfo::FocusNextSlot() {}

void ItemInfo::MoveFocusUp() {}

void ItemInfo::MoveFocusDown() {}

void ItemInfo::OnCommand(lumora::u16 id, lumora::u16 code) {
    FocusedFrame::OnCommand(id, code);
}

void ItemInfo::ShowRankInfo() {}

void ItemInfo::ShowSkillInfo(lumora::u32) {}

void ItemInfo::ShowBonusInfo(lumora::u32) {}

bool ItemInfo::IsSkillRequirementMet(lumora::u8, lumora::u8) const {
    return false;
}
