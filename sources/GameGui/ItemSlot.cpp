// ItemSlot: an inventory slot with its durability bar and stack count.
#include "sources/GameGui/ItemSlot.h"

#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "sources/GlobalData.h"
#include "sources/Inventory.h"
#include "sources/Tables/IconsTable.h"
#include "sources/Tables/ItemData.h"
#include "sources/Tables/ItemRules.h"

using lumora::ColorShift;

void ItemSlot::Init(GlobalData* data) {
    BaseSlot::Init(data);
    InitNumberLabel(number_label);
}

void ItemSlot::FitToBorder() {
    BaseSlot::FitToBorder();
    FitLabel(*this, number_label);
    // The bar position is stored, not worked out while drawing, so it is placed again here after
    // the slot has been refitted.
    OnScreenPositionChanged();
}

void ItemSlot::OnScreenPositionChanged() {
    PlaceBar(bar_x, bar_y);
}

void ItemSlot::SetCountText(lumora::u16 count, lumora::u16 threshold) {
    number_label.SetText(count >= threshold ? lumora::UIntToWStr(count) : lumora::WString());
}

void ItemSlot::SetItem(const InventorySlot* slot, lumora::u16 threshold, lumora::u32 with_background) {
    if (!slot || !slot->item) {
        show_bar = 0;
        bar_width = 0;
        ShowEmpty(number_label);
        SetBorder(false);
        FitToBorder();
        return;
    }
    const ItemData& item = *slot->item;
    show_bar = item.DurabilityApplies() ? 1 : 0;
    SetBackground(with_background);
    lumora::Picture* icon =
        g_data && g_data->icons_table ? g_data->icons_table->GetIcon(item.icon_id) : nullptr;
    LM_ASSERT(icon);
    ShowIcon(icon);
    // An item without durability gets a neutral shift, so the tint of the item shown before does
    // not stay on the icon.
    icon_frame.SetColorShift(item.DurabilityApplies() ? ColorShift::FromRGB(item.Color()) : ColorShift());
    SetBorder(show_bar != 0);
    if (show_bar) {
        const lumora::u8 durability = slot->durability > 100 ? 100 : slot->durability;
        // Fixed-point rounding up of durability / 5, put back into 16.16. 0 gives 64880 >> 16 = 0,
        // 1 gives 77987 >> 16 = 1, 5 gives 130415 >> 16 = 1, 6 gives 143522 >> 16 = 2, and 100
        // gives 20 pixels.
        bar_width = static_cast<lumora::Fixed>(((durability * 13107 + 64880) >> 16) << 16);
        const ValuePair spread = ValueSpread(durability, 205);
        bar_fill_tint.Set(spread.first, spread.second, 0);
        bar_back_tint = bar_fill_tint.Halved();
    } else {
        bar_width = 0;
    }
    // An item limited to one per slot shows no number even if the threshold is 0 or 1.
    if (item.MaxPerSlot() == 1 || slot->count < threshold)
        number_label.SetText(lumora::WString());
    else
        number_label.SetText(lumora::UIntToWStr(slot->count));
    // Runs after the border and the text are set, and also refreshes the bar position that Draw
    // uses.
    FitToBorder();
}

void ItemSlot::Draw(lumora::Render2D* render) {
    BaseSlot::Draw(render);
    if (show_bar)
        DrawSlotBar(g_data, bar_x, bar_y, bar_width, bar_back_tint, bar_fill_tint);
}
