// The hero's skills: what the client learns of them and how they grow.
#include "tools/testserver/hero_skills.h"

#include <algorithm>
#include <vector>

#include "tools/gamedata/game_tables.h"
#include "tools/testserver/value.h"

namespace testserver {

namespace {

// Keeps the client's picture of the hero's skills in step with the world: GrowSkills changes
// levels and progress in place, then passes the hero to SendSkills, which puts the whole set into
// one packet. SkillsProblem stands apart and checks a hero without changing it, returning the
// first problem found as text.
constexpr int kMaxSkillLevel = 254;  // 255 is the removal the client reads

}  // namespace

void SendSkills(Session& session, const Hero& hero) {
    if (hero.skills.empty())
        return;
    std::vector<Value> entries;
    for (const auto& [id, skill] : hero.skills)
        entries.push_back(Value::List({id, skill.level, skill.progress, 0}));
    session.Send("SVP_UPDATE_SKILLS_PROGRESS",
                 {{"count", static_cast<int64_t>(entries.size())}, {"skills", Value::List(entries)}});
}

void GrowSkills(Session& session, Hero& hero) {
    if (hero.skills.empty())
        return;
    for (auto& [id, skill] : hero.skills) {
        // Worked out as an int and narrowed after the carry: 80 + 25 = 105 gives a level and
        // leaves 5. One subtraction is enough because a blow adds less than a level's worth.
        int progress = skill.progress + kSkillProgressPerBlow;
        if (progress >= kSkillProgressPerLevel) {
            progress -= kSkillProgressPerLevel;
            // At level 254 the level stays put, but the bar still starts again.
            skill.level = static_cast<uint8_t>(std::min(kMaxSkillLevel, skill.level + 1));
        }
        skill.progress = static_cast<uint8_t>(progress);
    }
    SendSkills(session, hero);
}

std::string SkillsProblem(const Hero& hero) {
    if (hero.skills.size() > kMaxHeroSkills)
        return std::to_string(hero.skills.size()) + " skills, more than " + std::to_string(kMaxHeroSkills);
    const auto& records = gamedata::DemoGameTables().skills;
    for (const auto& [id, skill] : hero.skills) {
        const bool known =
            std::any_of(records.begin(), records.end(),
                        [id = id](const gamedata::SkillRecord& record) { return record.id == id; });
        if (!known)
            return "skill " + std::to_string(id) + " is not in the demo tables";
    }
    return {};
}

}  // namespace testserver
