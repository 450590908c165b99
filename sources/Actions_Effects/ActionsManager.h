// ActionsManager: plays out a complete server action through the handler of its action id.
#pragma once

#include "sources/Actions_Effects/ServerAction.h"

struct GlobalData;

// The game session's actions_manager. The handlers play the skill uses, attacks and deaths once the
// actors' animations, the strike operations and the skill handlers exist; until then they show nothing.
class ActionsManager {
public:
    using Handler = void (*)(ActionsManager& manager, const ServerAction& action);

    // g_data null; every slot gets its registered handler.
    ActionsManager();

    // Asserts the action id is below ServerActions::Count, then calls its handler.
    void Dispatch(const ServerAction& action);

    static void OnUseSkill(ActionsManager& manager, const ServerAction& action);
    static void OnSkillCancelled(ActionsManager& manager, const ServerAction& action);
    static void OnHeroAttackPrimary(ActionsManager& manager, const ServerAction& action);
    static void OnHeroAttackSecondary(ActionsManager& manager, const ServerAction& action);
    static void OnMonsterAttackMelee(ActionsManager& manager, const ServerAction& action);
    static void OnMonsterAttackRanged(ActionsManager& manager, const ServerAction& action);
    static void OnDie(ActionsManager& manager, const ServerAction& action);

    GlobalData* g_data = nullptr;
    Handler handlers[ServerActions::Count];
};
