// ItemInfo: the panel that describes one bag item (name, requirements, attack and defence, bonuses, wear).
#include "sources/GameGui/ItemInfo.h"

#include "engine/core/color_shift.h"
#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGraphics.h"
#include "sources/GameGui/Alignment.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/GuiPicture.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"
#include "sources/Tables/BonusData.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/IconsTable.h"
#include "sources/Tables/ItemData.h"
#include "sources/Tables/ItemRules.h"
#include "sources/Tables/SkillData.h"

using lumora::ColorShift;
using lumora::i16;
using lumora::i32;
using lumora::u16;
using lumora::u32;
using lumora::u8;
using lumora::WString;

namespace {

// Shows one bag item, a plain text or an empty header in a fixed set of child widgets that are
// created once and then hidden, shown and moved. SetItem stores the content; Layout decides by
// item class which parts appear and where, and FillContent writes the texts, tints and icon. The
// Place methods work from top to bottom, each row passing the next free y to the following one.
// Clicks on the slots come back through OnCommand, which reads the ids again from the stored slot
// copy.
constexpr u8 kLastEquipmentClass = 10;
constexpr u8 kFirstUsableClass = 11;
constexpr u8 kLastUsableClass = 13;
// The tint of a requirement the hero does not meet.
constexpr ColorShift kUnmetTint{0, -100, -100};

// Classes 0 to 10 are equipment and 11 to 13 usable, so the two tests never overlap. An item of
// class 14 or above is neither, and Layout gives it the header without any slots or values.
bool IsEquipment(const ItemData& item) {
    return item.item_class <= kLastEquipmentClass;
}

bool IsUsable(const ItemData& item) {
    return item.item_class >= kFirstUsableClass && item.item_class <= kLastUsableClass;
}

const LocalPlayer* LocalHero(const GlobalData* g_data) {
    return g_data && g_data->game_play ? g_data->game_play->local_player : nullptr;
}

// The rank icons' alliance of the local hero: 0 for factions 2 and 4, else 1 (also without a hero).
i32 HeroAlliance(const GlobalData* g_data) {
    const LocalPlayer* hero = LocalHero(g_data);
    const i32 faction = hero ? hero->Faction() : 0;
    return faction == 2 || faction == 4 ? 0 : 1;
}

// Seconds with the thousandths that are not trailing zeros, at least one: 1250 "1.25", 2000 "2.0".
WString DelayText(u16 milliseconds) {
    WString out = lumora::UIntToWStr(milliseconds / 1000u);
    out += u'.';
    const u32 thousandths = milliseconds % 1000u;
    // The three digits are taken one by one to keep leading zeros: 1050 ms leaves 50 thousandths,
    // digits 0, 5, 0, and gives "1.05". Appending the remainder as a number would give "1.50".
    const char16_t digits[3] = {static_cast<char16_t>(u'0' + thousandths / 100),
                                static_cast<char16_t>(u'0' + thousandths / 10 % 10),
                                static_cast<char16_t>(u'0' + thousandths % 10)};
    u32 shown = 3;
    // Stops at one digit, so that whole seconds still show a zero after the point.
    while (shown > 1 && digits[shown - 1] == u'0')
        --shown;
    out.append(digits, shown);
    return out;
}

// Used for the slots, which take focus and clicks. The value icons and labels get Show alone and
// stay disabled, as HidePart left them.
void ShowPart(Widget& part) {
    part.Show();
    part.Enable();
}

void HidePart(Widget& part) {
    part.Hide();
    part.SetEnabled(false);
}

// An icon frame at its picture's size.
void PlaceIcon(Frame& icon, i16 x, i16 y) {
    icon.SetSize(icon.picture_width, icon.picture_height);
    icon.SetPosition(x, y);
    icon.Show();
}

// A bottom-row value: the icon at (x, y) in w x h, its label 20 wide beside it and a pixel higher.
void PlaceBottomValue(Frame& icon, LabelBox& label, i16 x, i16 y, i16 w, i16 h) {
    icon.SetSize(w, h);
    icon.SetPosition(x, y);
    icon.Show();
    label.SetSize(20, h);
    label.SetPosition(static_cast<i16>(x + w), static_cast<i16>(y - 1));
    label.Show();
}

}  // namespace

