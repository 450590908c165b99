// The local hero's hotkeys and the icons of skill hotkeys, as the hotkeys window and radial menu show them.
#pragma once

#include "engine/core/types.h"

struct GlobalData;
struct Hotkey;
struct SkillData;

namespace lumora {
struct Picture;
}

// The local hero's ten hotkeys, or null (the assertion) without a configuration or session.
Hotkey* HeroHotkeys(GlobalData* g_data);
// The same after the hotkeys that can no longer be used were cleared (in memory); null (the assertion)
// without a session, configuration or items table.
Hotkey* ValidatedHeroHotkeys(GlobalData* g_data);
// The icon of a skill hotkey's record, or null after the assertion (skill_data, then icon); the record is
// stored in skill_data.
const lumora::Picture* SkillHotkeyIcon(GlobalData* g_data, lumora::u32 skill_id,
                                       const SkillData** skill_data);
