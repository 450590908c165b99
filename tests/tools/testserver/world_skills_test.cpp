// Skill uses in the stock world over loopback: each usage type's target and effect, the cooldown, and the
// uses the server refuses (findings, answered with the cancellation so that the client stops waiting).
#include "tools/testserver/world_skills.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/tools/testserver/world_session.h"

namespace testserver {
namespace {
// Its own namespace: the test files of a batch are compiled as one.
namespace world_skills {

// Aldric (80 of 100 health) knows a passive skill (9), the strike (11, on a foe), swiftness (19, on
// himself), mending (16, on a friend), the last rites (18, on a corpse) and the taunt (48, on anyone). A
// wolf stands beside him, a wolf's corpse lies by, Bran stands still in view and a character stands by.
const char kScenario[] =
    "option seed 5\n"
    "account tester password=secret1\n"
    "account other password=pw\n"
    "server 1 name=\"Northwind\" flag=nw online=1\n"
    "hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 health=80,100 "
    "skills=9:1:0,11:2:80,19:1:0,16:1:0,18:1:0,48:1:0\n"
    "hero 15 account=other server=1 name=\"Bran\" class=1 faction=2 cell=18,12\n"
    "spawn hero 15 route=18,12 step=600000\n"
    "spawn monster 500 type=1 location=10,10,0 cell=16,9 health=30 hit=10\n"
    "spawn corpse 700 type=1 location=10,10,0 cell=17,10 owner=7\n"
    "spawn npc 701 role=3 location=10,10,0 cell=13,10\n"
    "use stock master\n"
    "use stock game\n"
    "use stock world\n";

// CLP_ACTION kind 0: the skill used on the target, in location 10, 10, 0.
Bytes SkillOn(uint16_t target, uint8_t skill) {
    return ClientPacket(12, 9).U16(2, target).U8(4, 16).U8(5, 9).U8(6, 0).U8(7, skill).U8(8, 10).U8(9, 10);
}

// What the skill uses answer with: actions, effects, chases and kills, and the skills progress.
constexpr uint8_t kFirstAnswer = 16;
constexpr uint8_t kLastAnswer = 27;

class SkillWorld : public testing::Test {
protected:
    SkillWorld() : session_(kScenario, 7) {
        session_.server().SetClock([this] { return now_; });
    }
    std::vector<std::string> Use(uint16_t target, uint8_t skill) {
        return session_.Answer(SkillOn(target, skill), kFirstAnswer, kLastAnswer);
    }
    std::vector<std::string> Details() { return FindingDetails(session_.server()); }

    int64_t now_ = 0;
    WorldSession session_;
};

// The hero's client takes the skill's victim for its target and sends no attack of its own: the hero fights
// on, and its next blow kills the wolf.
TEST_F(SkillWorld, AFoeSkillStrikesTheMonsterTwiceAsHardAsABlowAndTheHeroFightsOn) {
    EXPECT_EQ(Use(500, 11), (std::vector<std::string>{
                                "08 14 07 00 01 00 00 0b", "0a 15 f4 01 01 00 14 00 00 00",
                                "0c 10 f4 01 07 00 0f 09 00 00 01 00", "0a 17 01 00 0b 02 00 50 32 00"}));
    now_ += kMonsterBlowMs;
    const std::vector<std::string> blow = session_.Answer({}, kFirstAnswer, kLastAnswer);
    EXPECT_NE(std::find(blow.begin(), blow.end(), "08 14 07 00 01 00 02 00"), blow.end());
    EXPECT_NE(std::find(blow.begin(), blow.end(), "0a 1b f4 01 f4 01 07 00 10 09"), blow.end());
    EXPECT_TRUE(Details().empty()) << session_.server().Transcript();
}

// Swiftness heals Aldric by 20 (80 to 100); mending on Bran, at full health, heals nothing; the last rites
// name the corpse; the taunt leaves a hit text on the character.
TEST_F(SkillWorld, EachUsageTypeTakesItsTargetAndEffect) {
    EXPECT_EQ(Use(7, 19),
              (std::vector<std::string>{"08 14 07 00 01 00 00 13", "0a 15 07 00 02 00 14 00 00 00",
                                        "0a 17 01 00 13 01 00 00 32 00"}));
    EXPECT_EQ(session_.server().GetWorld().FindHero(7)->health, 100);
    EXPECT_EQ(Use(15, 16),
              (std::vector<std::string>{"08 14 07 00 01 00 00 10", "0a 15 0f 00 02 00 00 00 00 00",
                                        "0a 17 01 00 10 01 00 00 32 00"}));
    EXPECT_EQ(Use(700, 18),
              (std::vector<std::string>{"08 14 07 00 01 00 00 12", "0a 15 bc 02 0d 00 00 00 00 00",
                                        "0a 17 01 00 12 01 00 00 32 00"}));
    EXPECT_EQ(Use(701, 48),
              (std::vector<std::string>{"08 14 07 00 01 00 00 30", "0a 15 bd 02 03 00 00 00 00 00",
                                        "0a 17 01 00 30 01 00 00 32 00"}));
    EXPECT_TRUE(Details().empty()) << session_.server().Transcript();
}

TEST_F(SkillWorld, ATargetThatLeftTheViewCancelsTheUseWithoutAFinding) {
    EXPECT_EQ(Use(999, 11), std::vector<std::string>{"08 14 07 00 00 00 01 0b"});
    EXPECT_TRUE(Details().empty()) << session_.server().Transcript();
    // Nothing was used: the skill is ready at once.
    EXPECT_EQ(Use(500, 11).size(), 4u);
}

struct RefusedUse {
    const char* name;
    uint16_t target;
    uint8_t skill;
    const char* detail;
};

void PrintTo(const RefusedUse& c, std::ostream* out) {
    *out << c.name;
}

class RefusedSkillUse : public SkillWorld, public testing::WithParamInterface<RefusedUse> {};

TEST_P(RefusedSkillUse, IsAFindingAnsweredWithTheCancellation) {
    session_.server().SetStrict(false);
    Use(500, 11);  // the strike cools down
    const std::vector<std::string> answer = Use(GetParam().target, GetParam().skill);
    ASSERT_EQ(Details(), std::vector<std::string>{std::string("CLP_ACTION: ") + GetParam().detail});
    const std::string cancel = std::string("08 14 07 00 00 00 01 ") +
                               "0123456789abcdef"[GetParam().skill >> 4] +
                               "0123456789abcdef"[GetParam().skill & 15];
    EXPECT_EQ(answer, std::vector<std::string>{cancel});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSkillUse,
    testing::Values(RefusedUse{"unknown", 500, 12, "skill 12 is not one the hero knows"},
                    RefusedUse{"passive", 500, 9, "skill 9 is passive"},
                    RefusedUse{"cooling_down", 500, 11, "skill 11 is used 5000 ms before its cooldown ends"},
                    RefusedUse{"self_on_a_foe", 500, 19, "skill 19 of usage 1 on 500, not the hero"},
                    RefusedUse{"friend_on_a_foe", 500, 16, "skill 16 of usage 2 on 500, not a hero in view"},
                    RefusedUse{"corpse_on_a_foe", 500, 18, "skill 18 on 500, no corpse in view"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace world_skills
}  // namespace
}  // namespace testserver
