// BonusSlot: an item bonus by its icon.
#include "sources/GameGui/BonusSlot.h"

#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "sources/GlobalData.h"
#include "sources/Tables/BonusData.h"
#include "sources/Tables/IconsTable.h"

void BonusSlot::Init(GlobalData* data) {
    // Comes first because InitNumberLabel takes the font from g_data.
    BaseSlot::Init(data);
    InitNumberLabel(number_label);
}

// For a record, the icon frame takes the icon's own size and FitToBorder is not called.
void BonusSlot::SetBonus(const BonusData* bonus, lumora::i16 number) {
    if (!bonus) {
        ShowEmpty(number_label);
        SetBorder(false);
        FitToBorder();
        return;
    }
    SetPicture(nullptr);
    lumora::Picture* icon =
        g_data && g_data->icons_table ? g_data->icons_table->GetIcon(bonus->icon_id) : nullptr;
    LM_ASSERT(icon);
    ShowIcon(icon);
    SetBorder(false);
    // 0 is shown as "0"; a negative number such as -1 clears the label.
    number_label.SetText(number >= 0 ? lumora::IntToWStr(number) : lumora::WString());
}
