// MenuRadialHotkeys: the hotkeys radial menu.
#include "sources/GameGui/MenuRadial_Hotkeys.h"

#include "engine/core/map.h"
#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "engine/system/system.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/GameConfig.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/HeroHotkeys.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/HotkeySet.h"
#include "sources/Network/ClientPackets.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/IconsTable.h"
#include "sources/Tables/ItemData.h"
#include "sources/Tables/ItemRules.h"
#include "sources/Tables/ItemsTable.h"
#include "sources/Tables/SkillData.h"

using namespace lumora;

namespace {

// Shows the hero's hotkeys one page at a time and fires the one that is pressed. The shared state
// is page: position plus five times page is the hotkey's index wherever the array is read.
// FillSlots sets pictures and numbers and ends in UpdateAvailability, which sets the enabled
// states; the two cooldown setters change only numbers and then refresh the states too. A press
// goes through ChooseHotkey, which selects a skill or hands an item to UseItem.
constexpr i32 kHelpTopic = 10;
// This many positions times kPages must not exceed HotkeySet::kHotkeys; the index assertions below
// rest on it.
constexpr u32 kPositions = MenuRadial::kButtonCount;
// The target byte of an item used on no other item.
constexpr u8 kNoTargetSlot = 0xFF;

MenuGame* GameScreen(GlobalData* g_data) {
    return g_data->game_gui ? g_data->game_gui->menu_game : nullptr;
}

// The cooldown's whole seconds, rounded up.
u16 CooldownSeconds(Fixed cooldown) {
    // Adding 65535 before the shift rounds up: 65536 (one second) gives 1, 65537 gives 2, and 0
    // stays 0. A cooldown with any fraction left therefore never shows as 0, which agrees with the
    // test for exactly 0 in IsAvailable.
    return static_cast<u16>((cooldown + 65535) >> 16);
}

}  // namespace

MenuRadialHotkeys::MenuRadialHotkeys() = default;

MenuRadialHotkeys::~MenuRadialHotkeys() = default;

void MenuRadialHotkeys::OnShow() {
    // The page is reset before FillSlots, which reads it, so each showing starts with hotkeys
    // 0..4.
    page = 0;
    FillSlots();
    MenuRadial::OnShow();
    ShowHelpTopic(kHelpTopic);
}

void MenuRadialHotkeys::SetupRightSoftKey() {
    MenuRadial::SetupRightSoftKey();
    ShowNextPageIcon();
}

void MenuRadialHotkeys::CreateContent() {
    MenuRadial::CreateContent();
    SetMayBeForeground(0);
}

void MenuRadialHotkeys::OnLeftSoftKey() {
    DropSelectedSkill();
    Close();
}

void MenuRadialHotkeys::OnRightSoftKey() {
    // The remainder makes the key a toggle: page 0 gives 1, and page 1 gives 2 % 2 = 0.
    page = static_cast<u8>((page + 1) % kPages);
    FillSlots();
}

void MenuRadialHotkeys::OnLeftButton() {
    // The argument is the position within the page and must match the order of buttons[], which
    // FillSlots fills by the same number. On page 1 position 0 fires hotkey 5.
    ChooseHotkey(0);
}

void MenuRadialHotkeys::OnRightButton() {
    ChooseHotkey(1);
}

void MenuRadialHotkeys::OnUpButton() {
    ChooseHotkey(2);
}

void MenuRadialHotkeys::OnDownButton() {
    ChooseHotkey(3);
}

void MenuRadialHotkeys::OnCenterButton() {
    ChooseHotkey(4);
}

Hotkey* MenuRadialHotkeys::CurrentHotkeys() {
    return HeroHotkeys(g_data);
}

