// Cursor: steering, gliding, fading and the choice of the command under the cursor.
#include "sources/Cursor.h"

#include <cstdlib>

#include "engine/render/render2d.h"
#include "engine/system/assert.h"
#include "sources/Actions_Effects/SkillsManager.h"
#include "sources/Actors/BaseActor.h"
#include "sources/Animation/DrawAnimationFrame.h"
#include "sources/Console.h"
#include "sources/GameGraphics.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/GuiPictureId.h"
#include "sources/Location.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/SkillData.h"

using namespace lumora;

namespace {

constexpr i32 kLastCell = Map_Total_Cells - 1;
// The cursor's position is the top-left corner of its square, so the largest value is the start of
// the last cell, not the location's last pixel.
constexpr i32 kLastPixel = Map_Total_Cells * kCellSide - kCellSide;  // 648
constexpr i32 kHalfCell = kCellSide / 2;
constexpr u8 kMaxAlpha = 255;
constexpr i32 kAlphaRise = 65;
// The skill that raises a fallen hero: the one corpse skill the cursor knows how to aim.
constexpr u32 kCorpseSkill = 18;
// An interactive object in this state cannot be used.
constexpr i32 kObjectStateUnusable = 3;

// The picture of each command.
constexpr GuiPictureId kCommandPictures[CursorActions::Count] = {
    GPI_CURSOR_CAST,   GPI_CURSOR_EXIT_D,        GPI_CURSOR_EXIT_U,        GPI_CURSOR_EXIT_L,
    GPI_CURSOR_EXIT_R, GPI_CURSOR_EXIT_D,        GPI_CURSOR_EXIT_U,        GPI_CURSOR_ATTACK,
    GPI_CURSOR_TALK,   GPI_CURSOR_INTERACTIVE,   GPI_CURSOR_INTERACTIVE,   GPI_CURSOR_INTERACTIVE,
    GPI_CURSOR_WALK,   GPI_CURSOR_SELECT_PLAYER, GPI_CURSOR_SELECT_PLAYER, GPI_CURSOR_NOTHING,
};

// The value is limited before it is narrowed to 16 bits, so the result fits as long as both bounds
// do.
i16 Clamp(i32 value, i32 low, i32 high) {
    return static_cast<i16>(value < low ? low : (value > high ? high : value));
}

// Dropping the 16 fraction bits by a shift rounds down, not towards zero: a raw value of -1
// becomes pixel -1.
i32 WholePixels(Fixed value) {
    return value >> 16;
}

// The tests of the command choice for one cursor position, all on the local hero.
class CommandTests {
public:
    // The cell, the pixel box and the flash switch are copied here, so a new object is needed once
    // the cursor has moved. The location and the hero are held by reference and must outlive it,
    // and game_play must not be null. Without a console, flash counts as off.
    CommandTests(GlobalData* g_data, const Cursor& cursor, const BaseActor& hero)
        : play_(*g_data->game_play),
          location_(play_.location),
          hero_(hero),
          cell_(cursor.CellPosition()),
          box_x_(WholePixels(cursor.PixelPosition().x)),
          box_y_(WholePixels(cursor.PixelPosition().y)),
          flash_(g_data->console && (g_data->console->flags & kConsoleFlash) != 0) {}

    // Near the cursor cell and overlapping its square: the object is under the cursor.
    bool Under(const BaseObject& object) const {
        const Point& at = object.CellPosition();
        // A cheap test on cells comes first: only objects at most one cell away on both axes reach
        // the pixel comparison.
        if (std::abs(at.x - cell_.x) >= 2 || std::abs(at.y - cell_.y) >= 2)
            return false;
        const i32 x = WholePixels(object.PixelPosition().x);
        const i32 y = WholePixels(object.PixelPosition().y);
        // An object's position is its centre, the cursor's is a corner. With a cell side S and the
        // cursor at 0, the object overlaps while its x lies strictly between -S/2 and S + S/2;
        // squares that merely touch do not count.
        return x - kHalfCell < box_x_ + kCellSide && x + kHalfCell > box_x_ &&
               y - kHalfCell < box_y_ + kCellSide && y + kHalfCell > box_y_;
    }
    // An actor under the cursor that may be seen.
    bool VisibleUnder(const BaseActor& actor) const { return actor.visibility != 1 && Under(actor); }

