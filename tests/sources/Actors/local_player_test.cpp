// LocalPlayer: the requests the cursor commands write (against bytes laid out by hand), the exits at the
// borders and between layers, the locks on the hero's control and the attack range for each action.
#include "sources/Actors/LocalPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/Actors/PlayerCorpseStale.h"
#include "sources/Actors/SolidMonster.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuTargets.h"
#include "sources/LocationLoader.h"
#include "sources/Network/NetClient.h"
#include "sources/Tables/ItemData.h"
#include "tests/sources/cursor_world_fixture.h"

namespace game_test {
namespace {

using lumora::i16;
using lumora::i32;
using lumora::Point;
using lumora::u32;
using lumora::u8;
using lumora::Vector3s;

// Builds a std::string byte by byte because the messages contain zeros, which would end a C string
// early.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

// Puts a real LocalPlayer on cell (3, 4) and compares what it sends with expected bytes. Each
// message begins with its own length, and two-byte ids are written low byte first, so 300 = 0x012C
// appears as 0x2C, 0x01. The hero's location is (5, 7) on layer 0 unless a test changes it.
class LocalPlayerTest : public CursorWorldTest {
protected:
    void SetUp() override {
        CursorWorldTest::SetUp();
        // The stand-in hero of the cursor's world makes way for the real one.
        play_.local_player = nullptr;
        play_.RemoveActor(kHeroId, false);
        hero_ = nullptr;
        local_ = new LocalPlayer;
        local_->Init(&data_);
        local_->actor_id = kHeroId;
        local_->SetSpeed(2 * lumora::kFixedOne);
        local_->SetCellPosition({3, 4});
        play_.AddActor(local_);
        play_.local_player = local_;
        data_.location_loader = &loader_;
        Connect();
    }
    void TearDown() override {
        // The loader is a member of this fixture, so the shared data lets go of it before the base
        // class tears down the world.
        data_.location_loader = nullptr;
        CursorWorldTest::TearDown();
    }

    // The locations of these positions exist, all on layer z.
    void SetWorld(i16 z, std::initializer_list<Vector3s> locations) {
        loader_.current_layer = z;
        memset(loader_.world_layer_exist, 0, sizeof(loader_.world_layer_exist));
        // One bit stands for each location, with 32 bytes for each x. For (6, 7) that is byte 6 *
        // 32 + 0 = 192, bit 7. The z of the listed positions isn't read; the layer comes from the
        // first argument.
        for (const Vector3s& at : locations)
            loader_.world_layer_exist[at.x * 32 + (at.y >> 3)] |= static_cast<u8>(1 << (at.y & 7));
    }
    void SetFlash(bool on) {
        console_.flags = on ? (console_.flags | kConsoleFlash) : (console_.flags & ~kConsoleFlash);
    }
    // The command works on the cell under the cursor, so the cursor has to be placed before the
    // command is applied.
    void Command(i32 command, Point cell) {
        cursor().SetCellPosition(cell);
        cursor().command = command;
        local_->ApplyCursorCommand();
    }
    // A monster standing on the cell, owned by the session.
    SolidMonster* AddMonster(i32 id, Point cell) {
        auto* monster = new SolidMonster;
        monster->Init(&data_);
        monster->actor_id = id;
        monster->SetCellPosition(cell);
        play_.AddActor(monster);
        return monster;
    }
    // The text is checked too, because the same window could be open with another message.
    bool ShowsMissingLocation() {
        return gui_->menu_error->Visible() &&
               gui_->menu_error->string_id == LocalPlayer::kMissingLocationString;
    }

