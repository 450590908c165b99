// SkillsManager: the known skills, the skill selection and its use request, and the skill handler table.
#include "sources/Actions_Effects/SkillsManager.h"

#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "engine/system/system.h"
#include "sources/Actions_Effects/SkillHandlers.h"
#include "sources/Actors/BaseActor.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuRadial_Hotkeys.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Network/ClientPackets.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/SkillData.h"

using namespace lumora;

namespace {

// What one update step takes off a cooldown: a thirtieth of a second.
constexpr Fixed kStepSeconds = 2184;

// Null as long as the game screen or anything on the way to it does not exist; callers then skip
// the display and still change the skill state.
MenuGame* GameScreen(GlobalData* g_data) {
    return g_data && g_data->game_gui ? g_data->game_gui->menu_game : nullptr;
}

}  // namespace

SkillsManager::SkillsManager() {
    // Every slot gets the fallback first and the staged skills overwrite theirs afterwards. The
    // other way round the fallback would wipe the real handlers. Dispatch relies on no slot being
    // null.
    for (Handler& handler : handlers)
        handler = &SkillsManager::OnUnknownSkill;
    RegisterSkillHandlers(handlers);
}

// The pointer leads into the map and must not be kept past the removal of that skill in
// UpdateSkillProgress.
SkillProgress* SkillsManager::FindSkill(u8 skill_id) {
    auto it = skills.find(skill_id);
    return it == skills.end() ? nullptr : &it->value;
}

// The 255 for an unknown skill is larger than a real level, so test for it before comparing
// against a minimum.
u8 SkillsManager::GetSkillLevel(u8 skill_id) const {
    auto it = skills.find(skill_id);
    return it == skills.end() ? SkillProgressEntry::kRemoved : it->value.level;
}

void SkillsManager::CollectLevels(Map<u8, u8>& levels) const {
    // Nothing is cleared first: the levels are added to what the caller's map already holds.
    for (auto it = skills.begin(); it != skills.end(); ++it)
        levels.insert(it->key, it->value.level);
}

void SkillsManager::SelectSkill(u32 id_skill) {
    // This rejects ids above 54. Id 0 passes here and is caught by the BadSkill check that
    // follows.
    if (id_skill > SkillTypes::LastSkill) {
        ReportAssertFailure("is_in_range<DWord>(SkillTypes::BadSkill, id_skill, SkillTypes::LastSkill)",
                            __FILE__, __LINE__);
        return;
    }
    LM_ASSERT(id_skill != SkillTypes::BadSkill);
    // One request at a time: a second pick while an answer is due would change selected_skill
    // under the pending use.
    LM_ASSERT(!SkillPending());
    const SkillData* skill_data = g_data->skills_table ? g_data->skills_table->Find(id_skill) : nullptr;
    LM_ASSERT(skill_data);

    // Set before UseSkill is reached, which checks that a skill is selected and sends this id.
    selected_skill = id_skill;
    // A skill on a cell or a corpse waits for the cursor; one on the hero goes at once; every other
    // (passive ones among them, which the skill screen never binds) is used on the hero's current target
    // when it has one, else waits.
    BaseActor* hero = g_data->game_play->local_player;
    // Stays null when the skill has to wait for the cursor; also for a self skill while there is
    // no local hero.
    BaseActor* target = nullptr;
    switch (skill_data->usage_type) {
        case SkillUsageTypes::ActiveFriend:
        case SkillUsageTypes::ActiveCorpse:
            break;
        case SkillUsageTypes::ActiveSelf:
            target = hero;
            break;
        default:
            target = hero ? hero->target : nullptr;
            break;
    }
    // Must come before UseSkill: sending the request calls HideSelectedSkill, and showing the icon
    // afterwards would undo that.
    if (MenuGame* screen = GameScreen(g_data))
        screen->ShowSelectedSkill(skill_data);
    if (target)
        UseSkill(target);
}

void SkillsManager::UseSkill(BaseActor* target) {
    LM_ASSERT(SkillSelected());
    LM_ASSERT(!SkillPending());
    GamePlay* play = g_data->game_play;
    // Without a target the request carries id 0 and the cell under the cursor.
    if (target)
        SendUseRequest(static_cast<u16>(target->actor_id), target->CellPosition());
    else
        SendUseRequest(0, play->cursor.CellPosition());
    BaseActor* hero = play->local_player;
    // A skill on the hero itself needs no approach. With a target or just a cell, the attack range
    // is updated for the cast, which decides how near SelectNextStep brings the hero.
    if (hero && target != hero)
        hero->UpdateAttackRange(State_Cast);
}

void SkillsManager::UseSkillOnCorpse(BaseObject* corpse) {
    LM_ASSERT(corpse);
    LM_ASSERT(SkillSelected());
    LM_ASSERT(!SkillPending());
    const SkillData* skill_data = g_data->skills_table ? g_data->skills_table->Find(selected_skill) : nullptr;
    LM_ASSERT(skill_data);
    LM_ASSERT(skill_data->usage_type == SkillUsageTypes::ActiveCorpse);
    // A corpse is addressed by its corpse id, where UseSkill sends an actor id.
    SendUseRequest(static_cast<u16>(corpse->CorpseId()), corpse->CellPosition());
    if (BaseActor* hero = g_data->game_play->local_player)
        hero->UpdateAttackRange(State_Cast);
}