    // The hero stands in a zone and the cell or a free neighbour of it lies in that zone.
    bool Approachable(Point cell) const {
        const Point& from = hero_.CellPosition();
        return location_.IsFree(from.x, from.y) && Location::NearestFreeNeighbour(from, cell, location_);
    }
    // Off the grid, blocked, or (without "flash") outside the hero's zone.
    bool Unreachable() const {
        // This test precedes the flash switch, so flash lifts the zone rule but does not make a
        // blocked cell reachable.
        if (!location_.IsFree(cell_.x, cell_.y))
            return true;
        const Point& from = hero_.CellPosition();
        return !flash_ && !location_.SameZone(from.x, from.y, cell_.x, cell_.y);
    }
    bool Usable(const BaseObject& object) const {
        return object.ObjectState() != kObjectStateUnusable && Approachable(object.CellPosition());
    }
    bool Lootable(const BaseObject& corpse) const {
        // The cast brings the actor id to the unsigned type of the owner id.
        return corpse.CorpseOwnerId() == static_cast<u32>(hero_.actor_id);
    }
    static bool Talkable(const BaseActor& actor) {
        // Both ends of the role range count. An NPC with role 2 or 9 is not talkable and goes on
        // to the Attackable test in the callers.
        return actor.is_npc && actor.npc_role >= 3 && actor.npc_role <= 8;
    }
    // The location's kind decides who may be attacked: an actor of attitude 1 qualifies in kinds 0
    // and 1 but not in kind 4, and in kind 3 nobody does.
    bool Attackable(const BaseActor& actor) const {
        switch (location_.descriptor.loc_kind) {
            case 0:
            case 1:
                return actor.attitude == 0 || actor.attitude == 1;
            case 4:
                return actor.attitude == 0;
            default:
                return false;
        }
    }
    // This is not the reverse of Attackable: in kind 4 an actor of attitude 1, 2 or 3 is neither
    // friendly nor attackable.
    bool Friendly(const BaseActor& actor) const {
        switch (location_.descriptor.loc_kind) {
            case 0:
            case 1:
            case 3:
                return actor.attitude >= 2;
            case 4:
                return actor.attitude == 4;
            default:
                return false;
        }
    }
    static bool GroupInvitable(const BaseActor& actor) {
        return !actor.is_npc && (actor.attitude == 2 || actor.attitude == 3);
    }
    // Wider than GroupInvitable by one value: a player of attitude 4 can be offered a trade but
    // not a group.
    static bool TradeInvitable(const BaseActor& actor) {
        return !actor.is_npc && actor.attitude >= 2 && actor.attitude <= 4;
    }
    // Whether the selected corpse skill may be used on the corpse: only the raising skill is known, on
    // the fresh corpse of a hero who was not hostile.
    static bool SkillCorpse(u32 skill_id, const BaseObject& corpse) {
        // The refusal lets FirstUnder carry on, so the failure is reported again for each further
        // corpse under the cursor.
        if (skill_id != kCorpseSkill) {
            ReportAssertFailure("false", __FILE__, __LINE__);
            return false;
        }
        return corpse.GetClassID() == ObjectClassID::OCID_PlayerCorpseFresh && corpse.CorpseAttitude() > 1;
    }
    // The test of a selected skill's usage type on an actor under the cursor.
    bool SkillActor(u32 usage_type, const BaseActor& actor) const {
        // Only a friend skill can pick the hero, and only if Friendly accepts him; the other
        // usages exclude him by address.
        switch (usage_type) {
            case SkillUsageTypes::ActiveFriend:
                return Friendly(actor);
            case SkillUsageTypes::ActiveFoe:
                return &actor != &hero_ && Attackable(actor);
            default:
                return &actor != &hero_;
        }
    }

