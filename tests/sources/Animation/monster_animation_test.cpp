// Monster animations: the description file on hand-written bytes, the attack substitutions against the
// tree's animations, the file and group name checks, server values out of range, and the shared cache.
#include "sources/Animation/MonsterAnimation.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sources/Actors/BaseActor.h"
#include "sources/GameGraphics.h"
#include "sources/Tables/StringTable.h"
#include "tests/sources/render_data_fixture.h"
#include "tests/tools/gamedata/test_bytes.h"
#include "tools/gamedata/monster_descr_writer.h"
#include "tools/gamedata/picture_set.h"
#include "tools/gamedata/string_table_writer.h"

namespace game_test {
namespace {

using gamedata::Bytes;
using gamedata::Canvas;
using gamedata::MonsterDescription;
using gamedata::PackBuilder;
using gamedata::test::Join;
using gamedata::test::U32;
using gamedata::test::Z;

// The position is the direction number: 0 left, 1 right, 2 back, 3 face. The tests compare a
// picture's name with prefix + kSuffixes[direction], so reordering these strings would break them.
const char* const kSuffixes[4] = {"left", "right", "back", "face"};

// The four direction names of a prefix.
std::vector<std::string> Directions(const std::string& prefix) {
    // The names come in direction order: Directions("walk-") gives walk-left, walk-right,
    // walk-back, walk-face.
    std::vector<std::string> names;
    for (const char* suffix : kSuffixes)
        names.push_back(prefix + suffix);
    return names;
}

// A monster tree whose node holds one two-tick frame per name.
std::vector<gamedata::NamedFile> MonsterTree(const std::string& tree, const std::string& node,
                                             const std::vector<std::string>& names) {
    // The pictures go under "monsters/" + tree, and node must match the animation number later
    // passed to Load: "animation" for 0, "animation7" for 7.
    gamedata::PictureSet set("monsters/" + tree);
    // The shade grows by 0x10 before each use, so the first frame gets 0xFF101020 and no two names
    // in a tree share a colour.
    uint32_t shade = 0xFF101010;
    for (const std::string& name : names)
        set.AddAnimation(node, name, {gamedata::AnimationFrame{2, {{Canvas(2, 2, shade += 0x10), {}}}}});
    return set.Build();
}

// Idle, walk, damage and die: what every monster has.
std::vector<std::string> BaseNames() {
    // "die" has no direction suffix and must stay first: ATreeWithoutDieAsserts drops it by
    // erasing names.begin(). With three prefixes of four directions the list holds 1 + 3 * 4 = 13
    // names.
    std::vector<std::string> names = {"die"};
    for (const char* prefix : {"stand-", "walk-", "damage-"}) {
        for (const std::string& name : Directions(prefix))
            names.push_back(name);
    }
    return names;
}

// Builds a description in which every strike tells its own kind and direction, so a mixed-up
// record shows in the numbers. Position 0, 1, 2 in strikes stands for "ml", "rg", "sk", while
// position in kinds stands for the attack state; the two are independent, which is what lets one
// state play another's attack.
MonsterDescription Describe(const std::string& group, std::array<std::string, 3> kinds) {
    MonsterDescription d;
    d.group = group;
    d.height = 20;
    d.attack_kinds = kinds;
    // Kind 1, direction 2 gets {22, 1, -2}. All three kinds are filled in, even those kinds does
    // not name; the writer leaves the unnamed ones out of the file.
    for (int kind = 0; kind < 3; ++kind) {
        for (int direction = 0; direction < 4; ++direction)
            d.strikes[kind][direction] = {static_cast<uint32_t>(10 * (kind + 1) + direction), kind, -direction};
    }
    return d;
}

// Holds one animation for direct loading and a GameGraphics for the cache tests, both working on
// the data_ of the base fixture. A test mounts its pack through MountWith before it loads
// anything, because the tree names come from the table in that pack.
class MonsterAnimationTest : public RenderDataTest {
protected:
    void SetUp() override {
        RenderDataTest::SetUp();
        // GetMonsterAnimation and Load take a tree id, and this table turns it into a name. The
        // table is filled only in MountWith, once there is a pack to read it from.
        data_.monster_dts = &monster_dts_;
        monster_dts_.Bind(&system_, nullptr);
        graphics_.g_data = &data_;
    }
    void TearDown() override {
        // Both the cached animations and animation_ are destroyed before the base teardown, so
        // their destructors run while the fixture's data is still set up.
        graphics_.ClearMonsterAnimations();
        animation_.reset();
        RenderDataTest::TearDown();
    }