ItemInfo::ItemInfo() = default;

ItemInfo::~ItemInfo() = default;

// Must run before SetItem or Layout, since these need the panel picture, the slot sizes and the
// icon pictures set here. Calling it a second time would add the same children again.
void ItemInfo::CreateContent(MenuBase* new_owner, GlobalData* data, Widget* new_upper) {
    owner = new_owner;
    g_data = data;
    upper = new_upper;
    AddChild(&tb_name);
    AddChild(&fr_item_back);
    AddChild(&fr_item_icon);
    AddChild(&fr_slot);
    AddChild(&slot_rank);
    for (SkillSlot& slot : slot_skill_req)
        AddChild(&slot);
    for (BonusSlot& slot : slot_bonus)
        AddChild(&slot);
    for (Frame& icon : fr_damage)
        AddChild(&icon);
    for (Frame* icon : {&fr_durability, &fr_attack, &fr_defence, &fr_attack_delay, &fr_range, &fr_dodge})
        AddChild(icon);
    for (LabelBox& label : lb_values)
        AddChild(&label);

    const lumora::Picture* panel = SharedPicture(g_data, GPI_MNU_ITEM_INFO);
    SetPictures(panel, panel);

    lumora::Font* font = g_data ? g_data->font_5b : nullptr;
    for (u32 i = 0; i < kValueLabels; ++i) {
        LabelBox& label = lb_values[i];
        label.SetFont(font);
        // Labels 0 to 9 hold attack and defence and use kCentered; the bottom row's labels, 10 to
        // 13, are aligned by AlignCenterX alone.
        label.SetAlignment(i < kDurabilityLabel ? Alignment::kCentered : u16{Alignment::AlignCenterX});
        label.SetEnabled(false);
    }
    tb_name.SetFont(font);
    tb_name.SetMargins(10, 0, 10, 10);
    tb_name.SetFocusable(false);
    tb_name.SetEnabled(false);

    fr_slot.SetPicture(SharedPicture(g_data, GPI_FR_SLOT));
    fr_slot.SetEnabled(false);
    fr_item_back.SetPicture(SharedPicture(g_data, GPI_BCK_ITEM));
    fr_item_back.SetEnabled(false);

    slot_rank.Init(g_data);
    slot_rank.id = static_cast<i16>(kRankSlotId);
    // The tab order follows the reading order: rank 1, skills 2 and 3, bonuses 4 to 6. The focus
    // movement between slots depends on it.
    slot_rank.tab_order = 1;
    // Setting no picture also fits the slot, so it has a size before the first Layout.
    slot_rank.SetIcon(nullptr, 0, 1);
    for (u32 i = 0; i < slot_skill_req.size(); ++i) {
        SkillSlot& slot = slot_skill_req[i];
        slot.Init(g_data);
        slot.id = static_cast<i16>(kFirstSkillSlotId + i);
        slot.tab_order = static_cast<i16>(2 + i);
        slot.SetSkill(nullptr, -1, 0);
    }
    for (u32 i = 0; i < slot_bonus.size(); ++i) {
        BonusSlot& slot = slot_bonus[i];
        slot.Init(g_data);
        slot.id = static_cast<i16>(kFirstBonusSlotId + i);
        slot.tab_order = static_cast<i16>(4 + i);
        slot.SetBonus(nullptr, 0);
    }

    // The picture ids of the five damage icons must stay consecutive, in the order of the damage
    // types.
    for (u32 t = 0; t < kDamageTypes; ++t)
        fr_damage[t].SetPicture(SharedPicture(g_data, static_cast<i32>(GPI_ICON_DAMAGE_0 + t)));
    fr_durability.SetPicture(SharedPicture(g_data, GPI_ICON_DURABILITY));
    fr_attack.SetPicture(SharedPicture(g_data, GPI_ICON_ATTACK));
    fr_defence.SetPicture(SharedPicture(g_data, GPI_ICON_DEFENCE));
    fr_attack_delay.SetPicture(SharedPicture(g_data, GPI_ICON_ATTACK_DELAY));
    fr_range.SetPicture(SharedPicture(g_data, GPI_ICON_ATTACK_RANGE));
    fr_dodge.SetPicture(SharedPicture(g_data, GPI_ICON_DODGE));
}