    // The exit over the edge the cursor cell lies on, or None.
    i32 ExitCommand() const {
        // The order settles the corners: (0, 0) exits left, while (kLastCell, 0) exits up because
        // the top row is tested before the right column.
        if (cell_.x == 0)
            return CursorActions::ExitLeft;
        if (cell_.y == 0)
            return CursorActions::ExitUp;
        if (cell_.x == kLastCell)
            return CursorActions::ExitRight;
        if (cell_.y == kLastCell)
            return CursorActions::ExitDown;
        return CursorActions::None;
    }

    bool flash() const { return flash_; }

private:
    GamePlay& play_;
    const Location& location_;
    const BaseActor& hero_;
    Point cell_;
    i32 box_x_;
    i32 box_y_;
    bool flash_;
};

// Each object under the cursor of the map in ascending id order, passed to visit until it answers true;
// the object visit stopped at, or null.
template <typename MapType, typename Visit>
auto FirstUnder(const MapType& map, const CommandTests& tests, Visit visit) -> decltype(map.begin()->value) {
    for (auto it = map.begin(); it != map.end(); ++it) {
        // Under runs first, so visit sees only overlapping objects. A visit that answers false
        // each time walks the whole map, which is how the collecting methods list every candidate.
        if (tests.Under(*it->value) && visit(it->value))
            return it->value;
    }
    return nullptr;
}

MenuGame::Modes GameScreenMode(GlobalData* g_data) {
    MenuGame* screen = g_data->game_gui ? g_data->game_gui->menu_game : nullptr;
    // Without a game screen the mode counts as Normal, so the callers take their ordinary path.
    return screen ? screen->Mode() : MenuGame::Normal;
}

}  // namespace

Cursor::Cursor() {
    depth = kDepth;
}

void Cursor::SetCellPosition(const Point& new_cell) {
    cell = Point{Clamp(new_cell.x, 0, kLastCell), Clamp(new_cell.y, 0, kLastCell)};
    pixel.x = cell.x * kCellSide * kFixedOne;
    pixel.y = cell.y * kCellSide * kFixedOne;
    // Making the target equal to the cell cancels a glide in progress and lets Steer accept the
    // next key.
    target_cell = cell;
}

void Cursor::SetPixelPosition(const FixedPoint& position) {
    const i32 x = Clamp(WholePixels(position.x), 0, kLastPixel);
    const i32 y = Clamp(WholePixels(position.y), 0, kLastPixel);
    pixel.x = x * kFixedOne;
    pixel.y = y * kFixedOne;
    // The division rounds down, so a position one pixel past the start of cell 1 still gives cell
    // 1. The pixel keeps that offset, because Glide does nothing while cell and target agree.
    cell = Point{static_cast<i16>(x / kCellSide), static_cast<i16>(y / kCellSide)};
    target_cell = cell;
}

void Cursor::Init(GlobalData* data, System* system) {
    g_data = data;
    LM_ASSERT(system);
    input = system;
}

void Cursor::Update() {
    GamePlay* play = g_data->game_play;
    MenuGame* screen = g_data->game_gui ? g_data->game_gui->menu_game : nullptr;
    if (!play || !screen || !screen->Visible())
        return;
    BaseActor* hero = play->local_player;
    if (!hero || !hero->initialised)
        return;
    // Fading runs before the cursor moves, so it compares the positions left by the two previous
    // steps and notices a movement one step later.
    UpdateFading(*hero);
    // Keys count only while the game screen is active, but a glide already begun still finishes
    // and the command is still refreshed.
    if (g_data->game_gui->IsGameScreenActive())
        Steer(*play);
    Glide();
    // The choice comes after Glide, so it is made for the cell the cursor has reached in this
    // step.
    ChooseCommand(*play, *hero);
    // The command indexes kCommandPictures, which has exactly Count entries; outside that range
    // the previous picture stays.
    if (command < 0 || command >= CursorActions::Count) {
        ReportAssertFailure("false", __FILE__, __LINE__);
        return;
    }
    picture = g_data->game_graphics->pictures[kCommandPictures[command]];
    DebugInfo& debug = g_data->debug_info;
    debug.cursor_cell_x = cell.x;
    debug.cursor_cell_y = cell.y;
    debug.cursor_x = pixel.x;
    debug.cursor_y = pixel.y;
}