    // Mounts pack with the tree names 1 "wolf", 2 "monster12", 3 "monster".
    void MountWith(PackBuilder pack) {
        // The pack is passed by value, so the caller's copy does not gain the table.
        pack.Add("monsters_dt.dat", gamedata::StringTableWriter()
                                        .Add(1, u"wolf")
                                        .Add(2, u"monster12")
                                        .Add(3, u"monster")
                                        .Write());
        Mount(pack);
        // This must follow Mount, since the table is read out of the mounted pack. A failed
        // ASSERT_TRUE leaves only this helper, and the test body goes on after it.
        ASSERT_TRUE(monster_dts_.LoadTable("monsters_dt.dat"));
    }

    // The "ERROR: " lines logged since mark, assertions left out.
    std::vector<std::string> ErrorsSince(size_t mark) const {
        // Callers take mark as Logged().size() just before the action under test. Starting there
        // keeps lines written while mounting out of the result.
        std::vector<std::string> lines = Logged();
        std::vector<std::string> own;
        for (size_t i = mark; i < lines.size(); ++i) {
            // rfind with position 0 can match only at the start of the line, so this is a prefix
            // test. The second condition drops assertion lines, which tests check through Asserted
            // instead.
            if (lines[i].rfind("ERROR: ", 0) == 0 && lines[i].rfind("ERROR: assert", 0) != 0)
                own.push_back(lines[i]);
        }
        return own;
    }

