// MenuHotkeys: the window that puts a skill or an item on a hotkey.
#include "sources/GameGui/MenuHotkeys.h"

#include "engine/core/color_shift.h"
#include "engine/system/assert.h"
#include "sources/GameConfig.h"
#include "sources/GameGui/Alignment.h"
#include "sources/GameGui/HeroHotkeys.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/HotkeySet.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/IconsTable.h"
#include "sources/Tables/ItemData.h"
#include "sources/Tables/ItemsTable.h"

using namespace lumora;

namespace {

// Binds one source, a skill or a bag item, to one of ten hotkeys shown as two pages of five.
// SetSource copies the source and sets has_source once its icon is found; Refresh fills the cross
// from the hero's hotkey array for the current page. Keys and taps both end in a slot's Click,
// which OnCommand turns into AssignHotkey and Close. The page number and the slot number together
// give the hotkey's index, so Refresh and AssignHotkey have to compute it in the same way.
constexpr i16 kPromptY = 8;
constexpr i16 kPromptHeight = 45;
constexpr i16 kPromptMargin = 2;
constexpr i16 kPromptBottomMargin = 6;
constexpr i16 kCrossGap = 12;  // between the source slot and the cross
constexpr u32 kFlashPeriod = 10;
constexpr ColorShift kFlashTint{30, 30, 30};
// Cells of the cross on a grid of slot-sized squares, by slot: left, right, up, down, centre.
constexpr i16 kCrossColumn[MenuHotkeys::kSlots] = {0, 2, 1, 1, 1};
// Column and row are read as a pair: slot 0 is at column 0, row 1, slot 3 at column 1, row 2, and
// slot 4 in the middle at 1, 1. The order must match the slot numbers that the key handlers pass
// to ClickSlot.
constexpr i16 kCrossRow[MenuHotkeys::kSlots] = {1, 1, 0, 2, 1};

}  // namespace

MenuHotkeys::MenuHotkeys() = default;

MenuHotkeys::~MenuHotkeys() = default;

void MenuHotkeys::OnCommand(u16 command_id, u16 code) {
    // The slots have the ids 3 to 7, so a click with id 5 assigns slot 2, the upper one. The
    // window closes even when AssignHotkey had no source to bind.
    if (code == GuiCommands::Click && command_id >= kFirstSlotId && command_id < kFirstSlotId + kSlots) {
        AssignHotkey(command_id - static_cast<u32>(kFirstSlotId));
        Close();
        return;
    }
    MenuBase::OnCommand(command_id, code);
}

void MenuHotkeys::OnShow() {
    page = 0;
    Refresh();
    MenuBase::OnShow();
}

void MenuHotkeys::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetFocusable(true);
    window_frame.SetEnabled(true);
    window_frame.SetPicture(GuiPicture(GPI_FR_MENU));
}

void MenuHotkeys::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuHotkeys::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_NEXT));
}

void MenuHotkeys::CreateContent() {
    window_frame.AddChild(&tb_prompt);
    tb_prompt.SetFont(g_data ? g_data->font_7 : nullptr);
    tb_prompt.SetAlignment(Alignment::kCentered);
    tb_prompt.SetMargins(kPromptMargin, 0, kPromptMargin, kPromptBottomMargin);
    tb_prompt.SetFocusable(false);
    tb_prompt.SetEnabled(false);
    window_frame.AddChild(&src_slot);
    src_slot.Init(g_data);
    src_slot.SetIcon(nullptr, 0, 0);
    src_slot.SetFocusable(false);
    src_slot.SetEnabled(false);
    for (u32 k = 0; k < kSlots; ++k) {
        IconSlot& slot = dest_slots[k];
        window_frame.AddChild(&slot);
        slot.Init(g_data);
        slot.id = static_cast<i16>(kFirstSlotId + k);
        // The slots take no focus: the arrow keys and Fire choose a slot directly instead of
        // moving a focus between them.
        slot.SetFocusable(false);
        slot.slot_border.SetFocusable(false);
        slot.SetClickOnFirstTap();
        slot.slot_border.flash_period = kFlashPeriod;
        slot.slot_border.SetColorShift(kFlashTint);
        slot.slot_border.EnableTintWhenDisabled();
    }
    DisableDrag();
}

void MenuHotkeys::Layout() {
    MenuBase::Layout();
    LM_ASSERT(window_frame.Picture());
    CenterWindowFrame(this, window_frame.Picture());
    const i16 fw = window_frame.width;
    tb_prompt.SetPosition(0, kPromptY);
    tb_prompt.SetSize(fw, kPromptHeight);
    tb_prompt.Reflow();
    // The slots take their size from their border before any position is computed, since both the
    // centring and the cross depend on their width.
    src_slot.FitToBorder();
    src_slot.SetPosition(static_cast<i16>((fw - src_slot.width) >> 1),
                         static_cast<i16>(tb_prompt.y + tb_prompt.height));
    for (IconSlot& slot : dest_slots)
        slot.FitToBorder();
    // The first slot's width is the grid step for both axes, so the cross relies on all five slots
    // being equally large squares. With a frame 120 wide and slots of 20, x0 is (120 - 60) >> 1 =
    // 30 and the columns start at 30, 50 and 70.
    const i16 s = dest_slots[0].width;
    const i16 x0 = static_cast<i16>((fw - 3 * s) >> 1);
    const i16 y0 = static_cast<i16>(src_slot.y + src_slot.height + kCrossGap);
    for (u32 k = 0; k < kSlots; ++k)
        dest_slots[k].SetPosition(static_cast<i16>(x0 + kCrossColumn[k] * s),
                                  static_cast<i16>(y0 + kCrossRow[k] * s));
}