// While the hero has a target, any movement sets the counter to kIdleSteps and each still step
// takes one off, down to 0. Without a target the counter is left as it is and the cursor only gets
// more opaque.
void Cursor::UpdateFading(const BaseActor& hero) {
    if (hero.target) {
        const bool moved = pixel.x != prev_pixel.x || pixel.y != prev_pixel.y;
        idle_counter = moved ? kIdleSteps : (idle_counter > 0 ? idle_counter - 1 : 0);
    }
    // At kFadeSteps the product gives 255 and at 0 it gives 0, so the cursor vanishes evenly.
    // Otherwise alpha climbs by 65 a step and is capped before the cast: 100, 165, 230, 255.
    if (hero.target && idle_counter <= kFadeSteps)
        alpha = static_cast<u8>(idle_counter * kMaxAlpha / kFadeSteps);
    else
        alpha = static_cast<u8>(alpha + kAlphaRise > kMaxAlpha ? kMaxAlpha : alpha + kAlphaRise);
    prev_pixel = pixel;
}

void Cursor::Steer(GamePlay& play) {
    const MenuGame& screen = *g_data->game_gui->menu_game;
    // A key is taken only when the cursor rests on its target, so one glide covers one cell. The
    // chain allows one direction at a time, with up ahead of left, right and down.
    if (cell == target_cell) {
        if (screen.key_up)
            --target_cell.y;
        else if (screen.key_left)
            --target_cell.x;
        else if (screen.key_right)
            ++target_cell.x;
        else if (screen.key_down)
            ++target_cell.y;
    }
    // With a view ten cells wide and the camera at half a cell, the columns run from 0 to 9: the
    // first may be partly cut off, while the last is fully shown.
    const i32 first_column = play.camera.x / kCellSide;
    const i32 last_column = (play.camera.x + g_data->render->GetWidth()) / kCellSide - 1;
    const i32 first_row = play.camera.y / kCellSide;
    const i32 last_row = (play.camera.y + g_data->render->GetHeight()) / kCellSide - 1;
    const auto outside = [&](const Point& at) {
        return at.x < first_column || at.x > last_column || at.y < first_row || at.y > last_row;
    };
    // When the view has moved off the cursor, it jumps to the nearest visible cell. This also
    // resets the target, so a key taken just above is dropped.
    if (outside(cell)) {
        SetCellPosition(Point{Clamp(cell.x, first_column, last_column), Clamp(cell.y, first_row, last_row)});
        return;
    }
    // A key pressed at the edge of the view is undone here: the target falls back onto the current
    // cell and no glide starts.
    if (outside(target_cell))
        target_cell =
            Point{Clamp(target_cell.x, first_column, last_column), Clamp(target_cell.y, first_row, last_row)};
    // A view wider than the location must not lead the cursor off the grid.
    target_cell = Point{Clamp(target_cell.x, 0, kLastCell), Clamp(target_cell.y, 0, kLastCell)};
}

void Cursor::Glide() {
    if (cell == target_cell)
        return;
    // The goal is copied because SetCellPosition overwrites target_cell.
    const Point goal = target_cell;
    // The x axis is finished before y starts, so a target that differs on both is reached along
    // two straight legs. Until a leg ends, cell keeps its old value while pixel moves.
    if (goal.x != cell.x) {
        const Fixed goal_x = goal.x * kCellSide * kFixedOne;
        pixel.x += goal.x > cell.x ? speed : -speed;
        // The comparison accepts an overshoot and then snaps, so speed need not divide the cell
        // side: with a goal of 100, 98 plus 5 gives 103, which is set back to 100.
        if (goal.x > cell.x ? pixel.x >= goal_x : pixel.x <= goal_x) {
            SetCellPosition(Point{goal.x, cell.y});
            // Restores the goal that SetCellPosition has just replaced; without this the remaining
            // y leg would be lost.
            target_cell = goal;
        }
        return;
    }
    const Fixed goal_y = goal.y * kCellSide * kFixedOne;
    pixel.y += goal.y > cell.y ? speed : -speed;
    // No restoring is needed on this last leg, since SetCellPosition makes the goal both cell and
    // target.
    if (goal.y > cell.y ? pixel.y >= goal_y : pixel.y <= goal_y)
        SetCellPosition(goal);
}