    LocationLoader loader_;
    LocalPlayer* local_ = nullptr;
};

TEST_F(LocalPlayerTest, AWalkCarriesTheGoalAndTheCellTheHeroIsSteppingInto) {
    local_->attack_range = 3;
    Command(CursorActions::Walk, {9, 12});
    // A standing hero's request repeats the goal in the second pair. Once he is between cells,
    // that pair becomes the cell he is entering, (4, 4) below.
    EXPECT_EQ(Received(9), Bytes({9, 8, 9, 12, 9, 12, 5, 7, 0}));
    EXPECT_EQ(local_->destination, (Point{9, 12}));
    // Walking drops the range left from an earlier action, so the hero goes all the way to the
    // goal.
    EXPECT_EQ(local_->attack_range, 0);
    // Puts the hero back on a cell centre, so that the single update below starts a fresh step
    // from (3, 4).
    local_->SetCellPosition({3, 4});
    local_->MoveTo({6, 4}, false);
    local_->Update();
    ASSERT_EQ(local_->state, State_Move);
    ASSERT_EQ(local_->next_cell, (Point{4, 4}));
    Command(CursorActions::Walk, {9, 12});
    EXPECT_EQ(Received(9), Bytes({9, 8, 9, 12, 4, 4, 5, 7, 0}));
}

TEST_F(LocalPlayerTest, LockedDyingOrBondedHeroesIgnoreWhatTheirLocksCover) {
    const u32 sent = total_packets;
    local_->control_lock_counter = 1;
    Command(CursorActions::Walk, {9, 12});
    local_->control_lock_counter = 0;
    // The counter stays at 1 to the end of the test, so the exit below is taken by a hero who is
    // still bonded.
    local_->bond_counter = 1;
    Command(CursorActions::Walk, {9, 12});
    local_->state = State_Die;
    Command(CursorActions::Walk, {9, 12});
    EXPECT_EQ(total_packets, sent);
    EXPECT_EQ(local_->destination, (Point{3, 4}));
    // A bonded hero still leaves by an exit.
    local_->state = State_Idle;
    SetWorld(0, {{6, 7, 0}});
    SetFlash(false);
    BaseObject exit;
    exit.SetCellPosition({27, 10});
    local_->DoTargetAction(CursorTarget{&exit, CursorActions::ExitRight});
    EXPECT_EQ(Received(7), Bytes({7, 23, 27, 10, 5, 7, 0}));
}

TEST_F(LocalPlayerTest, AttackingWritesTheActionOnceAndTakesTheWeaponsRange) {
    BaseActor* monster = AddMonster(300, {6, 6});
    local_->DoTargetAction(CursorTarget{monster, CursorActions::Attack});
    EXPECT_EQ(Received(12), Bytes({12, 9, 0x2C, 0x01, 6, 6, 1, 0, 5, 7, 0, 0}));
    EXPECT_EQ(local_->target, monster);
    // No weapon is put on in this test, and the range comes out as 1.
    EXPECT_EQ(local_->attack_range, 1);
    const u32 sent = total_packets;
    // The hero already has this target and action, so repeating the command sends nothing.
    local_->DoTargetAction(CursorTarget{monster, CursorActions::Attack});
    EXPECT_EQ(total_packets, sent);
}

TEST_F(LocalPlayerTest, TalkingAndLootingNameTheirTargetAndApproachTheCursor) {
    BaseActor* merchant = AddMonster(0x0102, {8, 9});
    cursor().SetCellPosition({8, 9});
    local_->DoTargetAction(CursorTarget{merchant, CursorActions::Talk});
    EXPECT_EQ(Received(12), Bytes({12, 9, 0x02, 0x01, 8, 9, 2, 0, 5, 7, 0, 0}));
    EXPECT_EQ(local_->attack_range, 1);
    // The hero walks to the cursor's cell, and the range of 1 lets him stop beside the merchant.
    EXPECT_EQ(local_->destination, (Point{8, 9}));
    TestCorpse* corpse = AddCorpse(0x1234, {8, 9}, kHeroId);
    local_->DoTargetAction(CursorTarget{corpse, CursorActions::Loot});
    EXPECT_EQ(Received(10), Bytes({10, 19, 0x34, 0x12, 8, 9, 5, 7, 0, 0}));
}

TEST_F(LocalPlayerTest, SeveralTargetsUnderTheCursorOpenTheListInsteadOfActing) {
    SolidMonster* wolf = AddMonster(300, {9, 9});
    wolf->attitude = 0;
    const u32 sent = total_packets;
    Command(CursorActions::Attack, {9, 9});
    ASSERT_EQ(total_packets, sent + 1);  // one foe: attacked at once
    EXPECT_EQ(Received(12), Bytes({12, 9, 0x2C, 0x01, 9, 9, 1, 0, 5, 7, 0, 0}));
    EXPECT_FALSE(gui_->menu_targets->Visible());
    // Attacking the same target again sends nothing anyway. Clearing it first makes sure that the
    // unchanged packet count below comes from the list being opened.
    local_->ClearTarget();
    SolidMonster* second = AddMonster(301, {9, 9});
    second->attitude = 0;
    Command(CursorActions::Attack, {9, 9});
    EXPECT_EQ(total_packets, sent + 1);
    EXPECT_TRUE(gui_->menu_targets->Visible());
}

TEST_F(LocalPlayerTest, ASkillTargetsItsActorButAFriendSkillNotTheHeroItself) {
    SetSkills({{5, SkillUsageTypes::ActiveFriend}, {6, SkillUsageTypes::ActiveFoe}});
    SolidMonster* wolf = AddMonster(300, {9, 9});
    SkillsManager& skills = play_.skills_manager;
    skills.selected_skill = 5;
    local_->DoTargetAction(CursorTarget{local_, CursorActions::UseSkill});
    // The action byte is 0 and the skill's id follows it, 5 here. The cell is the hero's own, (3,
    // 4).
    EXPECT_EQ(Received(12), Bytes({12, 9, kHeroId, 0, 3, 4, 0, 5, 5, 7, 0, 0}));
    // A friend skill used on the hero himself must not make him his own target, or he would be set
    // to chase himself.
    EXPECT_EQ(local_->target_id, 0u);
    skills.pending = 1;  // the answer is awaited: nothing more
    const u32 sent = total_packets;
    local_->DoTargetAction(CursorTarget{wolf, CursorActions::UseSkill});
    EXPECT_EQ(total_packets, sent);
    // The answer is marked as received, since the next skill would otherwise be held back as well.
    skills.pending = 0;
    skills.selected_skill = 6;
    local_->DoTargetAction(CursorTarget{wolf, CursorActions::UseSkill});
    EXPECT_EQ(Received(12), Bytes({12, 9, 0x2C, 0x01, 9, 9, 0, 6, 5, 7, 0, 0}));
    EXPECT_EQ(local_->target, wolf);
    EXPECT_EQ(local_->attack_range, 4);  // the skill's range
}

// The neighbour is one step from location (5, 7) across the border that the exit lies on, and the
// arrival is the matching cell on the opposite border: leaving by (27, 10) leads to (0, 10) in (6,
// 7).
struct ExitCase {
    const char* name;
    Point exit;
    Vector3s neighbour;
    Point arrival;
};

const ExitCase kExitCases[] = {
    {"right", {27, 10}, {6, 7, 0}, {0, 10}},
    {"left", {0, 10}, {4, 7, 0}, {27, 10}},
    {"down", {10, 27}, {5, 8, 0}, {10, 0}},
    {"up", {10, 0}, {5, 6, 0}, {10, 27}},
};

class LocalPlayerExit : public LocalPlayerTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(LocalPlayerExit, LeadsToTheNeighbourOrStopsAtTheBorder) {
    const ExitCase& c = GetParam();
    BaseObject exit;
    exit.SetCellPosition(c.exit);
    SetWorld(0, {c.neighbour});
    const auto x = [](Point p) { return static_cast<int>(p.x); };
    const auto y = [](Point p) { return static_cast<int>(p.y); };
    SetFlash(true);
    // The command is ExitRight in all four cases, so the side the hero leaves by follows from the
    // exit's cell and not from the command.
    local_->DoTargetAction(CursorTarget{&exit, CursorActions::ExitRight});
    // With the flash flag the message names the arrival cell and the neighbour. Without it, below,
    // it names the exit cell and the current location, and the hero walks to the exit.
    EXPECT_EQ(Received(7), Bytes({7, 7, x(c.arrival), y(c.arrival), c.neighbour.x, c.neighbour.y, 0}));
    SetFlash(false);
    local_->DoTargetAction(CursorTarget{&exit, CursorActions::ExitRight});
    EXPECT_EQ(Received(7), Bytes({7, 23, x(c.exit), y(c.exit), 5, 7, 0}));
    EXPECT_EQ(local_->destination, c.exit);
    EXPECT_FALSE(ShowsMissingLocation());
    // Without the neighbour: the message, a walk request and the walk to the exit all the same.
    SetWorld(0, {});
    local_->DoTargetAction(CursorTarget{&exit, CursorActions::ExitRight});
    EXPECT_TRUE(ShowsMissingLocation());
    EXPECT_EQ(Received(9), Bytes({9, 8, x(c.exit), y(c.exit), x(c.exit), y(c.exit), 5, 7, 0}));
    EXPECT_EQ(local_->destination, c.exit);
}

INSTANTIATE_TEST_SUITE_P(Borders, LocalPlayerExit, testing::ValuesIn(kExitCases),
                         [](const testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

TEST_F(LocalPlayerTest, ALayerPassageArrivesOneRowDownOnTheOtherLayer) {
    play_.location.world_pos = Vector3s{5, 7, 1};
    SetWorld(0, {{5, 7, 0}});
    SetFlash(true);
    Command(CursorActions::LayerDown, {10, 12});
    // The arrival is one row below the passage, 12 + 1 = 13, and the last byte is the layer
    // reached. Without the flash flag the message keeps row 12 and the current layer, 1.
    EXPECT_EQ(Received(7), Bytes({7, 7, 10, 13, 5, 7, 0}));
    EXPECT_EQ(local_->destination, (Point{10, 13}));
    SetFlash(false);
    Command(CursorActions::LayerDown, {10, 12});
    EXPECT_EQ(Received(7), Bytes({7, 23, 10, 12, 5, 7, 1}));
    // From the last row the arrival stays on the grid.
    SetFlash(true);
    // Row 27 is the last of the grid, so adding one would leave it, and the arrival keeps the row.
    Command(CursorActions::LayerDown, {10, 27});
    EXPECT_EQ(Received(7), Bytes({7, 7, 10, 27, 5, 7, 0}));
    EXPECT_FALSE(ShowsMissingLocation());
}

TEST_F(LocalPlayerTest, AMissingLayerShowsTheMessageAndStillWalksBelowTheCursor) {
    SetWorld(1, {});
    const u32 sent = total_packets;
    Command(CursorActions::LayerUp, {10, 12});
    EXPECT_TRUE(ShowsMissingLocation());
    // Unlike a border exit without a neighbour, which still sends a walk request, a missing layer
    // sends nothing and moves the hero on this side alone.
    EXPECT_EQ(total_packets, sent);
    EXPECT_EQ(local_->destination, (Point{10, 13}));
}

TEST_F(LocalPlayerTest, TheAttackRangeFollowsTheWeaponAndTheDisarming) {
    ItemData bow;
    bow.item_class = 1;
    bow.kind = 10;
    // This is the byte the range is read from, so the 6 comes back for the primary attack and for
    // State_AT.
    bow.record[56] = 6;
    local_->equipment[HeroDollSlots::MainHand] = &bow;
    EXPECT_EQ(local_->UpdateAttackRange(State_Attack_Primary), 6);
    EXPECT_EQ(local_->attack_range, 6);
    EXPECT_EQ(data_.debug_info.chase_range, 6);
    EXPECT_EQ(local_->UpdateAttackRange(State_AT), 6);
    // A disarmed hero fights at range 1 although the bow is still in his hand. Moving gives 0
    // whatever he holds.
    local_->disarm_counter = 1;
    EXPECT_EQ(local_->UpdateAttackRange(State_Attack_Primary), 1);
    EXPECT_EQ(local_->UpdateAttackRange(State_Move), 0);
    EXPECT_EQ(local_->UpdateAttackRange(State_Attack_Secondary), 1);
    // A value that no rule above gives, so the last check shows that a refused state returns 0
    // without touching the stored range.
    local_->attack_range = 4;
    EXPECT_EQ(local_->UpdateAttackRange(State_Die), 0);
    EXPECT_TRUE(Asserted("false"));
    EXPECT_EQ(local_->attack_range, 4);
}

TEST_F(LocalPlayerTest, AResistOrPowerBeyondTheDamageTypesAssertsAndGivesZero) {
    // The five values have the indices 0 to 4, so 5 is the first index refused and 9 lies well
    // beyond.
    const u8 values[kDamageTypes] = {1, 2, 3, 4, 5};
    local_->SetResists(values);
    local_->SetPowers(values);
    EXPECT_EQ(local_->GetResist(4), 5);
    EXPECT_EQ(local_->GetResist(5), 0);
    EXPECT_TRUE(Asserted("DamageTypes::IsValid(n_resist)"));
    EXPECT_EQ(local_->GetPower(9), 0);
    EXPECT_TRUE(Asserted("DamageTypes::IsValid(n_power)"));
}

TEST_F(LocalPlayerTest, InvitationsNeedTheirScreenModeAndEndIt) {
    Player* other = new Player;
    other->Init(&data_);
    other->actor_id = 0x0203;
    other->SetCellPosition({9, 9});
    play_.AddActor(other);
    cursor().SetCellPosition({9, 9});
    // The invitation is accepted just in its own screen mode, and sending it sets the mode back to
    // Normal. So each invitation needs the mode set anew.
    screen().SetMode(MenuGame::GroupInvite);
    local_->DoTargetAction(CursorTarget{other, CursorActions::GroupInvite});
    EXPECT_EQ(Received(4), Bytes({4, 25, 0x03, 0x02}));
    EXPECT_EQ(screen().Mode(), MenuGame::Normal);
    screen().SetMode(MenuGame::TradeInvite);
    local_->DoTargetAction(CursorTarget{other, CursorActions::TradeInvite});
    // The trade invitation uses the same message as attacking and talking, with 4 as its action
    // byte, while the group invitation has a short message with the id alone.
    EXPECT_EQ(Received(12), Bytes({12, 9, 0x03, 0x02, 9, 9, 4, 0, 5, 7, 0, 0}));
    EXPECT_EQ(screen().Mode(), MenuGame::Normal);
    const u32 sent = total_packets;
    // The mode went back to Normal with the invitation before, so this one asserts and sends
    // nothing.
    local_->DoTargetAction(CursorTarget{other, CursorActions::TradeInvite});
    EXPECT_TRUE(Asserted("g_data->game_gui->menu_game->Mode() == MenuGame::TradeInvite"));
    EXPECT_EQ(total_packets, sent);
}

}  // namespace
}  // namespace game_test