void ItemInfo::SetItem(const WString* new_text, const InventorySlot* slot) {
    if (new_text) {
        text = *new_text;
        // Text and item exclude each other: setting one clears the other. An empty but non-null
        // text therefore leaves neither, which is the empty header mode.
        inv_slot_.Clear();
        // Removes the tint that an item shown earlier gave the name.
        tb_name.SetTint(0, 0, 0);
    } else {
        LM_ASSERT(slot);
        text.clear();
        inv_slot_ = *slot;
        const ColorShift tint = inv_slot_.item ? ItemColorShift(*inv_slot_.item) : ColorShift();
        tb_name.SetTint(tint.r, tint.g, tint.b);
    }
    // A hidden panel only stores the new content; whoever shows it must then call Layout and
    // FillContent, in that order.
    if (!Visible())
        return;
    Layout();
    FillContent();
}

void ItemInfo::HideValueParts() {
    HidePart(slot_rank);
    for (SkillSlot& slot : slot_skill_req)
        HidePart(slot);
    for (BonusSlot& slot : slot_bonus)
        HidePart(slot);
    for (Frame& icon : fr_damage)
        HidePart(icon);
    for (Frame* icon : {&fr_durability, &fr_attack, &fr_defence, &fr_attack_delay, &fr_range, &fr_dodge})
        HidePart(*icon);
    for (LabelBox& label : lb_values)
        HidePart(label);
}

void ItemInfo::Layout() {
    // Read before the parts are hidden and disabled below, as the focus may lie on one of them.
    const bool had_focus = IsFocused();
    LM_ASSERT(Picture());
    SetSize(picture_width, picture_height);
    // Off by default; the requirement and bonus rows turn it on again once their slots are in
    // place.
    SetFocusable(false);
    const i16 w = width;
    const i16 h = height;
    if (!text.empty()) {
        // The text gets the whole panel less a border of 2 on each side: 196 x 116 in a panel of
        // 200 x 120.
        tb_name.SetSize(static_cast<i16>(w - 4), static_cast<i16>(h - 4));
        tb_name.SetPosition(2, 2);
        tb_name.Reflow();
        for (Frame* header : {&fr_slot, &fr_item_back, &fr_item_icon})
            HidePart(*header);
        HideValueParts();
        return;
    }

    i16 sw = 0;
    i16 sh = 0;
    PictureSize(SharedPicture(g_data, GPI_FR_SLOT), sw, sh);
    // The slot frame, background and icon lie on top of each other in one cell at (2, 2).
    for (Frame* header : {&fr_slot, &fr_item_back, &fr_item_icon}) {
        header->SetSize(sw, sh);
        header->SetPosition(2, 2);
        header->Show();
    }
    // The name takes the rest of the header. With a panel 200 wide and a cell of 40 it starts at
    // 42 and is 158 wide, ending at the panel's right edge.
    tb_name.SetSize(static_cast<i16>(w - sw - 2), static_cast<i16>(sh + 2));
    tb_name.SetPosition(static_cast<i16>(sw + 2), 2);
    tb_name.Reflow();
    // Everything below the header starts out hidden, so parts of the item shown before cannot
    // remain. Going from a ranged weapon to armour, for instance, would otherwise leave the range
    // value visible beside the dodge.
    HideValueParts();
    if (!HasItem())
        return;

    const ItemData& item = *inv_slot_.item;
    // The cell ends at sh + 2, so the first row starts one pixel below it.
    i16 y = static_cast<i16>(sh + 3);
    if (IsUsable(item)) {
        if (!PlaceBonusRow(y))
            return;
    } else if (IsEquipment(item)) {
        // A missing icon or record ends the layout here; the rows that follow simply stay hidden.
        if (!PlaceRequirementRow(y))
            return;
        PlaceValueRows(y, sw);
        if (!PlaceBonusRow(y))
            return;
        if (item.DurabilityApplies())
            PlaceBottomRow(y, sw);
    }
    if (had_focus) {
        // Focus is first put on the first part in tab order, then the panel itself takes it back.
        // The text and empty modes have returned earlier and do not restore it.
        if (Widget* first = FirstByTabOrder())
            first->FocusFirst();
        SetFocus();
    }
}