void MenuRadialHotkeys::FillSlots() {
    GamePlay* game_play = g_data->game_play;
    // The validating call removes hotkeys that can no longer be used, so the lookups asserted in
    // the loop are expected to succeed. The other methods read the array through CurrentHotkeys,
    // without this step.
    Hotkey* ps = ValidatedHeroHotkeys(g_data);
    if (!ps)
        return;
    for (u32 position = 0; position < kPositions; ++position) {
        const u32 hk_index = position + kPositions * page;
        LM_ASSERT(hk_index < HotkeySet::kHotkeys);
        const Hotkey& hotkey = ps[hk_index];
        // An empty hotkey leaves the picture null and the number 0, so the SetIcon below replaces
        // whatever the other page had on this button.
        const Picture* picture = nullptr;
        u16 number = 0;
        if (hotkey.kind == HotkeyKind::Skill) {
            const SkillData* skill_data = nullptr;
            const Picture* icon = SkillHotkeyIcon(g_data, hotkey.id, &skill_data);
            if (!icon)
                return;
            const SkillProgress* skill_info = game_play->skills_manager.FindSkill(static_cast<u8>(hotkey.id));
            LM_ASSERT(skill_info);
            picture = icon;
            number = CooldownSeconds(skill_info->cooldown);
        } else if (hotkey.kind == HotkeyKind::Item) {
            const ItemData* item = g_data->items_table->GetItem(hotkey.id);
            LM_ASSERT(item);
            const Picture* icon = g_data->icons_table ? g_data->icons_table->GetIcon(item->icon_id) : nullptr;
            LM_ASSERT(icon);
            picture = icon;
            // Items of other classes have no cooldown to show and keep the number 0.
            if (item->item_class == kCooldownItemClass)
                number = static_cast<u16>(game_play->ItemCooldownSeconds());
        }
        buttons[position].SetIcon(picture, number, 0);
    }
    // The buttons now stand for other hotkeys than before, so their enabled states are worked out
    // again as well.
    UpdateAvailability();
}

bool MenuRadialHotkeys::IsAvailable(const Hotkey& hotkey, i32 energy) const {
    GamePlay* game_play = g_data->game_play;
    if (hotkey.kind == HotkeyKind::Skill) {
        const SkillProgress* skill_info = game_play->skills_manager.FindSkill(static_cast<u8>(hotkey.id));
        const SkillData* sd = g_data->skills_table ? g_data->skills_table->Find(hotkey.id) : nullptr;
        if (!skill_info || !sd)
            return false;
        // The level lowers the cost in percent: a cost of 200 at level 10 needs 180 energy. Having
        // exactly the needed energy is enough.
        return energy >= ReduceByPercent(sd->cost, skill_info->level) && skill_info->cooldown == 0;
    }
    // Whatever is not a skill is treated as an item from here on; UpdateAvailability has already
    // skipped empty hotkeys before it calls this.
    const ItemData* item = g_data->items_table ? g_data->items_table->GetItem(hotkey.id) : nullptr;
    const LocalPlayer* hero = LocalHero(g_data);
    if (!item || !hero || !hero->inventory.HasItem(static_cast<u16>(hotkey.id)))
        return false;
    if (game_play->location.descriptor.loc_kind == kBondedLocationKind && hero->bond_counter == 0)
        return false;
    // The cooldown is shared by the whole class, so one running cooldown blocks each item of that
    // class and no other item.
    return item->item_class != kCooldownItemClass || game_play->ItemCooldownSeconds() == 0;
}

void MenuRadialHotkeys::UpdateAvailability() {
    if (!Visible() || !g_data->game_play)
        return;
    Hotkey* ps = CurrentHotkeys();
    if (!ps)
        return;
    const BaseActor* local_player = g_data->game_play->local_player;
    LM_ASSERT(local_player);
    // The energy is read once, so the skills of the page are judged against the same value.
    const i32 energy = local_player->GetEnergy();
    for (u32 position = 0; position < kPositions; ++position) {
        const u32 hk_index = position + kPositions * page;
        LM_ASSERT(hk_index < HotkeySet::kHotkeys);
        const Hotkey& hotkey = ps[hk_index];
        if (hotkey.kind == HotkeyKind::None || hotkey.id == 0) {
            // Enabling is needed, not just skipping: the button may still be disabled from the
            // hotkey that the other page had at this position.
            buttons[position].Enable();
            continue;
        }
        if (hotkey.kind == HotkeyKind::Skill) {
            LM_ASSERT(g_data->game_play->skills_manager.FindSkill(static_cast<u8>(hotkey.id)));
            LM_ASSERT(g_data->skills_table && g_data->skills_table->Find(hotkey.id));
        } else if (hotkey.kind == HotkeyKind::Item) {
            LM_ASSERT(g_data->items_table && g_data->items_table->GetItem(hotkey.id));
        }
        buttons[position].SetEnabled(IsAvailable(hotkey, energy));
    }
}