    StringTable monster_dts_;
    GameGraphics graphics_;
    std::unique_ptr<MonsterAnimation> animation_ = std::make_unique<MonsterAnimation>(&data_);
};

// Calls LoadDescription on its own, so no picture tree is needed. The bytes are spelled out here
// rather than made by the writer, so that the reader is checked against the layout itself.
TEST_F(MonsterAnimationTest, DescriptionBytesGiveHeightSubstitutesAndStrikes) {
    // Melee and skill named, ranged not: eight records, melee first.
    const Bytes file = Join({U32(0xAAAAAAAA), U32(0x12345678), Z("s/wolf"), U32(33), Z("ml"), Z("no"), Z("sk"),
                             U32(15), U32(0xFFFFFFFF), U32(65537),  // melee left
                             U32(0), U32(2), U32(3),                // melee right
                             U32(1), U32(4), U32(5),                // melee back
                             U32(9), U32(6), U32(7),                // melee face
                             U32(30), U32(8), U32(9),               // skill left
                             U32(31), U32(10), U32(11),             // skill right
                             U32(32), U32(12), U32(13),             // skill back
                             U32(33), U32(14), U32(15),             // skill face
                             Z("ignored trailing bytes")});
    PackBuilder pack;
    pack.Add("monsters/wolf_descr.dat", file);
    MountWith(pack);
    ASSERT_EQ(animation_->LoadDescription("monsters/wolf_descr.dat"), 1);
    EXPECT_EQ(animation_->height, 33u);
    // Each entry holds the attack state whose animation is played: "ml" gives 2, "no" gives -1,
    // "sk" gives 4. The index is the attack state minus State_Attack_Primary.
    EXPECT_EQ(animation_->attack_substitute[0], 2);
    EXPECT_EQ(animation_->attack_substitute[1], -1);
    EXPECT_EQ(animation_->attack_substitute[2], 4);

    const AttackDescription* melee_left = animation_->GetAttackDescription(State_Attack_Primary, 0);
    ASSERT_NE(melee_left, nullptr);
    // A tick counts 2184, so 15 ticks make 15 * 2184 = 32760.
    EXPECT_EQ(melee_left->strike_time, 32760);  // 15 ticks
    // 0xFFFFFFFF keeps its low 16 bits, 0xFFFF, and these are read as signed, which gives -1.
    EXPECT_EQ(melee_left->x, -1);
    EXPECT_EQ(melee_left->y, 1);  // 65537 keeps its low 16 bits
    // Direction 3 is the fourth melee record, with a time of 9 ticks.
    EXPECT_EQ(animation_->GetAttackDescription(State_Attack_Primary, 3)->strike_time, 9 * 2184);
    // With no ranged records in the file, the skill records follow the melee ones directly, and
    // skill face is the eighth. A reader that expected a gap for the missing kind would run into
    // the trailing text.
    const AttackDescription* skill_face = animation_->GetAttackDescription(State_Attack_Extra, 3);
    ASSERT_NE(skill_face, nullptr);
    EXPECT_EQ(skill_face->strike_time, 33 * 2184);
    EXPECT_EQ(skill_face->x, 14);
    EXPECT_EQ(skill_face->y, 15);
    // Index 1 is the ranged kind. It has no records in this file, so its entries stay at zero.
    for (int direction = 0; direction < 4; ++direction) {
        EXPECT_EQ(animation_->descriptions[1][direction].strike_time, 0);
        EXPECT_EQ(animation_->descriptions[1][direction].x, 0);
    }
    // The text after the eighth record is left unread and causes no quit request.
    EXPECT_FALSE(system_.IsQuitRequested());
}

// The writer's bytes are the layout above.
TEST(MonsterDescriptionWriter, WritesTheFieldsInOrder) {
    // "rg" is named twice but its four records are written once, and the unnamed melee and skill
    // strikes are left out. The number of records follows the different kinds named, not the three
    // kind fields.
    MonsterDescription d = Describe("s/x", {"rg", "rg", "no"});
    // This is the second word of the file, which the reader skips.
    d.unused = 7;
    Bytes expected = Join({U32(0xAAAAAAAA), U32(7), Z("s/x"), U32(20), Z("rg"), Z("rg"), Z("no")});
    // Ranged is kind 1, so direction 2 gives 20 + 2 = 22, then 1, then -2 stored as 0xFFFFFFFE.
    for (int direction = 0; direction < 4; ++direction)
        expected = Join({expected, U32(20 + direction), U32(1), U32(static_cast<uint32_t>(-direction))});
    EXPECT_EQ(gamedata::WriteMonsterDescription(d), expected);
    EXPECT_EQ(gamedata::MonsterDescriptionName("wolf"), "monsters/wolf_descr.dat");
    // The animation number goes between the tree name and "_descr.dat", joined by a hyphen;
    // without one the hyphen is left out too.
    EXPECT_EQ(gamedata::MonsterDescriptionName("wolf", 3), "monsters/wolf-3_descr.dat");
}

// One pairing of a description with the attack animations that its tree really has. When loads is
// false, plays is not read and may stay empty.
struct SubstitutionCase {
    const char* test_name;
    // Entry i is the kind written for attack state 2 + i, that is, the attack whose animation that
    // state borrows.
    std::array<std::string, 3> kinds;
    std::vector<std::string> attack_prefixes;  // the tree's attack animations, all four directions each
    bool loads;
    // Per attack state 2..4: the prefix of the animation it plays ("" for none).
    std::array<std::string, 3> plays;
};

class MonsterSubstitutions : public MonsterAnimationTest, public testing::WithParamInterface<SubstitutionCase> {};

// Loads a tree made of the base names plus the case's attacks, then asks every attack state in
// every direction for its pictures and strike time. The description decides what is played; the
// tree only has to agree with it on which kinds exist.
TEST_P(MonsterSubstitutions, BindOnlyWhatTheDescriptionNames) {
    const SubstitutionCase& c = GetParam();
    std::vector<std::string> names = BaseNames();
    for (const std::string& prefix : c.attack_prefixes) {
        for (const std::string& name : Directions(prefix))
            names.push_back(name);
    }
    PackBuilder pack;
    pack.Add(MonsterTree("wolf", "animation", names));
    pack.Add("monsters/wolf_descr.dat", gamedata::WriteMonsterDescription(Describe("s/wolf", c.kinds)));
    MountWith(pack);
    // Taken after mounting, so that only lines written by Load are compared.
    const size_t mark = Logged().size();
    // Id 1 is "wolf" in the mounted table, and animation number 0 means the node "animation"
    // without a number.
    ASSERT_EQ(animation_->Load(1, 0), c.loads ? 1 : 0);
    if (!c.loads) {
        // The whole list is compared, so both lines must come in this order and no other error may
        // be logged.
        EXPECT_EQ(ErrorsSince(mark),
                  (std::vector<std::string>{"ERROR: Real animation does not confirm by animation description!",
                                            "ERROR: Can't load animation from file: monsters/wolf"}));
        return;
    }
    EXPECT_EQ(ErrorsSince(mark), std::vector<std::string>{});
    for (int state = State_Attack_Primary; state <= State_Attack_Extra; ++state) {
        SCOPED_TRACE(state);
        const std::string& prefix = c.plays[state - State_Attack_Primary];
        EXPECT_EQ(animation_->HasAnimationForState(state), !prefix.empty());
        for (int direction = 0; direction < 4; ++direction) {
            lumora::Picture** run = animation_->GetAnimation(state, direction);
            // A state whose kind is "no" has no substitute. Asking for its pictures gives null and
            // also asserts, which is why HasAnimationForState is there to be asked first.
            if (prefix.empty()) {
                EXPECT_EQ(run, nullptr);
                EXPECT_TRUE(Asserted("substitute_state != BaseActorState::State_Bad"));
                continue;
            }
            ASSERT_NE(run, nullptr);
            // The name comes from the first picture of the run and shows which of the tree's
            // animations was bound.
            EXPECT_EQ(std::string(run[0]->tree_ref), prefix + kSuffixes[direction]);
            // The strike time of the kind played.
            const int kind = prefix == "a-ml-" ? 0 : prefix == "a-rg-" ? 1 : 2;
            // The strike time belongs to the kind played and not to the state asked for. In
            // kinds_swapped, state 2 plays the skill, so direction 1 gives (10 * 3 + 1) * 2184 =
            // 67704.
            EXPECT_EQ(animation_->GetAttackDescription(state, direction)->strike_time,
                      static_cast<lumora::Fixed>((10 * (kind + 1) + direction) * 2184));
        }
    }
    // These states are not substituted, so the results are the same for every case that loads.
    EXPECT_EQ(std::string(animation_->GetAnimation(State_Idle, 2)[0]->tree_ref), "stand-back");
    EXPECT_EQ(std::string(animation_->GetAnimation(State_Move, 0)[0]->tree_ref), "walk-left");
    EXPECT_EQ(std::string(animation_->GetAnimation(State_AB, 1)[0]->tree_ref), "damage-right");
    EXPECT_EQ(std::string(animation_->GetAnimation(State_Die, 0)[0]->tree_ref), "die");
    // The death animation has no directions, so asking for direction 3 gives the very pointer
    // stored in die.
    EXPECT_EQ(animation_->GetAnimation(State_Die, 3), animation_->die);
    // None of these trees contains more than the base and attack animations, and shot stays null.
    EXPECT_EQ(animation_->shot, nullptr);
}

// The first four cases load because the kinds named and the kinds animated are the same set,
// whatever the order or repetition. The last two break this from either side: a ranged attack
// animated but not named, and one named but not animated. Test names may hold only letters, digits
// and underscores and must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonsterSubstitutions,
    testing::Values(
        SubstitutionCase{"melee_everywhere", {"ml", "ml", "ml"}, {"a-ml-"}, true, {"a-ml-", "a-ml-", "a-ml-"}},
        SubstitutionCase{"melee_none_skill", {"ml", "no", "sk"}, {"a-ml-", "a-sk-"}, true, {"a-ml-", "", "a-sk-"}},
        SubstitutionCase{"kinds_swapped", {"sk", "ml", "rg"}, {"a-ml-", "a-rg-", "a-sk-"}, true,
                         {"a-sk-", "a-ml-", "a-rg-"}},
        SubstitutionCase{"no_attacks", {"no", "no", "no"}, {}, true, {"", "", ""}},
        SubstitutionCase{"ranged_animated_not_described", {"ml", "no", "no"}, {"a-ml-", "a-rg-"}, false, {}},
        SubstitutionCase{"described_not_animated", {"ml", "rg", "no"}, {"a-ml-"}, false, {}}),
    [](const auto& info) { return info.param.test_name; });

// The melee attack has three of its four directions; "a-ml-face" is missing. An attack kind counts
// as animated only when it is complete.
TEST_F(MonsterAnimationTest, APartialAttackKindFailsTheBinding) {
    std::vector<std::string> names = BaseNames();
    names.push_back("a-ml-left");
    names.push_back("a-ml-right");
    names.push_back("a-ml-back");
    PackBuilder pack;
    pack.Add(MonsterTree("wolf", "animation", names));
    pack.Add("monsters/wolf_descr.dat", gamedata::WriteMonsterDescription(Describe("s/wolf", {"ml", "no", "no"})));
    MountWith(pack);
    EXPECT_EQ(animation_->Load(1, 0), 0);
    // The description itself is well formed, so the failure has to come from matching it with the
    // tree and not from reading the file.
    EXPECT_FALSE(Asserted("LoadDescription(str)"));
    EXPECT_TRUE(LoggedError());
}

// The number 7 appears in three places that must agree: the node "animation7", the file
// "wolf-7_descr.dat" and the group "s/wolf-7" inside it. The tree directory stays "wolf".
TEST_F(MonsterAnimationTest, AnAnimationNumberNamesTheNodeAndTheFile) {
    std::vector<std::string> names = BaseNames();
    PackBuilder pack;
    pack.Add(MonsterTree("wolf", "animation7", names));
    // The group runs up to the first "_" after "monster", the animation number included.
    pack.Add("monsters/wolf-7_descr.dat",
             gamedata::WriteMonsterDescription(Describe("s/wolf-7", {"no", "no", "no"})));
    MountWith(pack);
    EXPECT_EQ(animation_->Load(1, 7), 1);
    // The same tree has no plain "animation" node, so number 0 finds nothing and does not fall
    // back to number 7.
    EXPECT_EQ(animation_->Load(1, 0), 0);
    EXPECT_TRUE(Asserted("resource->ExportAnimation(node_path.c_str(), animation)"));
}

TEST_F(MonsterAnimationTest, ATreeWithoutDieAsserts) {
    std::vector<std::string> names = BaseNames();
    // Removes "die", the first entry of BaseNames, and leaves the twelve directional names.
    names.erase(names.begin());
    PackBuilder pack;
    pack.Add(MonsterTree("wolf", "animation", names));
    pack.Add("monsters/wolf_descr.dat", gamedata::WriteMonsterDescription(Describe("s/wolf", {"no", "no", "no"})));
    MountWith(pack);
    EXPECT_EQ(animation_->Load(1, 0), 0);
    EXPECT_TRUE(Asserted("die_frame"));
}

// One description file and the last error line that loading it must log. The same path is used to
// store the file and to load it.
struct MonsterDescriptionCase {
    const char* test_name;
    // The group is the text between the last "monster" in the path and the next "_".
    // "monsters/wolf_descr.dat" therefore gives "s/wolf", "monsters/monster12_descr.dat" gives
    // "12", and "monsters/monster_descr.dat" gives nothing, which is refused.
    const char* path;
    // An engaged but empty Bytes is a different case: the entry exists and has no content, and it
    // gets its own error line.
    std::optional<Bytes> file;  // none: no such entry
    std::string line;           // "" when the file loads
};

class MonsterDescriptions : public MonsterAnimationTest, public testing::WithParamInterface<MonsterDescriptionCase> {};

// Calls LoadDescription directly, so a failure can come only from the file's name or content and
// no picture tree is involved.
TEST_P(MonsterDescriptions, FailWithTheirLine) {
    const MonsterDescriptionCase& c = GetParam();
    PackBuilder pack;
    if (c.file)
        pack.Add(c.path, *c.file);
    MountWith(pack);
    const size_t mark = Logged().size();
    EXPECT_EQ(animation_->LoadDescription(c.path), c.line.empty() ? 1 : 0);
    // The pack's own line about a missing entry may come first.
    const std::vector<std::string> lines = ErrorsSince(mark);
    // A loading file must log no error at all, while a failing one is judged by its last line. The
    // lines.empty() check keeps back() off an empty list; the "" it yields then differs from the
    // expected line and fails the test.
    if (c.line.empty())
        EXPECT_EQ(lines, std::vector<std::string>{});
    else
        EXPECT_EQ(lines.empty() ? "" : lines.back(), c.line);
}

// All written cases go through raw mode, including those with an unknown kind, a wrong magic or a
// cut end.
Bytes Written(MonsterDescription d) {
    return gamedata::WriteMonsterDescription(d, gamedata::WriteMode::kRaw);
}
// Melee is named twice but has one set of records, so the file ends with 4 * 12 = 48 bytes of
// strikes. Keep its size in mind when changing it, since the CutTo cases depend on the offsets.
MonsterDescription WolfMelee() {
    return Describe("s/wolf", {"ml", "no", "ml"});
}
// Changes only the first word, so the rest of the file stays valid and the magic alone causes the
// refusal.
MonsterDescription WithMagic(uint32_t magic) {
    MonsterDescription d = WolfMelee();
    d.magic = magic;
    return d;
}
// Keeps the first size bytes. The words before the group take bytes 0 to 7, the group 8 to 14, the
// height 15 to 18, the kinds 19 to 27 and the records 28 to 75. A cut at 24 leaves nothing of the
// third kind and counts as a wrong format, whereas a cut at 26 leaves its "m", which is read as an
// unknown kind. A cut at 75 loses just the last byte.
MonsterDescription CutTo(size_t size) {
    MonsterDescription d = WolfMelee();
    d.cut_to = size;
    return d;
}

// The whole file is 8 + 7 + 4 + 9 + 48 = 76 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonsterDescriptions,
    testing::Values(
        MonsterDescriptionCase{"loads", "monsters/wolf_descr.dat", Written(WolfMelee()), ""},
        MonsterDescriptionCase{"tree_named_by_number", "monsters/monster12_descr.dat",
                        Written(Describe("12", {"no", "no", "no"})), ""},
        MonsterDescriptionCase{"missing", "monsters/wolf_descr.dat", std::nullopt,
                        "ERROR: Can't find monster animation description file:monsters/wolf_descr.dat"},
        MonsterDescriptionCase{"empty", "monsters/wolf_descr.dat", Bytes{},
                        "ERROR: File is empty: monsters/wolf_descr.dat"},
        MonsterDescriptionCase{"no_group_in_name", "monsters/monster_descr.dat", Written(Describe("", {"no", "no", "no"})),
                        "ERROR: Unexpected file name: monsters/monster_descr.dat"},
        MonsterDescriptionCase{"no_underscore", "monsters/wolf.descr", Written(WolfMelee()),
                        "ERROR: Unexpected file name: monsters/wolf.descr"},
        MonsterDescriptionCase{"wrong_magic", "monsters/wolf_descr.dat", Written(WithMagic(0xAAAAAAAB)),
                        "ERROR: Wrong file format: monsters/wolf_descr.dat"},
        MonsterDescriptionCase{"wrong_group", "monsters/wolf_descr.dat", Written(Describe("s/fox", {"no", "no", "no"})),
                        "ERROR: Wrong group name: monsters/wolf_descr.dat"},
        MonsterDescriptionCase{"group_case_differs", "monsters/wolf_descr.dat",
                        Written(Describe("s/Wolf", {"no", "no", "no"})),
                        "ERROR: Wrong group name: monsters/wolf_descr.dat"},
        MonsterDescriptionCase{"unknown_kind", "monsters/wolf_descr.dat", Written(Describe("s/wolf", {"ml", "xx", "no"})),
                        "ERROR: Wrong animation existence value: monsters/wolf_descr.dat"},
        MonsterDescriptionCase{"cut_in_magic", "monsters/wolf_descr.dat", Written(CutTo(3)),
                        "ERROR: Wrong file format: monsters/wolf_descr.dat"},
        MonsterDescriptionCase{"cut_in_skipped", "monsters/wolf_descr.dat", Written(CutTo(6)),
                        "ERROR: Wrong file format: monsters/wolf_descr.dat"},
        MonsterDescriptionCase{"cut_in_height", "monsters/wolf_descr.dat", Written(CutTo(17)),
                        "ERROR: Wrong file format: monsters/wolf_descr.dat"},
        MonsterDescriptionCase{"cut_after_height", "monsters/wolf_descr.dat", Written(CutTo(19)),
                        "ERROR: Wrong file format: monsters/wolf_descr.dat"},
        MonsterDescriptionCase{"cut_before_last_kind", "monsters/wolf_descr.dat", Written(CutTo(24)),
                        "ERROR: Wrong file format: monsters/wolf_descr.dat"},
        MonsterDescriptionCase{"cut_in_last_kind", "monsters/wolf_descr.dat", Written(CutTo(26)),
                        "ERROR: Wrong animation existence value: monsters/wolf_descr.dat"},
        MonsterDescriptionCase{"cut_in_first_record", "monsters/wolf_descr.dat", Written(CutTo(30)),
                        "ERROR: Wrong file format: monsters/wolf_descr.dat"},
        MonsterDescriptionCase{"cut_in_last_record", "monsters/wolf_descr.dat", Written(CutTo(75)),
                        "ERROR: Wrong file format: monsters/wolf_descr.dat"}),
    [](const auto& info) { return info.param.test_name; });