// Places the rank slot and two skill slots in columns kw + 5 apart. With slots 24 wide they start
// at 26, 55 and 84. On failure y is left unchanged.
bool ItemInfo::PlaceRequirementRow(i16& y) {
    const ItemData& item = *inv_slot_.item;
    const i16 kw = slot_skill_req[0].width;
    const i16 kh = slot_skill_req[0].height;
    const i32 required_rank = item.RequiredLevel();
    lumora::Picture* st_icon = g_data && g_data->game_graphics
                                   ? g_data->game_graphics->GetRankIcon(HeroAlliance(g_data), required_rank)
                                   : nullptr;
    LM_ASSERT(st_icon, false);
    i16 x = static_cast<i16>(kw + 2);
    slot_rank.SetIcon(st_icon, 0, 1);
    ShowPart(slot_rank);
    slot_rank.FitToBorder();
    slot_rank.SetPosition(x, y);
    const LocalPlayer* hero = LocalHero(g_data);
    // Without a local hero the rank counts as not met and the icon is tinted.
    const bool rank_met = hero && hero->Rank() >= required_rank;
    slot_rank.icon_frame.SetColorShift(rank_met ? ColorShift() : kUnmetTint);

    for (u32 i = 0; i < slot_skill_req.size(); ++i) {
        SkillSlot& slot = slot_skill_req[i];
        const u8 skill_id = item.RequiredSkillId(i);
        const u8 level = item.RequiredSkillLevel(i);
        // Skill id 0 means no requirement: the record stays null, the slot is shown without a
        // skill and counts as met. Any other id must be in the skills table.
        const SkillData* sd = nullptr;
        if (skill_id != 0) {
            sd = g_data && g_data->skills_table ? g_data->skills_table->Find(skill_id) : nullptr;
            LM_ASSERT(sd, false);
        }
        x = static_cast<i16>(x + kw + 5);
        slot.SetSkill(sd, -1, level);
        ShowPart(slot);
        slot.FitToBorder();
        slot.SetPosition(x, y);
        const bool met = skill_id == 0 || IsSkillRequirementMet(skill_id, level);
        slot.icon_frame.SetColorShift(met ? ColorShift() : kUnmetTint);
    }
    SetFocusable(true);
    y = static_cast<i16>(y + kh + 2);
    return true;
}

// Places three rows: attack values, damage type icons, defence values. The type icons stand
// between the two value rows and serve both.
void ItemInfo::PlaceValueRows(i16& y, i16 sw) {
    // Centres an icon 24 wide under the header cell: with a cell of 40 it starts at 8.
    const i16 icon_x = static_cast<i16>(sw / 2 - 12);
    const i16 iw = fr_attack.picture_width;
    const i16 ih = fr_attack.picture_height;
    PlaceIcon(fr_attack, icon_x, y);
    for (u32 t = 0; t < kDamageTypes; ++t) {
        LabelBox& label = lb_values[2 * t];
        label.SetSize(static_cast<i16>(2 * iw), ih);
        // Each label is two icon widths wide with a gap of 7. With a cell of 40 and icons 12 wide,
        // the labels start at 24, 55, 86, 117 and 148.
        label.SetPosition(static_cast<i16>(icon_x + iw + 4 + t * (2 * iw + 7)), static_cast<i16>(y - 2));
        label.Show();
    }
    y = static_cast<i16>(y + ih + 1);

    const i16 dw = fr_damage[0].picture_width;
    const i16 dh = fr_damage[0].picture_height;
    for (u32 t = 0; t < kDamageTypes; ++t) {
        fr_damage[t].SetSize(dw, dh);
        // Puts each type icon under the middle of its attack label. With a cell of 40 and icons 12
        // wide, the first is at 20 + 24 - 14 = 30 and its centre at 36, as is the centre of the
        // label spanning 24 to 48.
        fr_damage[t].SetPosition(static_cast<i16>(sw / 2 + 2 * dw - 14 + t * (2 * dw + 7)), y);
        fr_damage[t].Show();
    }
    y = static_cast<i16>(y + dh + 1);

    const i16 ew = fr_defence.picture_width;
    PlaceIcon(fr_defence, icon_x, y);
    for (u32 t = 0; t < kDamageTypes; ++t) {
        LabelBox& label = lb_values[2 * t + 1];
        label.SetSize(static_cast<i16>(2 * iw), ih);
        label.SetPosition(static_cast<i16>(icon_x + ew + 4 + t * (2 * ew + 7)), static_cast<i16>(y - 2));
        label.Show();
    }
    y = static_cast<i16>(y + fr_defence.picture_height + 2);
}

