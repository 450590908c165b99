// Cursor: the command choice over actors, corpses, objects, exits and passages; steering inside the view,
// gliding and fading; the candidate list; the cells the hero's exits lead to. Camera: centring, following
// and clamping.
#include "sources/Cursor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/render2d.h"
#include "sources/Camera.h"
#include "tests/sources/cursor_world_fixture.h"

namespace game_test {
namespace {

using lumora::Point;
using World = std::function<void(CursorWorldTest&)>;

// One pixel in the fixed-point units of cursor and actor positions. Cells are 24 pixels wide, so a
// cursor on cell 12 has its corner at 288 * kPixel, while an actor there is held by its centre,
// 288 + 12 = 300.
constexpr lumora::i32 kPixel = lumora::kFixedOne;
constexpr Point kCell{12, 12};  // where most cases put the cursor; the hero stands on (10, 10)

// What the command acts on: nothing, or an actor, corpse or interactive object by its id.
enum class Kind { None, Actor, Corpse, Object };

// One row of the choice table. A null world leaves the open location as the fixture built it, and
// id is read only when kind is not None.
struct ChoiceCase {
    const char* name;
    World world;
    Point cell;
    lumora::i32 command;
    Kind kind;
    lumora::u32 id;
};

class CursorChoice : public CursorWorldTest, public testing::WithParamInterface<ChoiceCase> {
protected:
    // Turns the kind and id of a row into the pointer the cursor should hold. The corpse and
    // object branches dereference the lookup at once, so a row naming one of them must also have
    // its world add it.
    const BaseObject* Expected(Kind kind, lumora::u32 id) {
        switch (kind) {
            case Kind::Actor:
                return play_.FindActor(id);
            case Kind::Corpse:
                return play_.corpses.find(id)->value;
            case Kind::Object:
                return play_.ia_objects.find(static_cast<lumora::u16>(id))->value;
            case Kind::None:
                break;
        }
        return nullptr;
    }
};

TEST_P(CursorChoice, ChoosesTheCommandAndTarget) {
    const ChoiceCase& c = GetParam();
    // The skills table is filled before the world runs, so a world only has to select one of these
    // four ids. With none selected the table has no say in the choice.
    SetSkills({{12, SkillUsageTypes::ActiveFoe},
               {13, SkillUsageTypes::ActiveFriend},
               {14, SkillUsageTypes::ActiveNow},
               {18, SkillUsageTypes::ActiveCorpse}});
    if (c.world)
        c.world(*this);
    // The world must be complete by now: StepAt places the cursor, centres the view on it and runs
    // the single Update that makes the choice.
    StepAt(c.cell);
    EXPECT_EQ(cursor().Command(), c.command);
    const BaseObject* expected = Expected(c.kind, c.id);
    // Guards the comparison below. If an expected actor were not in the session, its lookup would
    // give null and a cursor without a target would pass by accident.
    ASSERT_EQ(c.kind == Kind::None, expected == nullptr);
    EXPECT_EQ(cursor().Target(), expected);
    EXPECT_FALSE(system_.quit);
}

// Attitude 0 together with the default is_npc of 1 makes a foe that can be attacked where the
// location allows it.
void Monster(CursorWorldTest& t) {
    t.AddActor(20, kCell, 0);
}
// The corpse carries the local hero's id as owner, which is what turns the command from Walk into
// Loot; the same corpse with owner 99 stays the target but is only walked to.
void OwnCorpse(CursorWorldTest& t) {
    t.AddCorpse(30, kCell, CursorWorldTest::kHeroId);
}
// Passing is_npc as 0 makes this actor a player, the only sort the invite cases accept. The
// attitude then decides: 2 can be invited to a group, 4 can only be invited to trade.
void Hero(CursorWorldTest& t, lumora::i32 attitude) {
    t.AddActor(21, kCell, attitude, 0);
}
World Select(lumora::u32 skill) {
    return [skill](CursorWorldTest& t) { t.play_.skills_manager.selected_skill = skill; };
}
// Runs the worlds in the order given, so a later one can build on or overwrite an earlier one. The
// vector is captured by value because the returned function is called long after the argument list
// is gone.
World All(std::vector<World> worlds) {
    return [worlds](CursorWorldTest& t) {
        for (const World& world : worlds)
            world(t);
    };
}
World Mode(MenuGame::Modes mode) {
    return [mode](CursorWorldTest& t) { t.screen().SetMode(mode); };
}
// The location kind changes who counts as a foe: in kind 2 a monster of attitude 0 is not
// attacked, and in kind 4 attitude 1 is not enough. Either way the actor remains the target with
// the command Walk.
World LocKind(lumora::u8 loc_kind) {
    return [loc_kind](CursorWorldTest& t) { t.play_.location.descriptor.loc_kind = loc_kind; };
}
// Replaces the fixture's open value 0x10 under the cursor. The cases use 0x00 for a blocked cell,
// 0x20 for another zone, 0x09 and 0x0A for passages up and down, and 0x05 for an entrance.
World Cell(lumora::u8 value) {
    return [value](CursorWorldTest& t) { t.SetCell(kCell, value); };
}
// Sets only its own bit and keeps the other console flags. With it the cursor accepts a cell of
// another zone and a passage whose neighbours are blocked.
void Flash(CursorWorldTest& t) {
    t.console_.flags |= kConsoleFlash;
}
// Adds the object in state 0, in which it can be used. The case with state 3 shows the other
// outcome: still the target, but the command is Walk.
void Object(CursorWorldTest& t) {
    t.AddObject(40, kCell);
}
// The passage at kCell with every neighbour blocked.
void WalledIn(CursorWorldTest& t) {
    // Only the four side neighbours are closed and the diagonal ones stay open, so the cases
    // expecting None also show that a diagonal cell does not make a passage or entrance reachable.
    for (const Point at : {Point{12, 11}, Point{13, 12}, Point{12, 13}, Point{11, 12}})
        t.SetCell(at, 0x00);
}

using A = CursorActions;

// Command and target are checked apart because they can disagree: Walk may come with a corpse,
// object or actor that is under the cursor but cannot be used. Cases with several things on one
// cell fix the precedence: an exit beats a monster, loot beats a monster, and an object beats a
// monster. The row's name becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CursorChoice,
    testing::Values(
        ChoiceCase{"plain_cell_walk", nullptr, kCell, A::Walk, Kind::None, 0},
        ChoiceCase{"left_edge_over_a_monster_exits",
                   [](CursorWorldTest& t) {
                       // The foe stands on the edge cell itself, so the expected null target shows
                       // that the exit is settled without taking the actor.
                       t.AddActor(20, {0, 12}, 0);
                   },
                   Point{0, 12}, A::ExitLeft, Kind::None, 0},
        ChoiceCase{"top_edge", nullptr, Point{12, 0}, A::ExitUp, Kind::None, 0},
        ChoiceCase{"right_edge", nullptr, Point{27, 12}, A::ExitRight, Kind::None, 0},
        ChoiceCase{"bottom_edge", nullptr, Point{12, 27}, A::ExitDown, Kind::None, 0},
        ChoiceCase{"corner_prefers_left", nullptr, Point{0, 27}, A::ExitLeft, Kind::None, 0},
        ChoiceCase{"blocked_cell", Cell(0x00), kCell, A::None, Kind::None, 0},
        ChoiceCase{"other_zone", Cell(0x20), kCell, A::None, Kind::None, 0},
        ChoiceCase{"other_zone_with_flash", All({Cell(0x20), Flash}), kCell, A::Walk, Kind::None, 0},
        ChoiceCase{"foreign_corpse_stays_the_target", [](CursorWorldTest& t) { t.AddCorpse(30, kCell, 99); },
                   kCell, A::Walk, Kind::Corpse, 30},
        ChoiceCase{"own_corpse_loot", OwnCorpse, kCell, A::Loot, Kind::Corpse, 30},
        ChoiceCase{"loot_ends_the_actor_test", All({OwnCorpse, Monster}), kCell, A::Loot, Kind::Corpse, 30},
        ChoiceCase{"monster_attack", Monster, kCell, A::Attack, Kind::Actor, 20},
        ChoiceCase{"object_over_monster_interacts", All({Monster, Object}), kCell, A::Interact, Kind::Object,
                   40},
        ChoiceCase{"used_up_object_stays_the_target", [](CursorWorldTest& t) { t.AddObject(40, kCell, 3); },
                   kCell, A::Walk, Kind::Object, 40},
        ChoiceCase{"monster_in_a_location_without_fights", All({LocKind(2), Monster}), kCell, A::Walk,
                   Kind::Actor, 20},
        ChoiceCase{"attitude_1_is_no_foe_in_kind_4",
                   All({LocKind(4), [](CursorWorldTest& t) { t.AddActor(20, kCell, 1); }}), kCell, A::Walk,
                   Kind::Actor, 20},
        ChoiceCase{"trader_talks", [](CursorWorldTest& t) { t.AddActor(20, kCell, 0)->npc_role = 5; }, kCell,
                   A::Talk, Kind::Actor, 20},
        ChoiceCase{"invisible_monster_ignored",
                   [](CursorWorldTest& t) { t.AddActor(20, kCell, 0)->visibility = 1; }, kCell, A::Walk,
                   Kind::None, 0},
        ChoiceCase{"monster_on_the_next_cell_does_not_overlap",
                   [](CursorWorldTest& t) {
                       // The centre is at 13 * 24 + 12 = 324 and the square starts 12 pixels to
                       // its left, at 312. The cursor's cell ends at pixel 311, so the two touch
                       // without sharing a column.
                       t.AddActor(20, {13, 12}, 0);
                   },
                   kCell, A::Walk, Kind::None, 0},
        ChoiceCase{"monster_stepping_in_overlaps",
                   [](CursorWorldTest& t) {
                       // AddActor sets both cell and pixel. Changing only the pixel afterwards
                       // leaves the actor registered on cell 13, so a match can come only from
                       // comparing pixels: 323 - 12 = 311 is the last column of the cursor's cell.
                       BaseActor* actor = t.AddActor(20, {13, 12}, 0);
                       actor->pixel.x = 323 * kPixel;  // still on cell 13, its square reaches x 311
                   },
                   kCell, A::Attack, Kind::Actor, 20},
        ChoiceCase{"group_invite_without_hero_walks", All({Mode(MenuGame::GroupInvite), OwnCorpse, Object}),
                   kCell, A::Walk, Kind::None, 0},
        ChoiceCase{"group_invite_hero",
                   All({Mode(MenuGame::GroupInvite), [](CursorWorldTest& t) { Hero(t, 2); }}), kCell,
                   A::GroupInvite, Kind::Actor, 21},
        ChoiceCase{"group_invite_refuses_attitude_4",
                   All({Mode(MenuGame::GroupInvite), [](CursorWorldTest& t) { Hero(t, 4); }}), kCell, A::Walk,
                   Kind::Actor, 21},
        ChoiceCase{"trade_invite_attitude_4",
                   All({Mode(MenuGame::TradeInvite), [](CursorWorldTest& t) { Hero(t, 4); }}), kCell,
                   A::TradeInvite, Kind::Actor, 21},
        ChoiceCase{"unreachable_object_interacts", All({Cell(0x00), Object}), kCell, A::Interact,
                   Kind::Object, 40},
        ChoiceCase{"unreachable_object_not_in_invite_mode",
                   All({Cell(0x00), Object, Mode(MenuGame::TradeInvite)}), kCell, A::None, Kind::None, 0},
        ChoiceCase{"passage_up", Cell(0x09), kCell, A::LayerUp, Kind::None, 0},
        ChoiceCase{"passage_down", Cell(0x0A), kCell, A::LayerDown, Kind::None, 0},
        ChoiceCase{"walled_in_passage", All({Cell(0x09), WalledIn}), kCell, A::None, Kind::None, 0},
        ChoiceCase{"walled_in_passage_with_flash", All({Cell(0x09), WalledIn, Flash}), kCell, A::LayerUp,
                   Kind::None, 0},
        ChoiceCase{"entrance", Cell(0x05), kCell, A::Enter, Kind::None, 0},
        ChoiceCase{"walled_in_entrance", All({Cell(0x05), WalledIn}), kCell, A::None, Kind::None, 0},
        ChoiceCase{"foe_skill_on_a_monster", All({Select(12), Monster}), kCell, A::UseSkill, Kind::Actor, 20},
        ChoiceCase{"foe_skill_tries_nothing_else", All({Select(12), OwnCorpse, Object}), kCell, A::Walk,
                   Kind::None, 0},
        ChoiceCase{"foe_skill_pending_falls_through",
                   All({Select(12), Monster, [](CursorWorldTest& t) { t.play_.skills_manager.pending = 1; }}),
                   kCell, A::Attack, Kind::Actor, 20},
        ChoiceCase{"friend_skill_on_the_hero", Select(13), Point{10, 10}, A::UseSkill, Kind::Actor,
                   CursorWorldTest::kHeroId},
        ChoiceCase{"friend_skill_not_on_a_foe", All({Select(13), Monster}), kCell, A::Walk, Kind::Actor, 20},
        ChoiceCase{"instant_skill_without_target", Select(14), kCell, A::UseSkill, Kind::None, 0},
        ChoiceCase{"instant_skill_takes_the_actor_there", All({Select(14), Monster}), kCell, A::UseSkill,
                   Kind::Actor, 20},
        ChoiceCase{"corpse_skill_on_a_fallen_friend",
                   All({Select(18),
                        [](CursorWorldTest&
                               t) { t.AddCorpse(31, kCell, 99, ObjectClassID::OCID_PlayerCorpseFresh, 2); }}),
                   kCell, A::UseSkill, Kind::Corpse, 31},
        ChoiceCase{"corpse_skill_not_on_a_fallen_foe",
                   All({Select(18),
                        [](CursorWorldTest&
                               t) { t.AddCorpse(31, kCell, 99, ObjectClassID::OCID_PlayerCorpseFresh, 1); }}),
                   kCell, A::Walk, Kind::Corpse, 31}),
    [](const auto& info) { return std::string(info.param.name); });

class CursorTest : public CursorWorldTest {};

// One cell takes four steps: 288, 294, 300, 306, then 312 = 13 * 24. During the glide target_cell
// already names the new cell, while cell keeps the old one until arrival.
TEST_F(CursorTest, HeldKeyMovesOneCellAndGlidesSixPixelsAStep) {
    StepAt(kCell);
    screen().key_right = 1;
    cursor().Update();
    EXPECT_EQ(cursor().target_cell, (Point{13, 12}));
    EXPECT_EQ(cursor().cell, kCell);
    EXPECT_EQ(cursor().pixel.x, 294 * kPixel);
    cursor().Update();
    cursor().Update();
    EXPECT_EQ(cursor().pixel.x, 306 * kPixel);
    cursor().Update();  // arrives and snaps
    EXPECT_EQ(cursor().cell, (Point{13, 12}));
    EXPECT_EQ(cursor().pixel.x, 312 * kPixel);
    // The glide has ended, so the next step may take a new direction. Going up from 12 * 24 = 288,
    // the first step gives 282.
    screen().key_right = 0;
    screen().key_up = 1;
    cursor().Update();
    EXPECT_EQ(cursor().target_cell, (Point{13, 11}));
    EXPECT_EQ(cursor().pixel.y, 282 * kPixel);
    // The step also copies the cursor's cell and its fixed-point position into the debug
    // information.
    EXPECT_EQ(data_.debug_info.cursor_cell_x, 13);
    EXPECT_EQ(data_.debug_info.cursor_y, 282 * kPixel);
}

TEST_F(CursorTest, SteeringStaysInsideTheVisibleCellsAndTheGrid) {
    // On the 320 x 240 screen the view ends at 240 + 320 = 560, and column 22 ends at 552, so it
    // is the last one wholly visible. Downwards 240 + 240 = 480 is exactly the end of row 19.
    play_.camera.x = 240;  // columns 10..22, rows 10..19
    play_.camera.y = 240;
    // A cursor left outside the view is pulled to the nearest visible cell in a single step,
    // without gliding.
    cursor().SetCellPosition({0, 0});
    cursor().Update();
    EXPECT_EQ(cursor().cell, (Point{10, 10}));

    // On the last visible column a held key must not start a glide, so both target cell and pixel
    // stay put.
    cursor().SetCellPosition({22, 15});
    screen().key_right = 1;
    cursor().Update();
    EXPECT_EQ(cursor().target_cell, (Point{22, 15}));
    EXPECT_EQ(cursor().pixel.x, 22 * 24 * kPixel);

    play_.camera.x = -30;  // a view wider than the location: the first column is -1
    play_.camera.y = 0;
    // The view alone would allow column -1. The grid's own limit has to apply as well, or the
    // cursor would leave the location; held at column 0, it offers the left exit instead.
    cursor().SetCellPosition({0, 5});
    screen().key_right = 0;
    screen().key_left = 1;
    cursor().Update();
    EXPECT_EQ(cursor().target_cell, (Point{0, 5}));
    EXPECT_EQ(cursor().pixel.x, 0);
    EXPECT_EQ(cursor().Command(), CursorActions::ExitLeft);
}

TEST_F(CursorTest, FadesBesideTheHerosTargetAndReturnsWhenMoved) {
    // Fading needs the hero to have a target. This one stands far from the cursor, so it has no
    // part in the cursor's own choice.
    hero_->target = AddActor(20, {3, 3}, 0);
    StepAt(kCell);
    EXPECT_EQ(cursor().alpha, 255);
    // The idle counter drops by one a step, and the picture stays opaque until fewer than 15 steps
    // remain. At 14 the alpha becomes 14 * 255 / 15 = 238.
    for (int i = 0; i < 95; ++i)
        cursor().Update();
    EXPECT_EQ(cursor().idle_counter, 15);
    EXPECT_EQ(cursor().alpha, 255);
    cursor().Update();
    EXPECT_EQ(cursor().alpha, 14 * 255 / 15);
    // Fourteen steps bring the counter to zero; the other six check that counter and alpha stop
    // there and do not go negative.
    for (int i = 0; i < 20; ++i)
        cursor().Update();
    EXPECT_EQ(cursor().idle_counter, 0);
    EXPECT_EQ(cursor().alpha, 0);
    screen().key_down = 1;
    cursor().Update();  // the step that starts the glide still finds the cursor where it was
    EXPECT_EQ(cursor().alpha, 0);
    cursor().Update();
    // Movement refills the counter at once, but alpha comes back by 65 a step, so a faded cursor
    // reappears gradually.
    EXPECT_EQ(cursor().idle_counter, Cursor::kIdleSteps);
    EXPECT_EQ(cursor().alpha, 65);
    cursor().Update();
    EXPECT_EQ(cursor().alpha, 130);

    hero_->target = nullptr;  // without a target the cursor never fades
    screen().key_down = 0;
    // Two hundred steps are more than the whole fade took above, so an alpha of 255 here cannot be
    // just a fade that has not begun.
    for (int i = 0; i < 200; ++i)
        cursor().Update();
    EXPECT_EQ(cursor().alpha, 255);
}

TEST_F(CursorTest, WaitsForTheShownScreenAndAnInitialisedHero) {
    // StepAt would not do here: it runs an Update while the hero is still initialised, and the
    // command would already be chosen before the check.
    cursor().SetCellPosition(kCell);
    hero_->initialised = 0;
    cursor().Update();
    EXPECT_EQ(cursor().Command(), CursorActions::None);
    EXPECT_EQ(cursor().picture, nullptr);
    hero_->initialised = 1;
    cursor().Update();
    EXPECT_EQ(cursor().Command(), CursorActions::Walk);
    EXPECT_EQ(cursor().picture, graphics_->pictures[GPI_CURSOR_WALK]);
}

// The last cell is 27, whose corner is at 27 * 24 = 648, and both setters stop there.
TEST_F(CursorTest, PositionSettersClampToTheGrid) {
    cursor().SetCellPosition({-3, 40});
    EXPECT_EQ(cursor().cell, (Point{0, 27}));
    EXPECT_EQ(cursor().pixel.y, 648 * kPixel);
    // The half pixel is dropped, and x stays at 100 without being aligned to its cell: 100 / 24
    // gives column 4, whose corner is at 96. Since 700 lies past the grid, y becomes 648.
    cursor().SetPixelPosition(FixedPoint{100 * kPixel + 0x8000, 700 * kPixel});
    EXPECT_EQ(cursor().cell, (Point{4, 27}));
    EXPECT_EQ(cursor().pixel.x, 100 * kPixel);
    EXPECT_EQ(cursor().pixel.y, 648 * kPixel);
    // A setter also moves the target cell; otherwise the next step would glide back towards the
    // old one.
    EXPECT_EQ(cursor().target_cell, cursor().cell);
}

// Flattens the candidate list into pairs, so that objects, actions and their order can be compared
// in one expectation.
std::vector<std::pair<const BaseObject*, lumora::i32>> Listed(const Cursor& cursor) {
    std::vector<std::pair<const BaseObject*, lumora::i32>> list;
    for (const CursorTarget& target : cursor.Targets())
        list.emplace_back(target.object, target.action);
    return list;
}

// The things are added in a different order from the expected one, object first and trader before
// monster, so the result shows grouping by command and not order of insertion. The foreign corpse
// and the friendly actor have no command and are left out.
TEST_F(CursorTest, CollectsEveryTargetGroupByGroup) {
    BaseObject* object = AddObject(40, kCell);
    BaseActor* trader = AddActor(22, kCell, 0);
    trader->npc_role = 4;
    BaseActor* monster = AddActor(20, kCell, 0);
    AddActor(23, kCell, 2);  // friendly: nothing to do with it
    BaseObject* corpse = AddCorpse(30, kCell, kHeroId);
    AddCorpse(29, kCell, 99);
    cursor().SetCellPosition(kCell);
    using Entries = std::vector<std::pair<const BaseObject*, lumora::i32>>;
    EXPECT_EQ(cursor().CollectTargets(), 4);
    EXPECT_EQ(Listed(cursor()), (Entries{{corpse, CursorActions::Loot},
                                         {monster, CursorActions::Attack},
                                         {trader, CursorActions::Talk},
                                         {object, CursorActions::Interact}}));

    // A selected foe skill replaces the other commands: corpse and object drop out, and the trader
    // is now listed for the skill because its attitude is 0 too. The skill used at once needs no
    // target and lists nothing.
    SetSkills({{12, SkillUsageTypes::ActiveFoe}, {14, SkillUsageTypes::ActiveNow}});
    play_.skills_manager.selected_skill = 12;
    EXPECT_EQ(cursor().CollectTargets(), 2);
    EXPECT_EQ(Listed(cursor()),
              (Entries{{monster, CursorActions::UseSkill}, {trader, CursorActions::UseSkill}}));
    play_.skills_manager.selected_skill = 14;
    EXPECT_EQ(cursor().CollectTargets(), 0);

    play_.skills_manager.selected_skill = 0;
    // An exit has no object of its own, so the cursor lists its member exit_marker, placed on the
    // exit cell. It comes first and is listed in the invite mode too, ahead of the player who can
    // be invited.
    cursor().SetCellPosition({0, 12});
    AddActor(24, {0, 12}, 3, 0);
    screen().SetMode(MenuGame::GroupInvite);
    EXPECT_EQ(cursor().CollectTargets(), 2);
    EXPECT_EQ(cursor().Targets()[0].object, &cursor().exit_marker);
    EXPECT_EQ(cursor().Targets()[0].action, CursorActions::ExitLeft);
    EXPECT_EQ(cursor().exit_marker.cell, (Point{0, 12}));
    EXPECT_EQ(cursor().Targets()[1].object, play_.FindActor(24));
    EXPECT_EQ(cursor().Targets()[1].action, CursorActions::GroupInvite);
}

// The targets window removes one row per object that leaves the world: no object may be listed twice,
// whatever the command, even when one object would fit several of them (a talking monster that could
// also be attacked, a hero who could be invited and traded with).
TEST_F(CursorTest, NoObjectIsListedTwice) {
    const Point exit_cell{0, 12};
    for (const Point cell : {kCell, exit_cell}) {
        // Adding cell.x keeps the ids of the two cells apart: the actors get 34, 32 and 72 on
        // kCell, and 22, 20 and 60 on the exit cell. None of them equals the hero's id 7.
        AddObject(static_cast<lumora::u16>(40 + cell.x), cell);
        BaseActor* trader = AddActor(22 + cell.x, cell, 0);
        trader->npc_role = 4;
        AddActor(20 + cell.x, cell, 0);
        AddActor(60 + cell.x, cell, 3, 0);
        AddCorpse(30 + cell.x, cell, kHeroId);
    }
    SetSkills({{12, SkillUsageTypes::ActiveFoe}});
    // Compares by address and reads the current list on each call, so it has to follow a fresh
    // CollectTargets.
    const auto all_apart = [&] {
        std::vector<const BaseObject*> seen;
        for (const CursorTarget& target : cursor().Targets()) {
            if (std::find(seen.begin(), seen.end(), target.object) != seen.end())
                return false;
            seen.push_back(target.object);
        }
        return true;
    };
    for (const Point cell : {kCell, exit_cell}) {
        cursor().SetCellPosition(cell);
        for (const MenuGame::Modes mode : {MenuGame::Normal, MenuGame::GroupInvite, MenuGame::TradeInvite}) {
            screen().SetMode(mode);
            for (const lumora::u16 skill : {lumora::u16{0}, lumora::u16{12}}) {
                play_.skills_manager.selected_skill = skill;
                // An empty list would have no duplicates either; demanding at least one entry
                // keeps the next check meaningful.
                EXPECT_GE(cursor().CollectTargets(), 1);
                EXPECT_TRUE(all_apart()) << cell.x << " mode " << mode << " skill " << skill;
            }
        }
    }
    screen().SetMode(MenuGame::Normal);
}

TEST_F(CursorTest, UnreachableCellListsOnlyTheObjects) {
    // On a blocked cell the monster is dropped although it stands there, while the object can
    // still be used.
    SetCell(kCell, 0x00);
    BaseObject* object = AddObject(40, kCell);
    AddActor(20, kCell, 0);
    cursor().SetCellPosition(kCell);
    ASSERT_EQ(cursor().CollectTargets(), 1);
    EXPECT_EQ(cursor().Targets()[0].object, object);
}

// A removed object must disappear both from the list and as the current target, since the cursor
// holds plain pointers to it.
TEST_F(CursorTest, RemovedObjectsLeaveTheListAndTheTarget) {
    AddActor(20, kCell, 0);
    AddObject(40, kCell);
    StepAt(kCell);
    ASSERT_EQ(cursor().CollectTargets(), 2);
    BaseObject* object = play_.ia_objects.find(40)->value;
    ASSERT_EQ(cursor().Target(), object);
    cursor().RemoveTarget(object);
    EXPECT_EQ(cursor().Target(), nullptr);
    ASSERT_EQ(cursor().Targets().size(), 1u);
    // Here the cursor is not called directly: removing the actor from the session has to reach the
    // candidate list by itself.
    play_.RemoveActor(20, false);
    EXPECT_TRUE(cursor().Targets().empty());

    // The reset leaves the command Reset, distinct from None, and puts the cursor back on cell (0,
    // 0).
    cursor().ResetTargets();
    EXPECT_EQ(cursor().Command(), CursorActions::Reset);
    EXPECT_EQ(cursor().cell, (Point{0, 0}));
}

// The arrival cell is the one directly below the cursor; from the last row, 27, it is the cursor's
// own cell, as there is none below.
TEST_F(CursorTest, LayerArrivalStaysOnTheGrid) {
    cursor().SetCellPosition({5, 26});
    EXPECT_EQ(cursor().LayerArrivalCell(), (Point{5, 27}));
    cursor().SetCellPosition({5, 27});
    EXPECT_EQ(cursor().LayerArrivalCell(), (Point{5, 27}));
}

TEST_F(CursorTest, EntranceApproachIsTheFirstZoneCellBelow) {
    // Blocks the whole column first, so that the one cell opened at row 20 is the only possible
    // answer.
    for (int y = 0; y < 28; ++y)
        SetCell({5, static_cast<lumora::i16>(y)}, 0x00);
    SetCell({5, 20}, 0x30);
    cursor().SetCellPosition({5, 10});
    Point approach{-1, -1};
    ASSERT_TRUE(cursor().FindEntranceApproach(approach));
    EXPECT_EQ(approach, (Point{5, 20}));
    // The search starts below the cursor, so the open cell it stands on does not count. On failure
    // the output keeps its former value, which is why approach still holds (5, 20).
    cursor().SetCellPosition({5, 20});  // nothing below it
    EXPECT_FALSE(cursor().FindEntranceApproach(approach));
    EXPECT_EQ(approach, (Point{5, 20}));
    // From the last row there is nothing to search, and the scan must not run past the grid.
    cursor().SetCellPosition({5, 27});
    EXPECT_FALSE(cursor().FindEntranceApproach(approach));
}

// The camera over a hero and a cursor on a screen of any size.
struct CameraCase {
    const char* name;
    lumora::i32 width;
    lumora::i32 height;
    Point hero;
    Point cursor;  // pixels
    // With 0 the camera centres on the hero and ignores the cursor; with 1 it moves half of the
    // way from hero to cursor.
    lumora::i32 follow;
    lumora::i32 x;
    lumora::i32 y;
};

class CameraClamp : public GameDataTest, public testing::WithParamInterface<CameraCase> {};

// Builds only the parts the camera reads: the screen size from the renderer, the hero's position
// and the cursor's. The hero must be both in the session and set as local player before Update.
TEST_P(CameraClamp, PlacesTheOrigin) {
    const CameraCase& c = GetParam();
    lumora::Render2D render;
    ASSERT_TRUE(render.Init(c.width, c.height, 5, 6, 5));
    GlobalData data;
    data.system = &system_;
    data.render = &render;
    GamePlay play;
    data.game_play = &play;
    auto* hero = new LocalPlayer;
    hero->BaseActor::Init(&data);  // no doll: only its cell counts
    hero->actor_id = 1;
    hero->SetCellPosition(c.hero);
    play.AddActor(hero);
    play.local_player = hero;
    play.cursor.SetPixelPosition(FixedPoint{c.cursor.x * kPixel, c.cursor.y * kPixel});
    play.camera.g_data = &data;
    play.camera.follow = c.follow;
    play.camera.Update();
    EXPECT_EQ(play.camera.x, c.x);
    EXPECT_EQ(play.camera.y, c.y);
}

// The location is 28 * 24 = 672 pixels wide and high, so the origin's upper limit is 672 less the
// screen size: 352 and 432 at 320 x 240. A cursor 100 pixels right adds 50, giving 104 + 50 = 154.
// Near the top left the hero's 36 - 160 + 12 = -112 becomes 0. On a screen 700 high the limit
// itself is 672 - 700 = -28, and it wins over the lower limit 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraClamp,
    testing::Values(
        // Hero pixel (252, 252): 252 - 160 + 12 = 104 and 252 - 120 + 12 = 144.
        CameraCase{"centres_the_hero", 320, 240, {10, 10}, {0, 0}, 0, 104, 144},
        // The cursor's corner (240, 240) lies 12 pixels left of and above the hero: 6 more each way.
        CameraCase{"follows_half_way", 320, 240, {10, 10}, {240, 240}, 1, 98, 138},
        CameraCase{"cursor_100_pixels_right", 320, 240, {10, 10}, {352, 252}, 1, 154, 144},
        CameraCase{"left_and_top", 320, 240, {1, 1}, {24, 24}, 1, 0, 0},
        CameraCase{"right_and_bottom", 320, 240, {26, 26}, {624, 624}, 1, 352, 432},
        CameraCase{"portrait", 240, 320, {27, 0}, {648, 0}, 1, 432, 0},
        CameraCase{"screen_taller_than_the_location", 240, 700, {10, 10}, {240, 240}, 1, 138, -28}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
