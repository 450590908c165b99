// The stock world's skill uses: the hero's active skills used on monsters, heroes, characters, corpses or
// itself, answered with the server's action and its effects, and their cooldowns.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/testserver/server.h"
#include "tools/testserver/world_fight.h"

namespace testserver {

// How long a used skill cools down, in the tenths of a second SVP_UPDATE_SKILLS_PROGRESS carries.
constexpr int kSkillCooldownTenths = 50;
// What a healing skill gives back, at most up to the full health.
constexpr int kSkillHeal = 20;

// CLP_ACTION kind 0 (a skill use) of a hero in the world, by the usage type of the skill's record in the
// demo tables:
// - on a living monster in view (any usage but self, friend and corpse): the skill's action with one
//   damage effect of twice the monster's hit (WorldFight::SkillHit), which may kill it;
// - 1 (on itself): the target is the hero; 2 (on a friend): the hero or another hero in view; both heal
//   it by kSkillHeal (effect 2, never above its full health);
// - 5 (on a corpse): a corpse in view, named by the effect (effect 13, which does nothing more);
// - any other target in view (a hero or a character), or none: the action with a hit text on it (effect 3;
//   on the hero itself when there is no target).
// Every use is told to the heroes in the location, and the skill's cooldown of kSkillCooldownTenths to its
// hero (SVP_UPDATE_SKILLS_PROGRESS with its level and progress). A target that has left the view is
// answered with ServerActions::SkillCancelled. A skill the hero does not know, a passive one, one used
// before its cooldown ends, and a self, friend or corpse skill on a target of another kind are semantic
// findings, also answered with the cancellation so that the client stops waiting.
class WorldSkills {
public:
    // The other heroes a session's hero sees.
    using HeroesInView = std::function<std::vector<const Hero*>(const Session& session, const Hero& hero)>;
    // True when a non-player character of that id stands in the location.
    using NpcIn = std::function<bool(uint32_t id, const Place& place)>;

    WorldSkills(Server& server, WorldFight& fight, WorldFight::Viewers viewers, HeroesInView heroes,
                NpcIn npcs);

    // CLP_ACTION kind 0 of the session's hero.
    void OnUse(Session& session, Hero& hero, const Packet& packet);

private:
    // A finding, and the cancellation.
    void Refuse(Session& session, const Hero& hero, const Packet& packet, int skill, const std::string& why);
    // ServerActions::SkillCancelled of the skill, to the hero's own client.
    void Cancel(Session& session, const Hero& hero, int skill);
    // The skill's action with one effect on the target, to every hero in the hero's location.
    void SendAction(const Hero& hero, int skill, uint32_t target, int effect, const Value& data);
    void SendCooldown(Session& session, const Hero& hero, uint8_t skill);
    // The hero of that id when it stands in view of the session's hero (itself included), or null.
    const Hero* HeroInView(const Session& session, const Hero& hero, uint32_t id);

    Server& server_;
    WorldFight& fight_;
    WorldFight::Viewers viewers_;
    HeroesInView heroes_;
    NpcIn npcs_;
    std::map<std::pair<uint32_t, uint8_t>, int64_t> ready_at_;  // by hero and skill
};

}  // namespace testserver