// Serves both equipment and usable items; for the latter it is the first row below the header.
// Bonus id 0 gives an empty slot, while an unknown id stops the row and leaves y unchanged.
bool ItemInfo::PlaceBonusRow(i16& y) {
    const ItemData& item = *inv_slot_.item;
    i16 x = 0;
    for (u32 i = 0; i < slot_bonus.size(); ++i) {
        BonusSlot& slot = slot_bonus[i];
        const u16 bonus_id = item.BonusId(i);
        const BonusData* bd = nullptr;
        if (bonus_id != 0) {
            bd = g_data && g_data->bonuses_table ? g_data->bonuses_table->Find(bonus_id) : nullptr;
            LM_ASSERT(bd, false);
        }
        slot.SetBonus(bd, item.BonusValue(i));
        ShowPart(slot);
        slot.FitToBorder();
        // Slots 24 wide start at 26, 55 and 84, the same columns as a requirement row of equal
        // slot width. MoveFocusUp and MoveFocusDown rely on this pairing of columns.
        x = static_cast<i16>(i == 0 ? slot.width + 2 : x + slot.width + 5);
        slot.SetPosition(x, y);
    }
    SetFocusable(true);
    y = static_cast<i16>(y + slot_bonus[0].height + 2);
    return true;
}

void ItemInfo::PlaceBottomRow(i16 y, i16 sw) {
    const ItemData& item = *inv_slot_.item;
    // A quarter of the panel width spaces the row. In a panel 200 wide with a cell of 40,
    // durability is at 38, attack delay or dodge at 77 and range at 120.
    const i16 q = static_cast<i16>(width >> 2);
    PlaceBottomValue(fr_durability, lb_values[kDurabilityLabel], static_cast<i16>(sw / 2 + 18), y,
                     fr_durability.picture_width, fr_durability.picture_height);
    // Dodge takes the place of the attack delay, so armour needs neither that value nor a range.
    if (item.IsAnyArmor()) {
        PlaceBottomValue(fr_dodge, lb_values[kDodgeLabel], static_cast<i16>(q + 27), y,
                         fr_dodge.picture_width, fr_dodge.picture_height);
        return;
    }
    const i16 aw = fr_attack_delay.picture_width;
    const i16 ah = fr_attack_delay.picture_height;
    PlaceBottomValue(fr_attack_delay, lb_values[kAttackDelayLabel], static_cast<i16>(q + 27), y, aw, ah);
    if (item.IsRangedWeapon())
        PlaceBottomValue(fr_range, lb_values[kRangeLabel], static_cast<i16>(2 * q + 20), y, aw, ah);
}

