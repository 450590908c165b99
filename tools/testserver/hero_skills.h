// The hero's skills as the stock world keeps them: the skills progress the client learns after
// SVP_INIT_HERO, and the progress the hero makes with every blow it strikes.
#pragma once

#include <string>

#include "tools/testserver/server.h"
#include "tools/testserver/world.h"

namespace testserver {

// The most skills a hero may know, and the progress that makes a level.
constexpr size_t kMaxHeroSkills = 30;
constexpr int kSkillProgressPerLevel = 100;
// Progress a blow adds to every skill the hero knows.
constexpr int kSkillProgressPerBlow = 25;

// One SVP_UPDATE_SKILLS_PROGRESS with every skill the hero knows, in ascending id; nothing without skills.
void SendSkills(Session& session, const Hero& hero);
// Every known skill gains kSkillProgressPerBlow; a full bar becomes a level (up to 254) and starts anew.
// The client is told of all of them.
void GrowSkills(Session& session, Hero& hero);
// Why the skills cannot be the hero's: more than kMaxHeroSkills, or a skill the demo tables lack; empty
// when they can.
std::string SkillsProblem(const Hero& hero);

}  // namespace testserver