// The first case that applies decides: an unreachable cell, an exit, a selected skill that is not
// pending, an invitation mode, then the ordinary choice. The visits record the object in target as
// a side effect, so their order matters as much as their answers.
void Cursor::ChooseCommand(GamePlay& play, BaseActor& hero) {
    // The target is found anew on each call, so no pointer from an earlier step remains in it.
    target = nullptr;
    const CommandTests tests(g_data, *this, hero);
    const SkillsManager& skills = play.skills_manager;
    const MenuGame::Modes mode = GameScreenMode(g_data);
    // Every object tested under the cursor becomes the target, whether its command test holds or not.
    const auto usable_object = [&](BaseObject* object) {
        target = object;
        return tests.Usable(*object);
    };

    if (tests.Unreachable()) {
        command = CursorActions::None;
        // On an unreachable cell a selected skill or a special mode ends the choice with None,
        // before objects and passages are considered.
        if (skills.SkillSelected() || mode != MenuGame::Normal)
            return;
        // Objects are tried here too, because one on a blocked cell can be used from a free
        // neighbouring cell.
        if (FirstUnder(play.ia_objects, tests, usable_object)) {
            command = CursorActions::Interact;
            return;
        }
        // A failed search may have left an unusable object in target, and a passage or an entrance
        // has no object of its own.
        target = nullptr;
        bool up = false;
        // Flash replaces the need to reach a layer passage; an entrance, tested next, still
        // requires a way to it.
        if (play.location.IsLayerPassage(cell.x, cell.y, up) && (tests.Approachable(cell) || tests.flash()))
            command = up ? CursorActions::LayerUp : CursorActions::LayerDown;
        else if (play.location.GetEntrance(cell.x, cell.y) != 0 && tests.Approachable(cell))
            command = CursorActions::Enter;
        return;
    }

    // Exits precede skills and actors, so a reachable edge cell offers its exit whatever stands on
    // it.
    const i32 exit = tests.ExitCommand();
    if (exit != CursorActions::None) {
        command = exit;
        return;
    }

    if (skills.SkillSelected() && !skills.SkillPending()) {
        // Walk is set in advance, so it remains when the search finds nothing or the usage is not
        // one handled below.
        command = CursorActions::Walk;
        const SkillData* skill =
            g_data->skills_table ? g_data->skills_table->Find(skills.SelectedSkill()) : nullptr;
        LM_ASSERT(skill);
        const u32 usage = skill->usage_type;
        bool found = false;
        switch (usage) {
            case SkillUsageTypes::ActiveNow:
                // This usage needs no object, so the command is already settled. The fall-through
                // only serves to record an actor under the cursor as target.
                command = CursorActions::UseSkill;
                [[fallthrough]];
            case SkillUsageTypes::ActiveFriend:
            case SkillUsageTypes::ActiveFoe:
                found = FirstUnder(play.actors, tests, [&](BaseActor* actor) {
                            // Skipped actors do not become the target: hidden ones, and the hero
                            // unless the skill is for friends.
                            if (actor->visibility == 1 ||
                                (usage != SkillUsageTypes::ActiveFriend && actor == &hero))
                                return false;
                            target = actor;
                            return tests.SkillActor(usage, *actor);
                        }) != nullptr;
                break;
            case SkillUsageTypes::ActiveCorpse:
                found = FirstUnder(play.corpses, tests, [&](BaseObject* corpse) {
                            target = corpse;
                            return CommandTests::SkillCorpse(skills.SelectedSkill(), *corpse);
                        }) != nullptr;
                break;
            default:
                ReportAssertFailure("false", __FILE__, __LINE__);
                return;
        }
        if (found)
            command = CursorActions::UseSkill;
        return;
    }

    if (mode == MenuGame::GroupInvite || mode == MenuGame::TradeInvite) {
        const bool group = mode == MenuGame::GroupInvite;
        command = CursorActions::Walk;
        if (FirstUnder(play.actors, tests, [&](BaseActor* actor) {
                if (actor == &hero || actor->visibility == 1)
                    return false;
                // Set before the invitation test, so an actor who cannot be invited is still the
                // target while the command stays Walk.
                target = actor;
                return group ? CommandTests::GroupInvitable(*actor) : CommandTests::TradeInvitable(*actor);
            }))
            command = group ? CursorActions::GroupInvite : CursorActions::TradeInvite;
        return;
    }

    i32 found = CursorActions::None;
    if (FirstUnder(play.corpses, tests, [&](BaseObject* corpse) {
            target = corpse;
            return tests.Lootable(*corpse);
        }))
        found = CursorActions::Loot;
    // Actors are searched only when no corpse can be looted, so loot goes before talk and attack.
    if (found == CursorActions::None) {
        FirstUnder(play.actors, tests, [&](BaseActor* actor) {
            if (actor == &hero || actor->visibility == 1)
                return false;
            target = actor;
            // Talk is tested first, so an NPC that is both talkable and attackable is talked to.
            if (CommandTests::Talkable(*actor))
                found = CursorActions::Talk;
            else if (tests.Attackable(*actor))
                found = CursorActions::Attack;
            // The search ends at the first actor that yields a command; the answer travels through
            // found, so FirstUnder's result is not needed.
            return found != CursorActions::None;
        });
    }
    // This runs whatever was found before, so a usable object takes precedence over loot, talk and
    // attack.
    if (FirstUnder(play.ia_objects, tests, usable_object))
        found = CursorActions::Interact;
    command = found == CursorActions::None ? CursorActions::Walk : found;
}