// Writes contents without moving or showing anything, so it relies on Layout having run for the
// same item. Labels that Layout hid are written as well, which does no harm.
void ItemInfo::FillContent() {
    if (!HasItem()) {
        tb_name.SetText(WString());
        for (LabelBox& label : lb_values)
            label.SetText(WString());
        fr_item_icon.SetPicture(nullptr);
        fr_item_icon.SetColorShift(ColorShift());
        // Without an item the panel is either in text mode, with the text centred in the name box,
        // or blank.
        if (!text.empty()) {
            tb_name.SetAlignment(Alignment::AlignCenterX);
            tb_name.SetText(text);
        }
        return;
    }
    const ItemData& item = *inv_slot_.item;
    tb_name.SetAlignment(Alignment::AlignLeft | Alignment::AlignCenterY);
    tb_name.SetText(
        g_data && g_data->language ? g_data->language->GetIngameString(static_cast<i32>(item.name_id)) : u"");

    // Values start out empty, and all of them are written at the end. A value the item's class
    // does not set thus clears what the previous item left in its label.
    WString values[kValueLabels];
    const WString zero(u"0");
    if (item.IsAnyWeapon()) {
        for (u32 t = 0; t < kDamageTypes; ++t) {
            values[2 * t] = lumora::UIntToWStr(item.Attack(t));
            // A weapon shows zeros in the defence row instead of blanks; armour does the reverse
            // below.
            values[2 * t + 1] = zero;
        }
        values[kAttackDelayLabel] = DelayText(item.AttackTime());
        if (item.IsRangedWeapon())
            values[kRangeLabel] = lumora::UIntToWStr(item.Range());
    } else if (item.IsAnyArmor()) {
        for (u32 t = 0; t < kDamageTypes; ++t) {
            values[2 * t] = zero;
            values[2 * t + 1] = lumora::IntToWStr(item.Defence(t));
        }
        values[kDodgeLabel] = lumora::IntToWStr(item.Dodge());
    } else if (IsEquipment(item)) {
        for (u32 t = 0; t < kDamageTypes; ++t) {
            const i32 v = item.RingValue(t);
            values[2 * t] = lumora::IntToWStr(v > 0 ? v : 0);
            values[2 * t + 1] = lumora::IntToWStr(v > 0 ? 0 : -v);
        }
    }
    if (item.DurabilityApplies())
        values[kDurabilityLabel] = lumora::UIntToWStr(inv_slot_.durability);
    for (u32 i = 0; i < kValueLabels; ++i)
        lb_values[i].SetText(values[i]);

    if (item.DurabilityApplies()) {
        const ValuePair spread = ValueSpread(inv_slot_.durability, 255);
        // Shifts are relative to full white: blue is removed entirely, while red and green keep
        // what the spread gives them, 255 leaving a channel as it is.
        lb_values[kDurabilityLabel].SetTint(spread.first - 255, spread.second - 255, -255);
        fr_item_icon.SetColorShift(ColorShift::FromRGB(item.Color()));
    } else {
        // The label is reused for each item, so the wear tint has to be taken back for items
        // without durability.
        lb_values[kDurabilityLabel].SetTint(0, 0, 0);
        fr_item_icon.SetColorShift(ColorShift());
    }
    lumora::Picture* st_icon =
        g_data && g_data->icons_table ? g_data->icons_table->GetIcon(item.icon_id) : nullptr;
    LM_ASSERT(st_icon);
    fr_item_icon.SetPicture(st_icon);
}

void ItemInfo::MoveFocusLeft() {
    const Widget* focused = FocusedChild();
    // There are two possible leftmost slots: the rank slot for equipment, and the first bonus slot
    // for usable items, whose rank slot Layout left disabled.
    if (!focused || focused == &slot_rank || (focused == &slot_bonus[0] && !slot_rank.Enabled()))
        return;
    FocusPrev();
}

void ItemInfo::FocusNextSlot() {
    FocusNext();
}

void ItemInfo::MoveFocusDown() {
    const Widget* focused = FocusedChild();
    // Listed by column, so that the index found is also that of the bonus slot below: rank to
    // bonus 0, the skills to bonuses 1 and 2. With the focus on a bonus slot nothing matches and
    // the focus stays.
    const Widget* top_row[3] = {&slot_rank, &slot_skill_req[0], &slot_skill_req[1]};
    for (u32 s_index = 0; s_index < 3; ++s_index) {
        if (focused != top_row[s_index])
            continue;
        LM_ASSERT(s_index < slot_bonus.size());
        if (slot_bonus[s_index].Enabled())
            slot_bonus[s_index].SetFocus();
        return;
    }
}