// The load has to succeed with all three attacks bound; otherwise null results would prove nothing
// about the ranges.
TEST_F(MonsterAnimationTest, ServerValuesOutOfRangeFindNothing) {
    std::vector<std::string> names = BaseNames();
    for (const std::string& name : Directions("a-ml-"))
        names.push_back(name);
    PackBuilder pack;
    pack.Add(MonsterTree("wolf", "animation", names));
    pack.Add("monsters/wolf_descr.dat", gamedata::WriteMonsterDescription(Describe("s/wolf", {"ml", "ml", "ml"})));
    MountWith(pack);
    ASSERT_EQ(animation_->Load(1, 0), 1);
    // The values lie just below, just above and far above the valid directions 0 to 3. State_Die
    // is left out of the inner list because its animation does not depend on a direction.
    for (int direction : {-1, 4, 0xFFFF}) {
        for (int state : {State_Idle, State_Move, State_Attack_Primary, State_Attack_Extra, State_AB}) {
            EXPECT_EQ(animation_->GetAnimation(state, direction), nullptr) << state << " " << direction;
        }
        EXPECT_EQ(animation_->GetAttackDescription(State_Attack_Secondary, direction), nullptr);
    }
    for (int state : {-1, 6, 7, 9, 10, 11, 0xFFFF}) {
        EXPECT_EQ(animation_->GetAnimation(state, 0), nullptr) << state;
        EXPECT_FALSE(animation_->HasAnimationForState(state)) << state;
    }
    // This check must stay ahead of the next loop. Bad directions and unknown states are turned
    // away quietly up to here, but asking for the strike of a state that is no attack trips an
    // assertion.
    EXPECT_FALSE(system_.IsQuitRequested());
    for (int state : {0, 5, 0xFFFF}) {
        EXPECT_EQ(animation_->GetAttackDescription(state, 0), nullptr);
    }
    // The text must match the asserted expression exactly, including the space before the last
    // parenthesis.
    EXPECT_TRUE(Asserted("is_in_range(BaseActorState::First_Attack_State, state, "
                         "BaseActorState::Last_Attack_States )"));
}

