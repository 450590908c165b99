// SkillsManager: the local hero's known skills and their cooldowns, the selected skill and its one use
// request, and the table of handlers that play the skill uses the server reports.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/map.h"
#include "engine/core/types.h"
#include "engine/math/fixed.h"
#include "sources/Actions_Effects/ServerAction.h"

class BaseActor;
class BaseObject;
struct GlobalData;

struct SkillTypes {
    enum Value : lumora::u32 {
        BadSkill = 0,  // no skill
        LastSkill = 54,
        Count = 55,
    };
};

// What the hero knows of one skill.
struct SkillProgress {
    lumora::u8 level = 0;
    lumora::u8 progress = 0;     // percent toward the next level
    lumora::Fixed cooldown = 0;  // seconds still to wait; 0 when ready
};

// One entry of SVP_UPDATE_SKILLS_PROGRESS as it travels: six bytes.
struct SkillProgressEntry {
    static constexpr lumora::u32 kSize = 6;
    static constexpr lumora::u8 kRemoved = 255;  // the level of a skill the hero no longer knows

    lumora::u8 skill_id = 0;
    lumora::u8 level = 0;
    lumora::u8 unused = 0;
    lumora::u8 progress = 0;
    lumora::u16 cooldown_tenths = 0;  // tenths of a second
};

// The game session's skills_manager. The owner stores g_data after construction; the session's cursor,
// connection, location and local hero are reached through g_data->game_play.
class SkillsManager {
public:
    using Handler = void (*)(SkillsManager& manager, const ServerAction& action);

    // No skills, none selected or pending; the staged skills get their handlers, every other slot
    // OnUnknownSkill.
    SkillsManager();
    SkillsManager(const SkillsManager&) = delete;
    SkillsManager& operator=(const SkillsManager&) = delete;

    // The hero's progress in the skill, or null when it does not know it.
    SkillProgress* FindSkill(lumora::u8 skill_id);
    // The level, or 255 when the hero does not know the skill.
    lumora::u8 GetSkillLevel(lumora::u8 skill_id) const;
    // Adds the level of every known skill, by skill id, as the item rules take them.
    void CollectLevels(lumora::Map<lumora::u8, lumora::u8>& levels) const;
    bool SkillSelected() const { return selected_skill != SkillTypes::BadSkill; }
    bool SkillPending() const { return pending != 0; }
    lumora::u32 SelectedSkill() const { return selected_skill; }

    // The player picks a known skill. A skill of the hero itself is used on it at once; a cell or corpse
    // skill waits for the cursor; any other is used on the hero's current target when it has one, else it
    // waits for the cursor.
    void SelectSkill(lumora::u32 id_skill);
    // Sends the use request of the selected skill on the actor, or on the cursor's cell without one, and
    // waits for the answer: the skill's icon is greyed and the hero closes in to the skill's range.
    void UseSkill(BaseActor* target);
    // The same for a corpse skill on a corpse.
    void UseSkillOnCorpse(BaseObject* corpse);
    // Back to idle: nothing selected, nothing pending, the skill's icon slides out.
    void ResetSelection();

    // Applies one progress entry; 1 when the skill was added or removed, 0 when a known skill changed.
    lumora::i32 UpdateSkillProgress(const SkillProgressEntry& entry);
    // One update step of every cooldown; whole-second changes go to the hotkeys radial menu.
    void UpdateCooldowns();
    // Plays a skill use the server reported through the handler of its skill id.
    void Dispatch(const ServerAction& action);

    // Logs "ERROR: No handler registered for Skill: <id>" and closes the game server's socket.
    static void OnUnknownSkill(SkillsManager& manager, const ServerAction& action);

    // A cooldown in whole seconds, a started second counting as one.
    static lumora::i32 WholeSeconds(lumora::Fixed cooldown);

    GlobalData* g_data = nullptr;
    lumora::Map<lumora::u8, SkillProgress> skills;  // by skill id
    lumora::u32 selected_skill = SkillTypes::BadSkill;
    Handler handlers[SkillTypes::Count];
    lumora::u32 pending = 0;  // a use request waits for the server's answer

private:
    // Writes the skill use request for the selected skill; target_id 0 acts on the cell.
    void SendUseRequest(lumora::u16 target_id, const lumora::Point& cell);
    void SetHotkeyCooldown(lumora::u8 skill_id, lumora::i32 seconds);
};