// Reverses the pairing of MoveFocusDown: bonus 0 goes to the rank slot and bonus b to skill slot b
// - 1. For a usable item those are disabled, so Up from any bonus slot leaves the panel.
void ItemInfo::MoveFocusUp() {
    const Widget* focused = FocusedChild();
    for (u32 b_index = 0; b_index < slot_bonus.size(); ++b_index) {
        if (focused != &slot_bonus[b_index])
            continue;
        if (b_index == 0) {
            if (slot_rank.Enabled()) {
                slot_rank.SetFocus();
                return;
            }
        } else {
            const u32 s_index = b_index - 1;
            LM_ASSERT(s_index < slot_skill_req.size());
            if (slot_skill_req[s_index].Enabled()) {
                slot_skill_req[s_index].SetFocus();
                return;
            }
        }
        LeaveUpwards();
        return;
    }
    if (focused == &slot_rank || focused == &slot_skill_req[0] || focused == &slot_skill_req[1])
        LeaveUpwards();
}

void ItemInfo::LeaveUpwards() {
    Widget* target = upper ? upper : owner;
    if (target)
        target->SetFocus();
}

void ItemInfo::OnCommand(u16 id, u16 code) {
    // The panel's own ids run without a gap from 10000 to 10005; anything outside goes to the base
    // class.
    if (id < kRankSlotId || id >= kFirstBonusSlotId + slot_bonus.size()) {
        FocusedFrame::OnCommand(id, code);
        return;
    }
    if (code != lumora::u16{GuiCommands::Click})
        return;
    if (id == kRankSlotId) {
        ShowRankInfo();
    } else if (id < kFirstBonusSlotId) {
        // The ids map to indices by subtraction: 10001 and 10002 give skills 0 and 1, and 10003 to
        // 10005 give bonuses 0 to 2 below.
        const u32 slot_index = id - kFirstSkillSlotId;
        LM_ASSERT(slot_index < slot_skill_req.size());
        ShowSkillInfo(slot_index);
    } else {
        const u32 slot_index = id - kFirstBonusSlotId;
        LM_ASSERT(slot_index < slot_bonus.size());
        ShowBonusInfo(slot_index);
    }
}

const ItemData* ItemInfo::EquipmentItem() const {
    return HasItem() && IsEquipment(*inv_slot_.item) ? inv_slot_.item : nullptr;
}

void ItemInfo::ShowRankInfo() {
    const ItemData* item = EquipmentItem();
    if (!item || !g_data || !g_data->game_gui)
        return;
    g_data->game_gui->ShowRankInfo(item->RequiredLevel(), HeroAlliance(g_data));
}

void ItemInfo::ShowSkillInfo(u32 index) {
    const ItemData* item = EquipmentItem();
    if (!item)
        return;
    // A slot without a skill is still enabled by Layout and can be clicked, so id 0 has to be
    // dropped here.
    const u8 skill_id = item->RequiredSkillId(index);
    if (skill_id == 0)
        return;
    const SkillData* sd = g_data && g_data->skills_table ? g_data->skills_table->Find(skill_id) : nullptr;
    // A record found also proves that g_data is not null, which the next line depends on.
    LM_ASSERT(sd);
    if (g_data->game_gui)
        g_data->game_gui->ShowSkillInfo(sd);
}

void ItemInfo::ShowBonusInfo(u32 index) {
    // Usable items have bonuses too, so EquipmentItem would be too narrow a test here.
    if (!HasItem() || !(IsEquipment(*inv_slot_.item) || IsUsable(*inv_slot_.item)))
        return;
    const u16 bonus_id = inv_slot_.item->BonusId(index);
    if (bonus_id == 0)
        return;
    const BonusData* bd = g_data && g_data->bonuses_table ? g_data->bonuses_table->Find(bonus_id) : nullptr;
    LM_ASSERT(bd);
    if (g_data->game_gui)
        g_data->game_gui->ShowBonusInfo(bd);
}

bool ItemInfo::IsSkillRequirementMet(u8 skill_id, u8 level) const {
    LM_ASSERT(g_data, false);
    LM_ASSERT(g_data->game_play, false);
    const u8 known = g_data->game_play->skills_manager.GetSkillLevel(skill_id);
    // kRemoved is a marker and not a level, so it is ruled out before the comparison. A required
    // level of 0 is met by any other value.
    return known != SkillProgressEntry::kRemoved && known >= level;
}
