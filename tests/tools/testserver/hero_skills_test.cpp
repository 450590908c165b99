// The hero's skills over loopback: sent after the inventory, growing with every blow the hero strikes,
// and the scenario's limits on them.
#include "tools/testserver/hero_skills.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/testserver/world_session.h"
#include "tools/gamedata/game_tables.h"

namespace testserver {
namespace {

// Checks how a hero's skills travel from the scenario text to the client and how blows change
// them. The tests build a scenario, enter the world through a WorldSession and compare hex dumps,
// where the first byte is the packet's length and the second its type. The last two tests need no
// connection: they load bad scenario text or call SkillsProblem directly.
constexpr uint8_t kSkillsPacket = 23;

// Aldric knows skills 9 (level 1, 50 percent) and 11 (level 2, 80 percent); a slime stands beside him.
std::string SkillsScenario(const std::string& skills) {
    return "option seed 5\n"
           "account tester password=secret1\n"
           "server 1 name=\"Northwind\" flag=nw online=1\n"
           "hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 inventory=2:1:1:80 " +
           skills +
           "\n"
           "spawn monster 500 type=2 location=10,10,0 cell=16,9 health=100\n"
           "use stock master\n"
           "use stock game\n"
           "use stock world\n";
}

TEST(HeroSkills, AreSentAfterTheInventoryAndGrowWithEveryBlow) {
    WorldSession session(SkillsScenario("skills=9:1:50,11:2:80"), 7);
    const std::vector<std::string>& entry = session.Entry();
    ASSERT_EQ(entry.size(), 4u) << session.server().Transcript();
    EXPECT_EQ(entry[0].substr(0, 5), "30 08");
    EXPECT_EQ(entry[1], "08 19 01 00 01 00 02 50");
    EXPECT_EQ(entry[2], "10 17 02 00 09 01 00 32 00 00 0b 02 00 50 00 00");
    EXPECT_EQ(entry[3].substr(0, 5), "08 07");
    // Each blow adds 25 percent; a full bar is a level.
    EXPECT_EQ(session.Answer(ActionOn(500, 1), kSkillsPacket, kSkillsPacket),
              std::vector<std::string>{"10 17 02 00 09 01 00 4b 00 00 0b 03 00 05 00 00"});
    // Exactly 100 already counts as full: 75 + 25 gives level 2 at 0 percent.
    EXPECT_EQ(session.Answer(ActionOn(500, 1), kSkillsPacket, kSkillsPacket),
              std::vector<std::string>{"10 17 02 00 09 02 00 00 00 00 0b 03 00 1e 00 00"});
    EXPECT_TRUE(session.server().Findings().empty()) << session.server().Transcript();
}

TEST(HeroSkills, AHeroWithoutSkillsGetsNoSkillsPacket) {
    WorldSession session(SkillsScenario(""), 7);
    ASSERT_EQ(session.Entry().size(), 3u);
    EXPECT_EQ(session.Answer(ActionOn(500, 1), kSkillsPacket, kSkillsPacket), std::vector<std::string>{});
}

TEST(HeroSkills, TheScenarioRefusesBadSkills) {
    for (const char* skills :
         {"skills=0:1:0", "skills=9:255:0", "skills=9:1:100", "skills=9:1", "skills=9:1:0,9:2:0"}) {
        Server server;
        EXPECT_THROW(server.LoadText(SkillsScenario(skills)), Error) << skills;
    }
}

TEST(HeroSkills, MoreThanThirtyOrAnUnknownSkillIsAProblem) {
    Hero hero;
    for (const uint16_t id : gamedata::kDemoSkillIds)
        hero.skills[static_cast<uint8_t>(id)] = {1, 0};
    EXPECT_EQ(SkillsProblem(hero), "");
    // The count is checked before the ids, so skill 1 is reported as unknown only once erasing
    // skill 9 brings the total back to 30.
    hero.skills[1] = {1, 0};
    EXPECT_EQ(SkillsProblem(hero), "31 skills, more than 30");
    hero.skills.erase(9);
    EXPECT_EQ(SkillsProblem(hero), "skill 1 is not in the demo tables");
}

}  // namespace
}  // namespace testserver