// Lists all the options under the cursor where ChooseCommand settles on one, and leaves target and
// command untouched.
i32 Cursor::CollectTargets() {
    targets.clear();
    GamePlay* play = g_data->game_play;
    BaseActor* hero = play ? play->local_player : nullptr;
    if (!hero)
        return 0;
    const CommandTests tests(g_data, *this, *hero);
    if (tests.Unreachable()) {
        if (play->skills_manager.SkillSelected() || GameScreenMode(g_data) != MenuGame::Normal)
            return 0;
        FirstUnder(play->ia_objects, tests, [&](BaseObject* object) {
            if (tests.Usable(*object))
                targets.push_back(CursorTarget{object, CursorActions::Interact});
            // Answering false keeps FirstUnder going, so every usable object is listed.
            return false;
        });
        return static_cast<i32>(targets.size());
    }
    const i32 exit = tests.ExitCommand();
    if (exit != CursorActions::None) {
        // An entry needs an object, and an exit has none on the map, so this member stands in for
        // it at the cursor's cell. Unlike in ChooseCommand, the search then continues.
        exit_marker.SetCellPosition(cell);
        targets.push_back(CursorTarget{&exit_marker, exit});
    }
    CollectReachable(*play, *hero);
    return static_cast<i32>(targets.size());
}