TEST_F(MonsterAnimationTest, TheCacheLoadsOnceAndKeepsNoFailedLoad) {
    PackBuilder pack;
    pack.Add(MonsterTree("wolf", "animation", BaseNames()));
    pack.Add("monsters/wolf_descr.dat", gamedata::WriteMonsterDescription(Describe("s/wolf", {"no", "no", "no"})));
    MountWith(pack);
    MonsterAnimation* wolf = graphics_.GetMonsterAnimation(1, 0);
    ASSERT_NE(wolf, nullptr);
    // The second request returns the same object, and the cache still holds one entry.
    EXPECT_EQ(graphics_.GetMonsterAnimation(1, 0), wolf);
    EXPECT_EQ(graphics_.monster_animations.size(), 1u);

    // Id 2 is "monster12", which is in the name table but has no tree in the pack. The failed
    // object must not stay cached, so the size remains 1.
    EXPECT_EQ(graphics_.GetMonsterAnimation(2, 0), nullptr);
    EXPECT_TRUE(Asserted("monster_anim->Load(id_dt, id_anim)"));
    EXPECT_EQ(graphics_.monster_animations.size(), 1u);

    graphics_.ClearMonsterAnimations();
    EXPECT_TRUE(graphics_.monster_animations.empty());
    // The pointer wolf is stale after the clear. The new object is not compared with it, because
    // the allocator may hand out the same address again; the height of 20 set by Describe shows
    // that the file was read.
    MonsterAnimation* again = graphics_.GetMonsterAnimation(1, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->height, 20u);
}

}  // namespace
}  // namespace game_test
