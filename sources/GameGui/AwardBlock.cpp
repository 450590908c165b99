// AwardBlock: one row of the quest dialog's awards.
#include "sources/GameGui/AwardBlock.h"

#include "engine/system/assert.h"
#include "sources/GameGui/ItemSlot.h"
#include "sources/GameGui/SkillSlot.h"
#include "sources/GlobalData.h"
#include "sources/Inventory.h"
#include "sources/Language.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/ItemData.h"
#include "sources/Tables/ItemRules.h"
#include "sources/Tables/ItemsTable.h"
#include "sources/Tables/SkillData.h"

using namespace lumora;

namespace {

// Layout both places the slot at this x and starts the name from it, so changing it moves the two
// together.
constexpr i16 kSlotX = 4;
constexpr u16 kCountFrom = 2;

}  // namespace

// Items and skills share the signed id field, and the cast turns it back into the unsigned table
// key: a stored -25536 looks up item 40000. A null result covers another kind of award, a missing
// table and a missing g_data alike.
const ItemData* AwardItem(const GlobalData* g_data, const QuestAward& award) {
    if (award.type != QuestAwardType::Item || !g_data || !g_data->items_table)
        return nullptr;
    return g_data->items_table->GetItem(static_cast<u16>(award.id));
}

const SkillData* AwardSkill(const GlobalData* g_data, const QuestAward& award) {
    if (award.type != QuestAwardType::Skill || !g_data || !g_data->skills_table)
        return nullptr;
    return g_data->skills_table->Find(static_cast<u16>(award.id));
}

AwardBlock::AwardBlock() {
    SetFocusable(true);
    AddChild(&tb_name);
}

AwardBlock::~AwardBlock() {
    delete slot;
}

// Must run before SetAward: the award lookups give null without g_data, and each new slot is
// initialised with the same pointer.
void AwardBlock::Init(GlobalData* data) {
    g_data = data;
    tb_name.SetFont(data ? data->font_5b : nullptr);
    tb_name.SetAlignment(Alignment::AlignLeft | Alignment::AlignCenterY);
    tb_name.SetMargins(2, 0, 2, 5);
    tb_name.SetFocusable(false);
    tb_name.SetEnabled(false);
}

// The old slot goes first, so after a failed assertion slot stays null while award already points
// at the new record. Layout needs a call that returned true.
bool AwardBlock::SetAward(const QuestAward* new_award, i16 slot_id) {
    delete slot;
    slot = nullptr;
    award = new_award;
    LM_ASSERT(award, false);
    ColorShift tint;
    if (award->type == QuestAwardType::Item) {
        InventorySlot inv_slot;
        inv_slot.item = AwardItem(g_data, *award);
        // Only the low 16 bits of value are the count: 0x00010003 gives 3.
        inv_slot.count = static_cast<u16>(award->value);
        inv_slot.durability = 100;
        LM_ASSERT(inv_slot.item, false);
        auto* item_slot = new ItemSlot;
        slot = item_slot;
        AddChild(item_slot);
        item_slot->Init(g_data);
        item_slot->SetItem(&inv_slot, kCountFrom, 1);
        tint = ItemColorShift(*inv_slot.item);
    } else if (award->type == QuestAwardType::Skill) {
        const SkillData* skill_data = AwardSkill(g_data, *award);
        LM_ASSERT(skill_data, false);
        auto* skill_slot = new SkillSlot;
        slot = skill_slot;
        AddChild(skill_slot);
        skill_slot->Init(g_data);
        skill_slot->SetSkill(skill_data, -1, static_cast<i16>(award->value & 0xFFFF));
    } else {
        LM_ASSERT(false, false);
    }
    slot->id = slot_id;
    // Set for both kinds, so a row that changes from an item to a skill drops the item's quality
    // tint: a skill leaves tint at its default.
    tb_name.SetTint(tint.r, tint.g, tint.b);
    return true;
}

// Looks the record up again through award, which must therefore still point at a living record
// from SetAward.
void AwardBlock::FillName() {
    LM_ASSERT(award);
    u32 name_id = 0;
    if (award->type == QuestAwardType::Item) {
        const ItemData* item = AwardItem(g_data, *award);
        LM_ASSERT(item);
        name_id = item->name_id;
    } else if (award->type == QuestAwardType::Skill) {
        const SkillData* skill_data = AwardSkill(g_data, *award);
        LM_ASSERT(skill_data);
        name_id = skill_data->name_id;
    } else {
        LM_ASSERT(false);
    }
    tb_name.SetText(g_data && g_data->language ? g_data->language->GetIngameString(static_cast<i32>(name_id))
                                               : u"");
}

// FitToBorder has to come first, because the slot's height and width place everything else. With a
// 32 x 32 slot and a row width of 200, the slot stands at (4, 2), the name starts at 4 + 32 = 36
// and is 164 wide.
void AwardBlock::Layout(i16 row_width) {
    SetSize(row_width, kHeight);
    LM_ASSERT(slot);
    slot->FitToBorder();
    slot->SetPosition(kSlotX, static_cast<i16>((kHeight - slot->height) / 2));
    const i16 name_x = static_cast<i16>(kSlotX + slot->width);
    tb_name.SetPosition(name_x, 0);
    tb_name.SetSize(static_cast<i16>(row_width - name_x), kHeight);
    tb_name.Reflow();
}
