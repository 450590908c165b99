// The local hero's hotkeys and the icons of skill hotkeys, as the hotkeys window and radial menu show them.
#include "sources/GameGui/HeroHotkeys.h"

#include "engine/core/map.h"
#include "engine/system/assert.h"
#include "sources/GameConfig.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/HotkeySet.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/IconsTable.h"
#include "sources/Tables/ItemsTable.h"
#include "sources/Tables/SkillData.h"

using namespace lumora;

// Looks up the main player's hotkey set in the game configuration and the icon for a skill's
// hotkey. HeroHotkeys returns the set as it stands, while ValidatedHeroHotkeys first has it
// checked against the hero's skills and the items table. A failed lookup asserts and returns null,
// so callers must test the result.
Hotkey* HeroHotkeys(GlobalData* g_data) {
    GamePlay* game_play = g_data->game_play;
    Hotkey* ps = g_data->game_config && game_play
                     ? g_data->game_config->CurrentHotkeys(static_cast<u16>(game_play->main_player_id))
                     : nullptr;
    LM_ASSERT(ps, nullptr);
    return ps;
}

Hotkey* ValidatedHeroHotkeys(GlobalData* g_data) {
    LM_ASSERT(g_data->game_play, nullptr);
    GamePlay* game_play = g_data->game_play;
    LM_ASSERT(g_data->game_config && g_data->items_table, nullptr);
    Map<u8, u8> hero_skills;
    game_play->skills_manager.CollectLevels(hero_skills);
    // Uses the same 16-bit player id as HeroHotkeys, so the set validated here is the one returned
    // below.
    g_data->game_config->ValidateHotkeys(static_cast<u16>(game_play->main_player_id), hero_skills,
                                         *g_data->items_table);
    return HeroHotkeys(g_data);
}

// skill_data is written before the checks: null for an unknown skill, but still valid when only
// the icon is missing.
const Picture* SkillHotkeyIcon(GlobalData* g_data, u32 skill_id, const SkillData** skill_data) {
    *skill_data = g_data->skills_table ? g_data->skills_table->Find(skill_id) : nullptr;
    LM_ASSERT(*skill_data, nullptr);
    const Picture* icon =
        g_data->icons_table ? g_data->icons_table->GetIcon((*skill_data)->icon_id) : nullptr;
    LM_ASSERT(icon, nullptr);
    return icon;
}