// Appends without clearing, so the caller must have emptied the list.
void Cursor::CollectReachable(GamePlay& play, BaseActor& hero) {
    const CommandTests tests(g_data, *this, hero);
    const SkillsManager& skills = play.skills_manager;
    const auto add = [&](BaseObject* object, i32 action) {
        targets.push_back(CursorTarget{object, action});
        // As the last operand of the conditions below, this false lets FirstUnder move on to the
        // next object after an entry is added.
        return false;
    };
    if (skills.SkillSelected()) {
        const SkillData* skill =
            g_data->skills_table ? g_data->skills_table->Find(skills.SelectedSkill()) : nullptr;
        LM_ASSERT(skill);
        const u32 usage = skill->usage_type;
        // A skill of usage ActiveNow adds no entry, since it needs no object to aim at.
        if (usage == SkillUsageTypes::ActiveFriend || usage == SkillUsageTypes::ActiveFoe) {
            FirstUnder(play.actors, tests, [&](BaseActor* actor) {
                return actor->visibility != 1 && tests.SkillActor(usage, *actor) &&
                       add(actor, CursorActions::UseSkill);
            });
        } else if (usage == SkillUsageTypes::ActiveCorpse) {
            FirstUnder(play.corpses, tests, [&](BaseObject* corpse) {
                return CommandTests::SkillCorpse(skills.SelectedSkill(), *corpse) &&
                       add(corpse, CursorActions::UseSkill);
            });
        }
        return;
    }
    const MenuGame::Modes mode = GameScreenMode(g_data);
    if (mode == MenuGame::GroupInvite || mode == MenuGame::TradeInvite) {
        const bool group = mode == MenuGame::GroupInvite;
        FirstUnder(play.actors, tests, [&](BaseActor* actor) {
            if (actor == &hero || actor->visibility == 1)
                return false;
            if (group ? CommandTests::GroupInvitable(*actor) : CommandTests::TradeInvitable(*actor))
                add(actor, group ? CursorActions::GroupInvite : CursorActions::TradeInvite);
            return false;
        });
        return;
    }
    // The order of these three searches is the order of the list: corpses, then actors, then
    // objects, each by ascending id.
    FirstUnder(play.corpses, tests, [&](BaseObject* corpse) {
        return tests.Lootable(*corpse) && add(corpse, CursorActions::Loot);
    });
    FirstUnder(play.actors, tests, [&](BaseActor* actor) {
        if (actor == &hero || actor->visibility == 1)
            return false;
        // An actor gets one entry at most, with talk ahead of attack as in ChooseCommand.
        if (CommandTests::Talkable(*actor))
            add(actor, CursorActions::Talk);
        else if (tests.Attackable(*actor))
            add(actor, CursorActions::Attack);
        return false;
    });
    FirstUnder(play.ia_objects, tests, [&](BaseObject* object) {
        return tests.Usable(*object) && add(object, CursorActions::Interact);
    });
}

void Cursor::Draw() {
    // Drawn at pixel and not at cell, so the picture slides between cells during a glide.
    DrawAnimationFrame(g_data, picture, static_cast<i16>(WholePixels(pixel.x)),
                       static_cast<i16>(WholePixels(pixel.y)), scale_x, scale_y, 0, 0, 0, depth, tint, alpha,
                       color_mask, nullptr);
}

// Both target and the list hold plain pointers, so this has to be called before an object they may
// refer to is deleted.
void Cursor::RemoveTarget(const BaseObject* object) {
    for (u32 i = 0; i < targets.size(); ++i) {
        if (targets[i].object == object) {
            // The range is half-open, so these two pointers cover one entry; the loop stops there
            // and does not go on over the shifted list.
            targets.erase(&targets[i], &targets[i] + 1);
            break;
        }
    }
    if (target == object)
        target = nullptr;
}

void Cursor::ResetTargets() {
    target = nullptr;
    // This value holds until ChooseCommand next picks a command.
    command = CursorActions::Reset;
    targets.clear();
    SetCellPosition(Point{0, 0});
}

Point Cursor::LayerArrivalCell() const {
    // One row below the cursor in the same column: (5, 7) gives (5, 8), while a cursor on the
    // bottom row stays there.
    return Point{cell.x, Clamp(cell.y + 1, 0, kLastCell)};
}

bool Cursor::FindEntranceApproach(Point& approach) const {
    if (!g_data || !g_data->game_play || !InGrid(cell.x, cell.y))
        return false;
    const Location& location = g_data->game_play->location;
    // The search starts below the cursor's own row and takes the nearest match. On the bottom row
    // the loop does not run, and approach is left unchanged whenever the result is false.
    for (i32 y = cell.y + 1; y <= kLastCell; ++y) {
        // Only the bits above the low four count: 0x0F shifts to 0 and is passed over, 0x10 shifts
        // to 1 and is accepted.
        if (location.scheme[SchemeIndex(cell.x, y)] >> 4) {
            approach = Point{cell.x, static_cast<i16>(y)};
            return true;
        }
    }
    return false;
}
