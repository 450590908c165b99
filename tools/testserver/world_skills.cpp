// The stock world's skill uses: their targets by usage type, their actions and effects, and cooldowns.
#include "tools/testserver/world_skills.h"

#include <algorithm>

#include "tools/gamedata/game_tables.h"

namespace testserver {

namespace {

// The server actions of a skill use.
constexpr int kUseSkill = 0;
// Sent with no effects, to the user's session alone.
constexpr int kSkillCancelled = 1;
// Usage types of the skill records.
constexpr int kPassive = 0;
// Heals, and only when the target is the user itself.
constexpr int kOnSelf = 1;
// Heals a hero in view, the user included.
constexpr int kOnFriend = 2;
// Needs a corpse in the hero's location as its target.
constexpr int kOnCorpse = 5;
// The effects a skill use sends: healing, a hit text and one that names a corpse and does nothing more.
constexpr int kEffectHeal = 2;
constexpr int kEffectHitText = 3;
constexpr int kEffectNone = 13;

// Null when no record has the id; otherwise the pointer leads into the table's own list, not to a
// copy.
const gamedata::SkillRecord* FindSkillRecord(int id) {
    const auto& skills = gamedata::DemoGameTables().skills;
    auto it = std::find_if(skills.begin(), skills.end(),
                           [id](const gamedata::SkillRecord& record) { return record.id == id; });
    return it == skills.end() ? nullptr : &*it;
}

}  // namespace

// The three callbacks are kept and asked anew during a use, so targets and viewers are judged by
// the state at that moment.
WorldSkills::WorldSkills(Server& server, WorldFight& fight, WorldFight::Viewers viewers, HeroesInView heroes,
                         NpcIn npcs)
    : server_(server),
      fight_(fight),
      viewers_(std::move(viewers)),
      heroes_(std::move(heroes)),
      npcs_(std::move(npcs)) {}

// Checks the skill, then its cooldown, then the target by the record's usage type. Each path that
// fails cancels the use and returns before the cooldown is written, so a failed use heals nobody
// and can be tried again at once.
void WorldSkills::OnUse(Session& session, Hero& hero, const Packet& packet) {
    const int skill = static_cast<int>(packet.Number("skill"));
    const uint32_t target = static_cast<uint32_t>(packet.Number("target"));
    auto known = hero.skills.find(static_cast<uint8_t>(skill));
    const gamedata::SkillRecord* record = FindSkillRecord(skill);
    // Both are needed: the record gives the usage type, and SendCooldown reads the hero's entry
    // with at(), which would throw for an unknown skill.
    if (known == hero.skills.end() || !record) {
        Refuse(session, hero, packet, skill, "skill " + std::to_string(skill) + " is not one the hero knows");
        return;
    }
    if (record->usage_type == kPassive) {
        Refuse(session, hero, packet, skill, "skill " + std::to_string(skill) + " is passive");
        return;
    }
    const int64_t now = server_.Now();
    // Cooldowns count per hero and per skill, so using one skill does not hold up another.
    const auto key = std::make_pair(hero.id, static_cast<uint8_t>(skill));
    // No entry means no cooldown is running. With a ready time of 5000, a use at 4999 is refused
    // as 1 ms early and one at 5000 passes.
    if (auto ready = ready_at_.find(key); ready != ready_at_.end() && now < ready->second) {
        Refuse(session, hero, packet, skill,
               "skill " + std::to_string(skill) + " is used " + std::to_string(ready->second - now) +
                   " ms before its cooldown ends");
        return;
    }
    const std::string name = session.Label() + " -- hero " + std::to_string(hero.id) + " uses skill " +
                             std::to_string(skill) + " on " + std::to_string(target);
    const int usage = record->usage_type;
    if (usage == kOnSelf || usage == kOnFriend) {
        const Hero* healed = HeroInView(session, hero, target);
        // HeroInView returns the address of `hero` itself for the hero's own id, so comparing
        // pointers tells whether the target is the user.
        if (!healed || (usage == kOnSelf && healed != &hero)) {
            Refuse(session, hero, packet, skill,
                   "skill " + std::to_string(skill) + " of usage " + std::to_string(usage) + " on " +
                       std::to_string(target) + ", not " +
                       (usage == kOnSelf ? "the hero" : "a hero in view"));
            return;
        }
        // The hero in view is const; the one to change is fetched from the world by its id.
        Hero* mutable_healed = server_.GetWorld().FindHero(healed->id);
        // Heals no more than is missing: at 95 of 100 health at most 5. Health above the maximum
        // gives 0, not a negative amount that would take health away.
        const int amount =
            std::min(kSkillHeal, std::max(0, mutable_healed->max_health - mutable_healed->health));
        mutable_healed->health = static_cast<uint16_t>(mutable_healed->health + amount);
        SendAction(hero, skill, healed->id, kEffectHeal, EffectAmountData(amount));
    } else if (usage == kOnCorpse) {
        if (!fight_.CorpseIn(target, hero.place)) {
            Refuse(
                session, hero, packet, skill,
                "skill " + std::to_string(skill) + " on " + std::to_string(target) + ", no corpse in view");
            return;
        }
        SendAction(hero, skill, target, kEffectNone, EffectAmountData(0));
    } else if (fight_.MonsterIn(target, hero.place)) {
        // The fight handles the whole hit; only the note and the cooldown below are added here.
        fight_.SkillHit(hero, target, skill);
    } else if (target == 0 || npcs_(target, hero.place) || HeroInView(session, hero, target)) {
        // Without a target the text is shown on the user; a character or hero in view gets the
        // text with amount 0 and loses no health.
        SendAction(hero, skill, target == 0 ? hero.id : target, kEffectHitText, EffectAmountData(0));
    } else {
        // Only noted, where Refuse would add a finding; the client gets the same cancel.
        server_.Note(name + ", which is not in view: cancelled");
        Cancel(session, hero, skill);
        return;
    }
    server_.Note(name);
    // Tenths of a second to milliseconds: 25 tenths would be 2500 ms, counted from the time read
    // at the start of the use.
    ready_at_[key] = now + kSkillCooldownTenths * 100;
    SendCooldown(session, hero, static_cast<uint8_t>(skill));
}

// Records the packet's bytes with the reason, then cancels, so the client still gets an answer.
void WorldSkills::Refuse(Session& session, const Hero& hero, const Packet& packet, int skill,
                         const std::string& why) {
    server_.AddFinding(&session, "semantics", packet.name() + ": " + why, packet.bytes());
    Cancel(session, hero, skill);
}

// The effect count is 0 because no SVP_EFFECT follows.
void WorldSkills::Cancel(Session& session, const Hero& hero, int skill) {
    session.Send("SVP_USE_ACTION_MULTIEFFECTS", {{"caller_actor_id", hero.id},
                                                 {"effects_count", 0},
                                                 {"action_id", kSkillCancelled},
                                                 {"skill_id", skill}});
}

// Goes to every viewer of the hero's location. The effect count of 1 announces the one SVP_EFFECT
// sent right after it, so the two must stay together and in this order.
void WorldSkills::SendAction(const Hero& hero, int skill, uint32_t target, int effect, const Value& data) {
    for (const auto& [viewer, seen] : viewers_(hero.place)) {
        viewer->Send("SVP_USE_ACTION_MULTIEFFECTS", {{"caller_actor_id", hero.id},
                                                     {"effects_count", 1},
                                                     {"action_id", kUseSkill},
                                                     {"skill_id", skill}});
        viewer->Send("SVP_EFFECT", {{"actor_id", target}, {"effect_id", effect}, {"data", data}});
    }
}

// Repeats the skill's level and progress unchanged beside the cooldown, which goes out in tenths
// while ready_at_ holds milliseconds. The count must match the rows in the list.
void WorldSkills::SendCooldown(Session& session, const Hero& hero, uint8_t skill) {
    const HeroSkill& known = hero.skills.at(skill);
    session.Send(
        "SVP_UPDATE_SKILLS_PROGRESS",
        {{"count", 1},
         {"skills", Value::List({Value::List({skill, known.level, known.progress, kSkillCooldownTenths})})}});
}

// The hero's own id is answered first, so the result does not depend on whether heroes_ lists the
// hero; null when nobody in view has the id.
const Hero* WorldSkills::HeroInView(const Session& session, const Hero& hero, uint32_t id) {
    if (id == hero.id)
        return &hero;
    for (const Hero* other : heroes_(session, hero))
        if (other->id == id)
            return other;
    return nullptr;
}

}  // namespace testserver