void MenuHotkeys::FillContent() {
    tb_prompt.SetText(GuiString(g_data, kPromptText));
}

void MenuHotkeys::ClickSlot(u32 k) {
    dest_slots[k].Click();
}

void MenuHotkeys::OnKeyLeft() {
    ClickSlot(0);
}

void MenuHotkeys::OnKeyRight() {
    ClickSlot(1);
}

void MenuHotkeys::OnKeyUp() {
    ClickSlot(2);
}

void MenuHotkeys::OnKeyDown() {
    ClickSlot(3);
}

void MenuHotkeys::OnKeyFire() {
    ClickSlot(4);
}

void MenuHotkeys::OnLeftSoftKey() {
    Close();
}

void MenuHotkeys::OnRightSoftKey() {
    // With two pages this goes from 0 to 1 and back to 0; Refresh must follow, or the slots would
    // still show the old page.
    page = static_cast<u8>((page + 1) % kPages);
    Refresh();
}

void MenuHotkeys::SetSource(const SkillData* skill_data, const InventorySlot* inv_slot) {
    LM_ASSERT((skill_data || inv_slot) && !(skill_data && inv_slot));
    // Cleared first, so a source that fails below cannot be bound, and neither can the one set
    // before it.
    has_source = 0;
    u32 icon_id = 0;
    // Tells a bag slot without an item from an item whose icon_id is 0, since icon_id alone is 0
    // in both cases.
    bool known = false;
    if (skill_data) {
        source_is_skill = 1;
        source_skill = *skill_data;
        icon_id = skill_data->icon_id;
        known = true;
    } else {
        source_is_skill = 0;
        source_item = *inv_slot;
        if (inv_slot->item) {
            icon_id = inv_slot->item->icon_id;
            known = true;
        }
    }
    const Picture* icon = known && g_data->icons_table ? g_data->icons_table->GetIcon(icon_id) : nullptr;
    if (!icon) {
        src_slot.SetIcon(nullptr, 0, 0);
        ReportAssertFailure("icon", __FILE__, __LINE__);
        return;
    }
    src_slot.SetIcon(icon, 0, 0);
    has_source = 1;
}

void MenuHotkeys::Refresh() {
    Hotkey* ps = ValidatedHeroHotkeys(g_data);
    if (!ps)
        return;
    for (u32 k = 0; k < kSlots; ++k) {
        // Page 1 starts at hotkey 5, so its slot 4 shows hotkey 9, the last one.
        const u32 hk_index = k + kSlots * page;
        LM_ASSERT(hk_index < HotkeySet::kHotkeys);
        const Hotkey& hotkey = ps[hk_index];
        // Stays null for a hotkey that is neither a skill nor an item, and the slot is then shown
        // without an icon.
        const Picture* picture = nullptr;
        if (hotkey.kind == HotkeyKind::Skill) {
            const SkillData* skill_data = nullptr;
            picture = SkillHotkeyIcon(g_data, hotkey.id, &skill_data);
            if (!picture)
                return;
        } else if (hotkey.kind == HotkeyKind::Item) {
            picture = g_data->items_table->GetItemIcon(hotkey.id);
            LM_ASSERT(picture);
        }
        dest_slots[k].SetIcon(picture, 0, 0);
    }
}

void MenuHotkeys::AssignHotkey(u32 slot_index) {
    LM_ASSERT(g_data->game_config);
    Hotkey* ps = HeroHotkeys(g_data);
    if (!ps || !has_source)
        return;
    Hotkey binding;
    if (source_is_skill) {
        binding.kind = HotkeyKind::Skill;
        // Packs the skill's id and two further bytes into one number: id 5 with the bytes 1 and 0
        // gives 0x00010005. The bytes are widened to u32 before the shift, so a high bit in the
        // top byte does not run into a sign bit.
        binding.id =
            u32{source_skill.id} | u32{source_skill.unused_2[0]} << 16 | u32{source_skill.unused_2[1]} << 24;
    } else {
        binding.kind = HotkeyKind::Item;
        // The item pointer is not null here, because SetSource sets has_source for a bag slot only
        // after finding an item and its icon.
        binding.id = source_item.item->id;
    }
    // Every hotkey on both pages that already holds this binding is emptied, and the last such
    // index is kept to recognise a choice of the source's own hotkey.
    i32 last = -1;
    for (u32 j = 0; j < HotkeySet::kHotkeys; ++j) {
        if (ps[j].kind == binding.kind && ps[j].id == binding.id) {
            ps[j] = Hotkey{};
            last = static_cast<i32>(j);
        }
    }
    const u32 hk_index = slot_index + kSlots * page;
    LM_ASSERT(hk_index < HotkeySet::kHotkeys);
    // If the source sat on hotkey 3 and slot 2 of page 1 is chosen, hotkey 3 is now empty and
    // hotkey 2 + 5 = 7 is overwritten. If it sat on 7 itself, the loop has just emptied it and it
    // stays empty, so choosing it again takes the binding off.
    if (last != static_cast<i32>(hk_index))
        ps[hk_index] = binding;
    GamePlay* game_play = g_data->game_play;
    // The file is written after the array is final, so it holds both the emptied hotkeys and the
    // new binding.
    if (game_play->HasServerFiles())
        g_data->game_config->SaveServerConfig(game_play->game_server_nick);
}
