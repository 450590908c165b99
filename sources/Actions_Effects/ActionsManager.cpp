// ActionsManager: the table of server-action handlers.
#include "sources/Actions_Effects/ActionsManager.h"

#include "engine/system/assert.h"

ActionsManager::ActionsManager() {
    handlers[ServerActions::UseSkill] = &ActionsManager::OnUseSkill;
    handlers[ServerActions::SkillCancelled] = &ActionsManager::OnSkillCancelled;
    handlers[ServerActions::HeroAttackPrimary] = &ActionsManager::OnHeroAttackPrimary;
    handlers[ServerActions::HeroAttackSecondary] = &ActionsManager::OnHeroAttackSecondary;
    handlers[ServerActions::MonsterAttackMelee] = &ActionsManager::OnMonsterAttackMelee;
    handlers[ServerActions::MonsterAttackRanged] = &ActionsManager::OnMonsterAttackRanged;
    handlers[ServerActions::Die] = &ActionsManager::OnDie;
}

void ActionsManager::Dispatch(const ServerAction& action) {
    LM_ASSERT(action.action_id < ServerActions::Count);
    handlers[action.action_id](*this, action);
}

// The handlers wait for the skill handlers, strike operations and actor animations they are built on.
void ActionsManager::OnUseSkill(ActionsManager&, const ServerAction&) {}
void ActionsManager::OnSkillCancelled(ActionsManager&, const ServerAction&) {}
void ActionsManager::OnHeroAttackPrimary(ActionsManager&, const ServerAction&) {}
void ActionsManager::OnHeroAttackSecondary(ActionsManager&, const ServerAction&) {}
void ActionsManager::OnMonsterAttackMelee(ActionsManager&, const ServerAction&) {}
void ActionsManager::OnMonsterAttackRanged(ActionsManager&, const ServerAction&) {}
void ActionsManager::OnDie(ActionsManager&, const ServerAction&) {}
