// SkillHandlers: how each skill use the server reports is staged: the caster's animation, missiles,
// visual effects and when the use's effects are applied.
#pragma once

#include "sources/Actions_Effects/SkillsManager.h"

// Puts the handler of every staged skill into its slot of the table (SkillTypes::Count entries); the
// other slots keep what they hold.
void RegisterSkillHandlers(SkillsManager::Handler* handlers);

// The families of skills staged alike; the visual effect or arrow of each skill comes from its row.
namespace SkillHandlers {
// Effects at once; nothing is shown.
void OnEffectsAtOnce(SkillsManager& manager, const ServerAction& action);
// Effects at once, then the skill's visual effect on a known caster at once.
void OnCasterFx(SkillsManager& manager, const ServerAction& action);
// The caster's self cast; the effects land at its strike.
void OnSelfCast(SkillsManager& manager, const ServerAction& action);
// As OnSelfCast, with the skill's visual effect on the caster at the strike.
void OnSelfCastFxAtStrike(SkillsManager& manager, const ServerAction& action);
// As OnSelfCast, with the skill's visual effect on the caster at once.
void OnSelfCastFxAtOnce(SkillsManager& manager, const ServerAction& action);
// A melee strike on the victim with the skill's visual effect on it at the strike.
void OnStrikeVictimFx(SkillsManager& manager, const ServerAction& action);
// A shot whose elemental arrow carries the effects.
void OnElementalArrow(SkillsManager& manager, const ServerAction& action);

// Skills staged their own way, by skill id.
void OnSkill12(SkillsManager& manager, const ServerAction& action);
void OnSkill13(SkillsManager& manager, const ServerAction& action);
void OnSkill16(SkillsManager& manager, const ServerAction& action);
void OnSkill17(SkillsManager& manager, const ServerAction& action);
void OnSkill18(SkillsManager& manager, const ServerAction& action);
void OnSkill20(SkillsManager& manager, const ServerAction& action);
void OnSkill25(SkillsManager& manager, const ServerAction& action);
void OnSkill34(SkillsManager& manager, const ServerAction& action);
void OnSkill37(SkillsManager& manager, const ServerAction& action);
void OnSkill48(SkillsManager& manager, const ServerAction& action);
}  // namespace SkillHandlers