void SkillsManager::SendUseRequest(u16 target_id, const Point& cell) {
    GamePlay* play = g_data->game_play;
    SendAction(play->net_client, target_id, cell, CLIENT_ACTION_USE_SKILL, static_cast<u8>(selected_skill),
               play->location.world_pos);
    // From here the checks in SelectSkill, UseSkill and UseSkillOnCorpse refuse another use until
    // ResetSelection clears the flag.
    pending = 1;
    if (MenuGame* screen = GameScreen(g_data))
        screen->HideSelectedSkill();
}

// Also called when the server takes away the selected skill, so a request still waiting for its
// answer is forgotten with it.
void SkillsManager::ResetSelection() {
    selected_skill = SkillTypes::BadSkill;
    if (MenuGame* screen = GameScreen(g_data))
        screen->ClearSelectedIcon();
    pending = 0;
}

i32 SkillsManager::UpdateSkillProgress(const SkillProgressEntry& entry) {
    bool inserted = false;
    SkillProgress* skill = FindSkill(entry.skill_id);
    if (!skill) {
        // A removal entry for an unknown skill also passes here: it is inserted and then erased
        // below, so the erase finds an entry and the result is still 1.
        skill = &skills.insert(entry.skill_id, SkillProgress{}).first->value;
        inserted = true;
    }
    if (entry.level == SkillProgressEntry::kRemoved) {
        // The selection goes first, so that no removed skill stays selected.
        if (entry.skill_id == selected_skill)
            ResetSelection();
        // The skill pointer is dead after this line; the branch returns without touching it again.
        skills.erase(skills.find(entry.skill_id));
        MenuRadialHotkeys* hotkeys = g_data->game_gui ? g_data->game_gui->menu_radial_hotkeys : nullptr;
        if (hotkeys && hotkeys->Visible())
            hotkeys->FillSlots();
        return 1;
    }
    // Tenths to 16.16 seconds: 25 tenths give 25 * 65536 / 10 = 163840, which is 2.5 seconds. The
    // product is taken in 64 bits because 65535 * 65536 does not fit a signed 32-bit number; the
    // quotient does.
    const Fixed cooldown = static_cast<Fixed>(static_cast<i64>(entry.cooldown_tenths) * kFixedOne / 10);
    skill->level = entry.level;
    skill->progress = entry.progress;
    // Level and progress are stored regardless, but the hotkeys menu is told just when the
    // cooldown differs.
    if (cooldown != skill->cooldown) {
        skill->cooldown = cooldown;
        SetHotkeyCooldown(entry.skill_id, WholeSeconds(cooldown));
    }
    return inserted ? 1 : 0;
}

void SkillsManager::UpdateCooldowns() {
    for (auto it = skills.begin(); it != skills.end(); ++it) {
        SkillProgress& skill = it->value;
        if (skill.cooldown <= 0)
            continue;
        const i32 seconds_before = WholeSeconds(skill.cooldown);
        // Stops at 0, so the cooldown does not turn negative and the test above skips a ready
        // skill. From 65536, thirty steps of 2184 leave 16, still shown as 1 second; the next step
        // ends at 0.
        skill.cooldown = skill.cooldown > kStepSeconds ? skill.cooldown - kStepSeconds : 0;
        const i32 seconds = WholeSeconds(skill.cooldown);
        // Skips the menu for steps within the same second, such as 2.9 to 2.87, which both show as
        // 3.
        if (seconds != seconds_before)
            SetHotkeyCooldown(it->key, seconds);
    }
}

void SkillsManager::Dispatch(const ServerAction& action) {
    // The id comes from the server and indexes the table directly, so it has to be below 55.
    LM_ASSERT(action.skill_id < SkillTypes::Count);
    handlers[action.skill_id](*this, action);
}

// Static, with the manager as a parameter, so that it fits the same function pointer type as the
// staged handlers.
void SkillsManager::OnUnknownSkill(SkillsManager& manager, const ServerAction& action) {
    String& line = manager.g_data->system->line;
    line = "ERROR: No handler registered for Skill: ";
    line += UIntToStr(action.skill_id);
    manager.g_data->system->Log(line);
    manager.g_data->game_play->net_client.CloseSocket();
}

i32 SkillsManager::WholeSeconds(Fixed cooldown) {
    // The upper 16 bits are the full seconds and a remainder adds one: 163840 (2.5) gives 3, 65536
    // gives 1 and 0 gives 0. A running cooldown therefore does not show as 0.
    return (cooldown >> 16) + ((cooldown & 0xFFFF) ? 1 : 0);
}

void SkillsManager::SetHotkeyCooldown(u8 skill_id, i32 seconds) {
    // The menu may not exist yet; the cooldown itself is kept in the skills map.
    if (MenuRadialHotkeys* hotkeys = g_data->game_gui ? g_data->game_gui->menu_radial_hotkeys : nullptr)
        hotkeys->SetSkillCooldown(skill_id, seconds);
}