const Hotkey* MenuRadialHotkeys::ShownHotkeys() {
    if (!Visible())
        return nullptr;
    Hotkey* ps = CurrentHotkeys();
    // The pointer is moved to the start of the page, so callers index it by position: on page 1,
    // shown[2] is hotkey 7.
    return ps ? ps + kPositions * page : nullptr;
}

void MenuRadialHotkeys::ShowSeconds(u32 position, i32 seconds) {
    IconSlot& button = buttons[position];
    // SetIcon takes picture and number together, so the present picture is passed back in to
    // change only the number.
    button.SetIcon(button.icon_frame.Picture(), static_cast<u16>(seconds), 0);
}

void MenuRadialHotkeys::SetSkillCooldown(u32 skill_id, i32 seconds) {
    const Hotkey* shown = ShownHotkeys();
    if (!shown)
        return;
    for (u32 position = 0; position < kPositions; ++position) {
        if (shown[position].kind == HotkeyKind::Skill && shown[position].id == skill_id) {
            ShowSeconds(position, seconds);
            // A skill's search ends at its first button; SetItemCooldown goes through the whole
            // page instead, since several items can share the class's cooldown.
            break;
        }
    }
    // The availability test reads the cooldown from the skills manager and not from the seconds
    // passed in, so the manager must be up to date before this method is called. The same holds
    // for the session's item cooldown in SetItemCooldown.
    UpdateAvailability();
}

void MenuRadialHotkeys::SetItemCooldown(i32 seconds) {
    const Hotkey* shown = ShownHotkeys();
    if (!shown)
        return;
    for (u32 position = 0; position < kPositions; ++position) {
        if (shown[position].kind != HotkeyKind::Item || shown[position].id == 0)
            continue;
        const ItemData* item =
            g_data->items_table ? g_data->items_table->GetItem(shown[position].id) : nullptr;
        LM_ASSERT(item);
        if (item->item_class == kCooldownItemClass)
            ShowSeconds(position, seconds);
    }
    UpdateAvailability();
}

void MenuRadialHotkeys::ChooseHotkey(u32 position) {
    LM_ASSERT(g_data->game_config);
    Hotkey* ps = CurrentHotkeys();
    if (!ps)
        return;
    const u32 hk_index = position + kPositions * page;
    LM_ASSERT(hk_index < HotkeySet::kHotkeys);
    const Hotkey& hotkey = ps[hk_index];
    if (hotkey.kind == HotkeyKind::None || hotkey.id == 0)
        return;
    if (hotkey.kind == HotkeyKind::Skill) {
        SkillsManager& skills = g_data->game_play->skills_manager;
        const SkillProgress* skill = skills.FindSkill(static_cast<u8>(hotkey.id));
        // Only the cooldown is tested again at the press; the energy cost enters through the
        // button's enabled state.
        if (!skill || skill->cooldown > 0)
            return;
        skills.SelectSkill(hotkey.id);
        Close();
        return;
    }
    if (hotkey.kind == HotkeyKind::Item) {
        const ItemData* item = g_data->items_table ? g_data->items_table->GetItem(hotkey.id) : nullptr;
        LM_ASSERT(item);
        // UseItem closes the menu itself, and only when it found a stack to use.
        UseItem(item);
        return;
    }
    Close();
}

void MenuRadialHotkeys::UseItem(const ItemData* item) {
    LocalPlayer* hero = LocalHero(g_data);
    // A missing hero is given the same -1 as a missing stack, so both take the branch that logs
    // and leaves the menu open.
    const i32 bag_slot_id = hero ? hero->inventory.FindSmallestStack(item->id) : -1;
    if (bag_slot_id < 0) {
        // The last stack left the bag since the buttons were set: nothing to use, the buttons catch up.
        String& line = g_data->system->line;
        line = "ERROR: No stack of item ";
        line += UIntToStr(item->id);
        line += " in the bag.";
        g_data->system->Log(line);
        UpdateAvailability();
        return;
    }
    if (MenuGame* screen = GameScreen(g_data)) {
        screen->ShowSelectedItem(item);
        screen->SetItemUsePending(1);
        screen->HideSelectedSkill();
    }
    // The slot travels as one byte, so bag indexes have to stay below 256. The item id goes along
    // with it.
    SendUseItem(g_data->game_play->net_client, static_cast<u8>(bag_slot_id), kNoTargetSlot, item->id);
    Close();
}
