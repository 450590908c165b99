// Player: dressing the doll from the equipment, the hand contexts and strikes, the doll's key for each
// state, the choice of the striking hand, and the hair tint.
#include "sources/Actors/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "host/testing.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/HairColorData.h"
#include "sources/Tables/ItemData.h"
#include "tests/sources/Actors/actor_world_fixture.h"

namespace game_test {
namespace {

using lumora::i16;
using lumora::i32;
using lumora::u32;
using lumora::u8;

// Fills both the parsed fields and the raw record bytes with the same values, so a lookup agrees
// whichever of the two it reads. The id is 100 plus the picture, so items with different pictures
// also have different ids: the sword with picture 20 is item 120.
ItemData MakeItem(u8 item_class, u8 kind, u32 picture, u32 color = 0x808080, u8 byte_53 = 0, u8 byte_54 = 0) {
    ItemData item;
    item.id = static_cast<lumora::u16>(100 + picture);
    item.item_class = item_class;
    item.kind = kind;
    item.doll_picture_id = picture;
    item.record[2] = item_class;
    item.record[3] = kind;
    // The colour goes in lowest byte first: 0x902010 becomes 10 20 90 00 in bytes 44 to 47.
    for (int i = 0; i < 4; ++i)
        item.record[44 + i] = static_cast<u8>(color >> (8 * i));
    item.record[53] = byte_53;
    item.record[54] = byte_54;
    item.record_size = ItemData::kMaxRecordSize;
    return item;
}

// Equipment slots and the case tables hold plain pointers to these items, so they live at
// namespace scope and outlast every player that wears them.
const ItemData kSword = MakeItem(0, 3, 20, 0x902010);
const ItemData kDagger = MakeItem(0, 0, 22);
const ItemData kPike = MakeItem(0, 2, 23);  // a two-handed kind held in the off hand strikes with nothing
const ItemData kShield = MakeItem(3, 0, 21);
const ItemData kBow = MakeItem(1, 10, 30);
const ItemData kCrossbow = MakeItem(1, 11, 31);
const ItemData kStaff = MakeItem(0, 8, 32);
const ItemData kHood = MakeItem(5, 0, 40);                     // hides ears, hair and head
const ItemData kCirclet = MakeItem(5, 0, 41, 0x808080, 1, 1);  // shows all three
const ItemData kRobe = MakeItem(2, 0, 50, 0x304050);
const ItemData kCloak = MakeItem(4, 0, 51);

// LayerVariant gives the same -1 for a layer without an item, so the expected arrays can be
// compared with its results directly.
constexpr i16 X = -1;  // a layer not in use

// Takes the time out of the test run's hands. GetAttackState chooses between two usable hands by
// the tick, so a test has to fix the tick to get a repeatable answer.
void SetTick(u32 tick) {
    host::test::UseManualClock(true);
    host::test::SetTickBase(tick);
}

// One outfit and everything RefreshDoll should derive from it. A null item is an empty slot, and
// the code lists are compared in order, not as sets.
struct DressCase {
    const char* name;
    const ItemData* main_hand;
    const ItemData* off_hand;
    const ItemData* helmet;
    i32 faction;
    // Becomes the disarm counter. At 1 the sword and shield vanish from layers 10 and 1, and both
    // hands fall back to the values of bare hands.
    u8 disarm;
    // Layers 0..17.
    std::array<i16, 18> layers;
    // A bare right hand has context 0 and strikes with code 2, a bare left hand has context 0 and
    // strikes with code 3. A held weapon changes the context and the codes of its own hand alone:
    // the bow gives the right hand 5 and {6} and leaves the left at 0 and {3}.
    i32 context_right;
    std::vector<i32> right_codes;
    i32 context_left;
    std::vector<i32> left_codes;
};

// Gender 1, hair style 5: body index 1 + 2 * (faction - 1).
// clang-format off
const DressCase kDressCases[] = {
    {"bare", nullptr, nullptr, nullptr, 2, 0,
     {3, X, X, X, 3, 5, 0, 3, 3, X, X, X, X, X, X, X, 0, 0}, 0, {2}, 0, {3}},
    {"shield_and_sword", &kSword, &kShield, nullptr, 1, 0,
     {1, 21, X, X, 1, 5, 0, 1, 1, X, 20, X, X, X, X, X, 0, 0}, 1, {2, 3}, 3, {5}},
    {"dagger_in_each_hand", &kDagger, &kDagger, nullptr, 1, 0,
     {1, X, X, X, 1, 5, 0, 1, 1, X, 22, 22, X, X, X, X, 0, 0}, 1, {4, 3}, 2, {4, 3}},
    {"bow", &kBow, nullptr, nullptr, 4, 0,
     {7, X, X, X, 7, 5, 2, 7, 7, X, X, X, X, 30, 0, X, 0, 0}, 5, {6}, 0, {3}},
    {"crossbow", &kCrossbow, nullptr, nullptr, 3, 0,
     {5, X, X, X, 5, 5, 1, 5, 5, X, X, X, X, X, 0, 31, 0, 0}, 6, {6}, 0, {3}},
    {"staff", &kStaff, nullptr, nullptr, 1, 0,
     {1, X, X, X, 1, 5, 0, 1, 1, X, X, X, 32, X, X, X, 0, 0}, 4, {6}, 0, {3}},
    {"disarmed", &kSword, &kShield, nullptr, 1, 1,
     {1, X, X, X, 1, 5, 0, 1, 1, X, X, X, X, X, X, X, 0, 0}, 0, {2}, 0, {3}},
    {"hood_faction_3_keeps_ears", nullptr, nullptr, &kHood, 3, 0,
     {5, X, X, 40, X, X, 1, 5, 5, X, X, X, X, X, X, X, 0, 0}, 0, {2}, 0, {3}},
    {"hood_faction_1_hides_ears", nullptr, nullptr, &kHood, 1, 0,
     {1, X, X, 40, X, X, X, 1, 1, X, X, X, X, X, X, X, 0, 0}, 0, {2}, 0, {3}},
    {"circlet_shows_head_hair_ears", nullptr, nullptr, &kCirclet, 1, 0,
     {1, X, X, 41, 1, 5, 0, 1, 1, X, X, X, X, X, X, X, 0, 0}, 0, {2}, 0, {3}},
};
// clang-format on

class PlayerDress : public ActorWorldTest, public testing::WithParamInterface<DressCase> {};

// Copies the engine's vector into the standard one used by the expected values, so the two can be
// compared with EXPECT_EQ.
std::vector<i32> Codes(const lumora::Vector<i32>& codes) {
    return std::vector<i32>(codes.begin(), codes.end());
}

// RefreshDoll works from the fields as they stand, so gender, hair, faction, disarm counter and
// equipment are all set before the call. For the bow case, faction 4 gives 1 + 2 * 3 = 7 on the
// bare layers 0, 4, 7 and 8, while the hair stays 5 and the ears take 2.
TEST_P(PlayerDress, PutsTheWornItemsOnTheirLayers) {
    const DressCase& c = GetParam();
    Player player;
    player.gender = 1;
    player.hair_style = 5;
    player.faction = c.faction;
    player.disarm_counter = c.disarm;
    player.equipment[HeroDollSlots::MainHand] = c.main_hand;
    player.equipment[HeroDollSlots::OffHand] = c.off_hand;
    player.equipment[HeroDollSlots::Helmet] = c.helmet;
    player.RefreshDoll();
    std::array<i16, 18> layers;
    // All 18 layers are read, so an item that lands on a wrong layer fails the test as surely as
    // one that is absent from its own.
    for (i32 i = 0; i < 18; ++i)
        layers[i] = player.c_actor.LayerVariant(i);
    EXPECT_EQ(layers, c.layers);
    EXPECT_EQ(player.context_right, c.context_right);
    EXPECT_EQ(Codes(player.right_attack_codes), c.right_codes);
    EXPECT_EQ(player.context_left, c.context_left);
    EXPECT_EQ(Codes(player.left_attack_codes), c.left_codes);
    // Dressing leaves the doll's key to be chosen again, because the hand contexts it depends on
    // may have changed. ApplyStateToDoll clears this mark.
    EXPECT_EQ(player.doll_state_dirty, 1);
    EXPECT_FALSE(LoggedError());
}

// The case name becomes part of the test name, and GoogleTest accepts only letters, digits and
// underscores there, each name once. A new case has to keep to that.
INSTANTIATE_TEST_SUITE_P(Equipment, PlayerDress, testing::ValuesIn(kDressCases),
                         [](const testing::TestParamInfo<DressCase>& info) { return info.param.name; });

class PlayerTest : public ActorWorldTest {};

// With gender 0 and faction 2 the bare body is 0 + 2 * 1 = 2, which gives way to the robe's
// picture 50 and comes back when the robe is gone. The cloak's layer has no bare part beneath it
// and returns to -1.
TEST_F(PlayerTest, ArmourTakesItsTintAndTakingItOffShowsTheBarePartAgain) {
    Player player;
    player.gender = 0;
    player.faction = 2;
    player.equipment[HeroDollSlots::Body] = &kRobe;
    player.equipment[HeroDollSlots::Cloak] = &kCloak;
    player.RefreshDoll();
    EXPECT_EQ(player.c_actor.LayerVariant(0), 50);
    EXPECT_EQ(player.c_actor.layer_tints[0], 0x304050u);
    EXPECT_EQ(player.c_actor.LayerVariant(2), 51);
    player.equipment[HeroDollSlots::Body] = nullptr;
    player.equipment[HeroDollSlots::Cloak] = nullptr;
    player.RefreshDoll();
    EXPECT_EQ(player.c_actor.LayerVariant(0), 2);
    // The robe's tint has to go with the robe, or the bare body would be drawn in its colour.
    EXPECT_EQ(player.c_actor.layer_tints[0], HeroDoll::kNoTint);
    EXPECT_EQ(player.c_actor.LayerVariant(2), -1);
}

// Faction 0 would make the body index 0 + 2 * -1 = -2, so the faction's parts are not set at all.
// RefreshDoll still goes on after the assert, as the shadow on layer 16 shows. Asserted looks for
// the text of the condition, so rewording the assert breaks the test.
TEST_F(PlayerTest, AFactionOutsideOneToFourAssertsAndLeavesTheBareParts) {
    Player player;
    player.gender = 0;
    player.faction = 0;
    player.RefreshDoll();
    EXPECT_TRUE(Asserted("CharacterFactions::IsValid(Faction())"));
    EXPECT_EQ(player.c_actor.LayerVariant(0), -1);
    EXPECT_EQ(player.c_actor.LayerVariant(16), 0);
}

// The legs layer gets neither the sword's picture 20 nor the bare legs, which would be 0 for
// gender 0 and faction 1.
TEST_F(PlayerTest, ANonArmourItemInAnArmourSlotAssertsAndChangesNothing) {
    Player player;
    player.gender = 0;
    player.faction = 1;
    player.equipment[HeroDollSlots::Legs] = &kSword;
    player.RefreshDoll();
    EXPECT_TRUE(Asserted("item->IsAnyArmor()"));
    EXPECT_EQ(player.c_actor.LayerVariant(8), -1);
}

// One hero state and the key the doll should get for it: the context, the animation code and
// whether it loops.
struct StateCase {
    const char* name;
    i32 state;
    i32 context;
    std::vector<i32> codes;  // any of them
    // Idle and walking repeat for as long as they last; the strikes, the casts and the death play
    // through once.
    i32 loop;
};

// Shield and sword: the shield's context while standing and walking.
const StateCase kStateCases[] = {
    {"idle", State_Idle, 3, {0}, 1},
    {"move", State_Move, 3, {1}, 1},
    {"primary", State_Attack_Primary, 1, {2, 3}, 0},
    {"secondary", State_Attack_Secondary, 3, {5}, 0},
    {"at", State_AT, 0, {8}, 0},
    {"cast", State_Cast, 0, {9}, 0},
    {"die", State_Die, 0, {10}, 0},
};

class PlayerDollState : public ActorWorldTest, public testing::WithParamInterface<StateCase> {};

TEST_P(PlayerDollState, GivesTheDollTheKeyOfTheState) {
    const StateCase& c = GetParam();
    u32 seed = 12345;
    // The seed is a local variable while data_ belongs to the fixture, so the pointer is taken
    // back at the end of the test, before the seed goes away.
    data_.random_seed = &seed;
    Player player;
    player.Init(&data_);
    player.gender = 0;
    player.faction = 1;
    player.equipment[HeroDollSlots::MainHand] = &kSword;
    player.equipment[HeroDollSlots::OffHand] = &kShield;
    // Gives both hands their contexts, without which ApplyStateToDoll asserts and sets no key.
    player.RefreshDoll();
    player.state = c.state;
    player.ApplyStateToDoll();
    EXPECT_EQ(player.c_actor.context, c.context);
    // The sword has two strikes, 2 and 3, and the random draw may pick either, so the test accepts
    // any listed code and does not depend on the order of random numbers.
    EXPECT_NE(std::find(c.codes.begin(), c.codes.end(), player.c_actor.state), c.codes.end())
        << player.c_actor.state;
    EXPECT_EQ((player.c_actor.layers[0].flags & AnimationPlayer::Loop) != 0 ? 1 : 0, c.loop);
    EXPECT_EQ(player.doll_state_dirty, 0);
    data_.random_seed = nullptr;
}

INSTANTIATE_TEST_SUITE_P(States, PlayerDollState, testing::ValuesIn(kStateCases),
                         [](const testing::TestParamInfo<StateCase>& info) { return info.param.name; });

// A pike in the off hand leaves that hand without codes. The secondary strike then has nothing to
// choose from: the doll keeps the idle key 0, the seed stays as it was, and the request still
// counts as handled.
TEST_F(PlayerTest, AHandWithoutStrikesKeepsTheDollsKeyAndDrawsNoNumber) {
    u32 seed = 777;
    data_.random_seed = &seed;
    Player player;
    player.Init(&data_);
    player.gender = 0;
    player.faction = 1;
    player.equipment[HeroDollSlots::OffHand] = &kPike;
    player.RefreshDoll();
    ASSERT_TRUE(player.left_attack_codes.empty());
    player.state = State_Idle;
    player.ApplyStateToDoll();
    // The state is assigned directly here, without SetState, so the mark that SetState would leave
    // is set by hand.
    player.doll_state_dirty = 1;
    player.state = State_Attack_Secondary;
    player.ApplyStateToDoll();
    EXPECT_EQ(player.c_actor.state, 0);
    EXPECT_EQ(seed, 777u);
    EXPECT_EQ(player.doll_state_dirty, 0);
    data_.random_seed = nullptr;
}

// RefreshDoll was never called, so the hand contexts are still bad. The mark stays at 1, which
// leaves the key to be set by a later call once the hero is dressed.
TEST_F(PlayerTest, WithoutHandContextsTheDollWaitsAndStaysDirty) {
    Player player;
    player.doll_state_dirty = 1;
    player.state = State_Idle;
    player.ApplyStateToDoll();
    EXPECT_TRUE(
        Asserted("context_left != AniContext::Context_Bad && context_right != AniContext::Context_Bad"));
    EXPECT_EQ(player.doll_state_dirty, 1);
    EXPECT_EQ(player.c_actor.state, -1);
}

// The names are used only in failure messages, so unlike those of the parameterised cases they may
// contain spaces.
struct ModeCase {
    const char* name;
    const ItemData* main_hand;
    const ItemData* off_hand;
    i32 state;
};

// The bow counts as the only striking hand even beside a shield. GetAttackState reads the
// equipment itself, so no RefreshDoll is needed first.
TEST_F(PlayerTest, TheOnlyHandThatHoldsSomethingStrikes) {
    const ModeCase cases[] = {
        {"bow with shield", &kBow, &kShield, State_Attack_Primary},
        {"sword", &kSword, nullptr, State_Attack_Primary},
        {"shield", nullptr, &kShield, State_Attack_Secondary},
    };
    for (const ModeCase& c : cases) {
        Player player;
        player.equipment[HeroDollSlots::MainHand] = c.main_hand;
        player.equipment[HeroDollSlots::OffHand] = c.off_hand;
        player.disarm_counter = 1;  // not consulted
        // Fifty ticks spread from 0 to 388031: if the hand were picked by chance, the other one
        // would almost surely turn up among them.
        for (u32 tick = 0; tick < 50; ++tick) {
            SetTick(tick * 7919);
            ASSERT_EQ(player.GetAttackState(), c.state) << c.name;
        }
    }
}

TEST_F(PlayerTest, BothOrNeitherHandStrikeWithEitherHandAboutEquallyOften) {
    // The cast gives both entries of the braced list one type; with a bare nullptr the loop's
    // range could not be deduced.
    for (const ItemData* held : {&kDagger, static_cast<const ItemData*>(nullptr)}) {
        Player player;
        player.equipment[HeroDollSlots::MainHand] = held;
        player.equipment[HeroDollSlots::OffHand] = held;
        int primary = 0;
        const int draws = 2000;
        for (int tick = 0; tick < draws; ++tick) {
            SetTick(static_cast<u32>(tick) * 33);
            const i32 state = player.GetAttackState();
            ASSERT_TRUE(state == State_Attack_Primary || state == State_Attack_Secondary);
            primary += state == State_Attack_Primary;
        }
        // Of 2000 draws between 801 and 1199 must be primary. A fair coin strays by about 22, so
        // the bounds are wide, and as the ticks are fixed the count is the same on each run.
        EXPECT_GT(primary, draws * 40 / 100);
        EXPECT_LT(primary, draws * 60 / 100);
        // The same tick gives the same hand.
        SetTick(4242);
        const i32 first = player.GetAttackState();
        EXPECT_EQ(player.GetAttackState(), first);
    }
}

// No hero animations are loaded, so a strike is over within one Update. That same Update already
// moves the doll to the idle key, so no strike pose is left over. After the death Update gives 0
// where the strike gave 1.
TEST_F(PlayerTest, APlayedStrikeReturnsToIdleAndAPlayedDeathEndsTheHero) {
    Player player;
    player.Init(&data_);
    player.gender = 0;
    player.faction = 1;
    player.RefreshDoll();
    player.SetState(State_Attack_Primary, false);
    EXPECT_EQ(player.doll_state_dirty, 1);
    EXPECT_EQ(player.Update(), 1);
    EXPECT_EQ(player.state, State_Idle);
    EXPECT_EQ(player.c_actor.state, 0);  // the idle key, not the strike's last frame
    player.SetState(State_Die, false);
    EXPECT_EQ(player.Update(), 0);
}

TEST_F(PlayerTest, TheHairTintIsTheColourLessHalfAndAnUnknownColourKeepsIt) {
    // Record 9: colour 0x80FF00.
    OpenPack({{"hair_colors.dat", {9, 0, 0, 0, 0x00, 0xFF, 0x80, 0, 0, 0, 0, 0}}});
    DataTable<HairColorData> table;
    ASSERT_TRUE(table.Init(&system_, "hair_colors.dat"));
    data_.hair_colors_table = &table;
    Player player;
    player.g_data = &data_;
    player.SetHairColor(9);
    // Each channel is lowered by 128: 0x80 gives 0, 0xFF gives 127 and 0x00 gives -128.
    EXPECT_EQ(player.hair_tint, (lumora::ColorShift{0, 127, -128}));
    // Id 10 has no record. The id is stored all the same, while the tint stays that of colour 9.
    player.SetHairColor(10);
    EXPECT_TRUE(Asserted("h_color"));
    EXPECT_EQ(player.hair_color_id, 10);
    EXPECT_EQ(player.hair_tint, (lumora::ColorShift{0, 127, -128}));
    data_.hair_colors_table = nullptr;
}

// The counter neither wraps from 0 to 255 nor from 255 to 0. A wrap would disarm a hero whom
// nothing disarms, or arm one who is still held disarmed.
TEST_F(PlayerTest, TheDisarmCounterStopsAtItsEnds) {
    Player player;
    player.DecDisarmCounter();
    EXPECT_TRUE(Asserted("disarm_counter-- > 0"));
    EXPECT_EQ(player.disarm_counter, 0);
    player.disarm_counter = 255;
    player.IncDisarmCounter();
    EXPECT_TRUE(Asserted("disarm_counter++ < 255"));
    EXPECT_EQ(player.disarm_counter, 255);
}

}  // namespace
}  // namespace game_test
