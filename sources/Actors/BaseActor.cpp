// BaseActor: walking a path cell by cell, chasing, the state rules, the server-action queue and vitals.
#include "sources/Actors/BaseActor.h"

#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "engine/system/system.h"
#include "sources/Actions_Effects/ActionsManager.h"
#include "sources/Actors/EffectCounter.h"
#include "sources/Buffs/BaseBuff.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuChar.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuRadial_Hotkeys.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Markers/MarkersManager.h"
#include "sources/Tables/IconsTable.h"

using lumora::Fixed;
using lumora::i16;
using lumora::i32;
using lumora::Point;
using lumora::u32;
using lumora::u8;

namespace {

// One update step of a Fixed timer: a thirtieth of a second.
constexpr Fixed kStepSeconds = 2184;

// Alpha by visibility: visible, invisible, translucent.
constexpr u8 kVisibilityAlpha[] = {255, 0, 64};

// Every role sign, in the order they are taken off.
constexpr i32 kRoleMarkers[] = {5, 6, 7, 2, 3, 4, 8, 9};
// The sign of roles 1..8.
constexpr i32 kRoleMarker[] = {0, 4, 7, 8, 9, 3, 2, 6, 5};
// Last index of kRoleMarker; the two must change together.
constexpr i32 kMaxNpcRole = 8;

// For reading values out; the stored vitals themselves are not limited.
i32 Clamped(i32 value, i32 maximum) {
    if (value < 0)
        return 0;
    return value > maximum ? maximum : value;
}

}  // namespace

// The actor owns its buffs, and they are deleted here while its members still exist.
BaseActor::~BaseActor() {
    ClearBuffs();
}

void BaseActor::Init(GlobalData* data) {
    g_data = data;
    initialised = 1;
    alive = 1;
}

void BaseActor::SetCellPosition(const Point& new_cell) {
    // The base class moves the actor first, because HaltAtCell copies the resulting cell into the
    // walking fields. In the other order the actor would still head for its old place.
    BaseObject::SetCellPosition(new_cell);
    HaltAtCell();
}

void BaseActor::SetPixelPosition(const FixedPoint& position) {
    BaseObject::SetPixelPosition(position);
    HaltAtCell();
}

void BaseActor::SetDirection(i32 new_direction) {
    if (direction != new_direction)
        direction = new_direction;
}

// Sets the next cell and its centre together; walking compares pixels but takes over the cell on
// arrival, so the two must agree.
void BaseActor::SetNextCellPosition(const Point& new_cell) {
    next_cell = new_cell;
    next_pixel.x = CellCentre(new_cell.x);
    next_pixel.y = CellCentre(new_cell.y);
}

// The reverse of SetNextCellPosition: the exact pixel is kept, even off the centre, and the cell
// follows from it.
void BaseActor::SetNextPixelPosition(const FixedPoint& position) {
    next_pixel = position;
    next_cell.x = PixelToCell(position.x);
    next_cell.y = PixelToCell(position.y);
}

// Ends a walk where the actor's cell is: no path left, next cell and destination equal to the
// cell, so a later Update finds nothing to walk. The state change is not forced, so a dead actor
// stays dead.
void BaseActor::HaltAtCell() {
    path.count = 0;
    SetNextCellPosition(cell);
    destination = cell;
    SetState(State_Idle, false);
}

// --- Walking --------------------------------------------------------------------------------------------

void BaseActor::MoveTo(const Point& goal, bool any_zone) {
    // Keeps the present path when the goal is unchanged, which lets SelectNextStep call this
    // before each step without a new search.
    if (destination == goal)
        return;
    LM_ASSERT(g_data && g_data->game_play && g_data->path_finder);
    // The search starts at next_cell, not cell, because a step under way is finished first. An old
    // path is dropped even when the new search finds none.
    path.count = 0;
    g_data->path_finder->FindPath(next_cell, goal, path, g_data->game_play->location, any_zone);
    // The goal is remembered just when it can be reached or is already the next cell. For an
    // unreachable one the old destination stays, so a later call with that goal searches again.
    if (path.count > 0 || next_cell == goal)
        destination = goal;
}

void BaseActor::Stop() {
    // Aims at the cell being entered, so the actor completes its step and does not halt between
    // two cells.
    MoveTo(next_cell, false);
    ClearTarget();
}

i32 BaseActor::Update() {
    // A dead actor neither walks nor takes actions from its queue, but its buffs go on ticking
    // below.
    if (state != State_Die) {
        // A hit pause or a brake freezes walking in place, also between cells. The pause may drop
        // below 0, here or while a brake alone holds the actor; tests compare with > 0, so that
        // counts as over.
        if (hit_pause > 0 || brake_counter > 0) {
            hit_pause -= kStepSeconds;
        } else {
            // A new step is picked just at a cell. The second test is separate so that a step
            // picked now also moves in this same update.
            if (!IsBetweenCells())
                SelectNextStep();
            if (IsBetweenCells())
                AdvanceStep();
        }
        // Comes after the movement, so an actor that has just arrived can start a waiting action
        // in the same update.
        DispatchReadyActions();
    }
    UpdateBuffs();
    return alive;
}

void BaseActor::SelectNextStep() {
    // A chaser aims at the cell its target is entering, so the path is renewed when the target
    // moves on. Without a target, the goal is the present destination and the call changes
    // nothing.
    MoveTo(target ? target->next_cell : destination, false);
    i32 n = path.count;
    // No way left, or none found: a walking actor settles on its cell, and one in another state
    // keeps it.
    if (n == 0) {
        if (state == State_Move)
            HaltAtCell();
        return;
    }
    // The path length is the distance in steps. With range 2 and three steps left the actor takes
    // one more; with two left it turns and halts. Range 0 makes it walk to the end.
    if (static_cast<u32>(n) <= static_cast<lumora::u16>(attack_range)) {
        // Turning and halting happen once: HaltAtCell leaves the idle state, so following updates
        // skip this and do not disturb an attack either.
        if (state == State_Move) {
            SetDirection(path.steps[n - 1]);
            HaltAtCell();
        }
        return;
    }
    // The path is stored backwards, with the next step at the end, so taking a step is just
    // shortening the count.
    path.count = --n;
    const u8 way = path.steps[n];
    Point next = cell;
    StepCell(next, way);
    SetNextCellPosition(next);
    // Needs to follow the choice of the next cell: AdvanceStep moves by this vector until it
    // passes the centre set above.
    SetStepDirection(way);
    SetState(State_Move, false);
}

// Sets one axis to the speed and the other to 0; AdvanceStep and FaceStep depend on steps not
// being diagonal.
void BaseActor::SetStepDirection(u8 way) {
    switch (way) {
        case DIR_LEFT:
            step = {-speed, 0};
            return;
        case DIR_RIGHT:
            step = {speed, 0};
            return;
        case DIR_UP:
            step = {0, -speed};
            return;
        case DIR_DOWN:
            step = {0, speed};
            return;
        default:
            lumora::ReportAssertFailure("false", __FILE__, __LINE__);
    }
}

// Derives the facing from the step's sign. A step of zero length, as with speed 0, faces down.
void BaseActor::FaceStep() {
    if (step.x != 0)
        SetDirection(step.x > 0 ? Facing_Right : Facing_Left);
    else if (step.y != 0)
        SetDirection(step.y > 0 ? Facing_Down : Facing_Up);
    else
        SetDirection(Facing_Down);
}

void BaseActor::AdvanceStep() {
    SetState(State_Move, false);
    FaceStep();
    // Wide: a step of the largest speed the server can give passes the Fixed range.
    const lumora::i64 x = lumora::i64{pixel.x} + step.x;
    // Compared with the target before it is narrowed back to Fixed.
    const lumora::i64 y = lumora::i64{pixel.y} + step.y;
    bool reached;
    // Arrival means reaching or passing the centre in the direction of travel, so a speed that
    // does not divide the cell size evenly cannot step over it. A zero step counts as arrived and
    // thereby takes the next cell at once.
    if (step.x != 0)
        reached = step.x > 0 ? x >= next_pixel.x : x <= next_pixel.x;
    else if (step.y != 0)
        reached = step.y > 0 ? y >= next_pixel.y : y <= next_pixel.y;
    else
        reached = true;
    if (!reached) {
        // Short of the next cell's centre, so within the Fixed range.
        pixel.x = static_cast<Fixed>(x);
        pixel.y = static_cast<Fixed>(y);
        return;
    }
    // The logical cell changes here, at the end of the step. The pixel snaps to the centre and any
    // overshoot is dropped, so rounding does not add up over a long path.
    cell = next_cell;
    pixel = next_pixel;
    // With steps left the state remains moving, so the walk runs on without an idle frame between
    // cells.
    if (path.count == 0)
        SetState(State_Idle, false);
}

// --- Targets, speed, state ------------------------------------------------------------------------------

void BaseActor::SetTarget(BaseActor* actor) {
    if (actor == target)
        return;
    // Losing the target also ends the chase: the range is cleared and the path replaced by the
    // cell being entered. For a new target nothing is searched here; SelectNextStep does it at the
    // next cell.
    if (!actor) {
        attack_range = 0;
        MoveTo(next_cell, false);
    }
    target = actor;
}

// Keeps the id even when its actor is not in view: target_id is then set while target is null, and
// calling again with the same id repeats the lookup.
BaseActor* BaseActor::SetTargetId(u32 id) {
    if (id == 0) {
        // Either part may be set alone, so both are tested before there is nothing to do.
        if (target_id != 0 || target) {
            target_id = 0;
            SetTarget(nullptr);
        }
        return nullptr;
    }
    // The shortcut also needs the pointer to match the id; the id alone does not show that the
    // actor was found.
    if (id == target_id && target && static_cast<u32>(target->actor_id) == id)
        return target;
    target_id = id;
    LM_ASSERT(g_data && g_data->game_play, nullptr);
    BaseActor* found = g_data->game_play->FindActor(id);
    SetTarget(found);
    return found;
}

void BaseActor::ClearTarget() {
    if (target_id == 0)
        return;
    target_id = 0;
    SetTarget(nullptr);
}

void BaseActor::SetSpeed(Fixed new_speed) {
    if (speed == new_speed)
        return;
    // The step under way keeps its old vector; the new speed enters with the next
    // SetStepDirection.
    speed = new_speed;
    half_speed = lumora::FixedDiv(new_speed, 2 * lumora::kFixedOne);
}

// The local hero's range is mirrored to the debug display, so change it through this setter.
void BaseActor::SetAttackRange(i16 cells) {
    attack_range = cells;
    if (IsLocalHero() && g_data)
        g_data->debug_info.chase_range = static_cast<lumora::u16>(cells);
}

void BaseActor::SetState(i32 new_state, bool force) {
    // Death holds against ordinary changes: walking and HaltAtCell call this without force and are
    // ignored. A forced change to another state revives the actor, and alive is set again for
    // Update to return.
    if (state == State_Die) {
        if (!force)
            return;
        if (new_state != State_Die)
            alive = 1;
    } else if (state >= First_Attack_State && state <= Last_Attack_States && new_state == State_AB) {
        // State_AB does not interrupt an attack. The force flag makes no difference in this
        // branch.
        return;
    }
    // Entering State_Die does not clear alive here.
    state = new_state;
}

// --- Vitals and display values --------------------------------------------------------------------------

PlayerInfo* BaseActor::Panel() const {
    if (!g_data || !g_data->game_gui || !g_data->game_gui->menu_game)
        return nullptr;
    MenuGame* menu = g_data->game_gui->menu_game;
    // The own panel is looked at first; an actor in neither panel gives null, and callers then
    // skip the display.
    if (menu->own_info.actor == this)
        return &menu->own_info;
    if (menu->target_info.actor == this)
        return &menu->target_info;
    return nullptr;
}

void BaseActor::PushHealth() {
    if (PlayerInfo* panel = Panel())
        panel->UpdateHealthBar();
    // The group display is told by actor id, whether or not the actor has a panel, as a group
    // member need not be the current target.
    if (g_data && g_data->game_gui && g_data->game_gui->menu_game)
        g_data->game_gui->menu_game->UpdateGroupMemberHealth(static_cast<u32>(actor_id));
}

void BaseActor::PushEnergy() {
    if (PlayerInfo* panel = Panel())
        panel->UpdateEnergyBar();
    if (g_data && g_data->game_gui && g_data->game_gui->menu_game)
        g_data->game_gui->menu_game->UpdateGroupMemberEnergy(static_cast<u32>(actor_id));
}

i32 BaseActor::GetHealth() const {
    // The raw value can lie outside the range: 120 of 100 reads as 100, and after AddHealth(-10)
    // the raw 110 still reads as 100.
    return Clamped(health, max_health);
}

i32 BaseActor::GetEnergy() const {
    return Clamped(energy, max_energy);
}

void BaseActor::SetHealth(i16 value) {
    // Stored before the displays are told, since they are refreshed without being handed the new
    // value.
    health = value;
    PushHealth();
    if (IsLocalHero() && g_data && g_data->game_gui && g_data->game_gui->menu_char)
        g_data->game_gui->menu_char->UpdateVitals();
}

void BaseActor::SetMaxHealth(i16 value) {
    max_health = value;
    PushHealth();
}

void BaseActor::SetEnergy(i16 value) {
    energy = value;
    PushEnergy();
    if (IsLocalHero() && g_data && g_data->game_gui) {
        if (g_data->game_gui->menu_char)
            g_data->game_gui->menu_char->UpdateVitals();
        // The hotkeys depend on the hero's energy, so they are refreshed here; a change of health
        // does not touch them.
        if (g_data->game_gui->menu_radial_hotkeys)
            g_data->game_gui->menu_radial_hotkeys->UpdateAvailability();
    }
}

void BaseActor::SetMaxEnergy(i16 value) {
    max_energy = value;
    PushEnergy();
}

void BaseActor::AddHealth(i16 delta) {
    // Adds to the raw value, not the limited one from GetHealth, and goes through the setter so
    // that the displays follow.
    SetHealth(static_cast<i16>(health + delta));
}

void BaseActor::AddMaxHealth(i16 delta) {
    SetMaxHealth(static_cast<i16>(max_health + delta));
}

void BaseActor::AddEnergy(i16 delta) {
    SetEnergy(static_cast<i16>(energy + delta));
}

void BaseActor::AddMaxEnergy(i16 delta) {
    SetMaxEnergy(static_cast<i16>(max_energy + delta));
}

void BaseActor::SetClass(i32 new_class) {
    class_id = new_class;
    if (PlayerInfo* panel = Panel())
        panel->UpdatePortrait();
    if (IsLocalHero() && g_data && g_data->game_gui && g_data->game_gui->menu_char)
        g_data->game_gui->menu_char->RefreshHero();
}

void BaseActor::SetClassIcon(lumora::u16 icon_id) {
    lumora::Picture* st_class_icon =
        g_data && g_data->icons_table ? g_data->icons_table->GetIcon(icon_id) : nullptr;
    // Set even when the lookup gave nothing, so an old icon does not remain. Id 0 may legitimately
    // have no icon; another id must have one.
    class_icon = st_class_icon;
    if (icon_id != 0)
        LM_ASSERT(st_class_icon);
    if (PlayerInfo* panel = Panel())
        panel->UpdatePortrait();
}

void BaseActor::SetMode(i32 new_mode) {
    mode = new_mode;
    if (PlayerInfo* panel = Panel())
        panel->UpdateStatusMark();
}

void BaseActor::SetVisibility(i32 new_visibility) {
    visibility = new_visibility;
    // The cast turns a negative value into a huge one, so one comparison covers both ends. The
    // table has one-byte entries, which makes its sizeof the number of entries. On failure the
    // alpha keeps its former value.
    if (static_cast<u32>(new_visibility) >= sizeof(kVisibilityAlpha)) {
        lumora::ReportAssertFailure("false", __FILE__, __LINE__);
        return;
    }
    alpha = kVisibilityAlpha[new_visibility];
}

void BaseActor::SetNpcRole(i32 role) {
    if (role != npc_role) {
        LM_ASSERT(g_data && g_data->game_play);
        MarkersManager& markers = g_data->game_play->markers_manager;
        // Each sign is taken off, whichever the old role had, so two role signs cannot stand on
        // one actor.
        for (i32 marker : kRoleMarkers)
            markers.RemoveMarker(this, marker);
        if (role != 0) {
            // Role 5 gives marker 3. A role above 8 or below 0 gets MarkerTypes::Bad instead of
            // reading past the table, and role 0 shows no sign.
            const bool known = static_cast<u32>(role) <= static_cast<u32>(kMaxNpcRole);
            markers.AddMarker(this, known ? kRoleMarker[role] : MarkerTypes::Bad);
        }
    }
    npc_role = role;
}

void BaseActor::SetAttitude(i32 new_attitude) {
    attitude = new_attitude;
    // The name colour is refreshed in the target panel alone, and just while this actor is shown
    // there.
    if (g_data && g_data->game_gui && g_data->game_gui->menu_game &&
        g_data->game_gui->menu_game->target_info.actor == this)
        g_data->game_gui->menu_game->target_info.UpdateNameColour();
}

// --- Server actions -------------------------------------------------------------------------------------

void BaseActor::QueueAction(const ServerAction& action) {
    // Unknown actions are logged and dropped here, because DispatchReadyActions stops at one and
    // those behind it would not get their turn.
    if (action.action_id >= ServerActions::Count) {
        if (g_data && g_data->system) {
            lumora::String& line = g_data->system->line;
            line = "ERROR: Unknown server action ";
            line += lumora::UIntToStr(action.action_id);
            line += " for actor ";
            line += lumora::IntToStr(actor_id);
            g_data->system->Log(line);
        }
        return;
    }
    // Stored as a copy with its effects, so the sender's action may go away.
    action_queue.push_back(action);
}

void BaseActor::DispatchAction(const ServerAction& action) {
    LM_ASSERT(g_data && g_data->game_play);
    g_data->game_play->actions_manager.Dispatch(action);
}

void BaseActor::DispatchReadyActions() {
    u32 dispatched = 0;
    // A handler may queue on this actor: the queue is walked by index and each action is copied first.
    for (; dispatched < action_queue.size(); ++dispatched) {
        const ServerAction& head = action_queue[dispatched];
        if (head.action_id >= ServerActions::Count)
            break;
        // An action waits until the actor stands at a cell, unless it is held by a pause or brake
        // or is dead, as it would then not arrive. A cancellation need not wait, but still not
        // overtakes those ahead of it. A death handled in this loop releases the actions behind
        // it.
        const bool ready = head.action_id == ServerActions::SkillCancelled || !IsBetweenCells() ||
                           hit_pause > 0 || brake_counter > 0 || state == State_Die;
        if (!ready)
            break;
        const ServerAction action = head;
        DispatchAction(action);
    }
    // A handler may also have shortened the queue, for instance through ApplyQueuedActions. If
    // that cleared it during the first action, dispatched is 1 and the size 0, and erasing one
    // entry would run past the end.
    if (dispatched > action_queue.size())
        dispatched = action_queue.size();
    // Removed in one go after the loop, so the index stays right while handlers append.
    action_queue.erase(action_queue.begin(), action_queue.begin() + dispatched);
}

// Runs the whole queue without the readiness test. The size is read again on each pass, so actions
// that handlers add meanwhile are run too, before the queue is emptied.
void BaseActor::ApplyQueuedActions() {
    for (u32 i = 0; i < action_queue.size(); ++i) {
        const ServerAction action = action_queue[i];
        DispatchAction(action);
    }
    action_queue.clear();
}

// --- Counters -------------------------------------------------------------------------------------------

void BaseActor::IncBrakeCounter() {
    // A count and not a flag, so that overlapping brakes can end in any order; Update lets the
    // actor walk again at 0. Each increment needs its matching decrement.
    CountUp(brake_counter, "brake_counter++ < 255", __FILE__, __LINE__);
}
void BaseActor::DecBrakeCounter() {
    CountDown(brake_counter, "brake_counter-- > 0", __FILE__, __LINE__);
}
void BaseActor::IncScoutCounter() {
    // While this is above 0, UpdateBuffs ticks just the buffs of type Scout.
    CountUp(scout_counter, "scout_counter++ < 255", __FILE__, __LINE__);
}
void BaseActor::DecScoutCounter() {
    CountDown(scout_counter, "scout_counter-- > 0", __FILE__, __LINE__);
}
void BaseActor::IncFrozenCounter() {
    CountUp(frozen_counter, "frozen_counter++ < 255", __FILE__, __LINE__);
}
void BaseActor::DecFrozenCounter() {
    CountDown(frozen_counter, "frozen_counter-- > 0", __FILE__, __LINE__);
}

void BaseActor::RaiseHitPause(Fixed seconds) {
    // Pauses do not add up, the longer one wins: with half a second left, a new pause of 0.2
    // seconds changes nothing.
    if (seconds > hit_pause)
        hit_pause = seconds;
}

// --- Buffs ----------------------------------------------------------------------------------------------

namespace {

// The place of the id in ids, or ids.end().
lumora::u16* FindId(lumora::Vector<lumora::u16>& ids, lumora::u16 id) {
    lumora::u16* entry = ids.begin();
    while (entry != ids.end() && *entry != id)
        ++entry;
    return entry;
}

}  // namespace

void BaseActor::PushBuffs() {
    if (PlayerInfo* panel = Panel())
        panel->UpdateBuffIcons();
}

// Takes ownership of the buff on every path. Additions and removals can cross:
// buff_remove_candidates holds ids removed before their buff arrived, and buff_remove_confirm
// holds ids ended here whose RemoveBuff is still due.
void BaseActor::AddBuff(BaseBuff* buff, lumora::u16 buff_id) {
    lumora::u16* rc = FindId(buff_remove_candidates, buff_id);
    if (rc != buff_remove_candidates.end()) {
        // The removal came first, so the buff is not entered at all. Its visual effect is offered
        // to another buff of the same type before it is deleted, and the note is used up.
        TransferBuffFx(buff);
        delete buff;
        buff_remove_candidates.erase(rc, rc + 1);
        return;
    }
    // A refused buff is deleted all the same: the caller handed it over.
    if (FindId(buff_remove_confirm, buff_id) != buff_remove_confirm.end()) {
        lumora::ReportAssertFailure("r_conf == buff_remove_confirm.end()", __FILE__, __LINE__);
        delete buff;
        return;
    }
    // An id may be present once; inserting over it would lose the pointer to the owned buff.
    if (buffs.find(buff_id) != buffs.end()) {
        lumora::ReportAssertFailure("b == buffs.end()", __FILE__, __LINE__);
        delete buff;
        return;
    }
    buffs.insert(buff_id, buff);
    PushBuffs();
}

void BaseActor::RemoveBuff(lumora::u16 buff_id, i32 buff_type) {
    auto b = buffs.find(buff_id);
    lumora::u16* r_conf = FindId(buff_remove_confirm, buff_id);
    // The buff already ended here through ConfirmBuffRemoval, so this removal just settles the
    // note and no buff may be left under the id.
    if (r_conf != buff_remove_confirm.end()) {
        buff_remove_confirm.erase(r_conf, r_conf + 1);
        LM_ASSERT(b == buffs.end());
        return;
    }
    if (b == buffs.end()) {
        const lumora::u16* rc = FindId(buff_remove_candidates, buff_id);
        LM_ASSERT(rc == buff_remove_candidates.end());
        // The buff has not arrived yet: the id is noted so that a later AddBuff discards it.
        buff_remove_candidates.push_back(buff_id);
        return;
    }
    LM_ASSERT(b->value->Type() == buff_type);
    BaseBuff* buff = b->value;
    // Must precede the delete, so that another buff of the type can take over the visual effect
    // while the donor exists.
    TransferBuffFx(buff);
    buffs.erase(b);
    delete buff;
    PushBuffs();
}

// Ends a buff whose time ran out here, ahead of the removal by RemoveBuff. The id must be neither
// noted already nor awaiting a buff.
void BaseActor::ConfirmBuffRemoval(lumora::u16 buff_id) {
    const lumora::u16* rc = FindId(buff_remove_candidates, buff_id);
    LM_ASSERT(rc == buff_remove_candidates.end());
    const lumora::u16* r_conf = FindId(buff_remove_confirm, buff_id);
    LM_ASSERT(r_conf == buff_remove_confirm.end());
    // Without this note the later RemoveBuff would find no buff and take its id for an early
    // removal, which would then swallow the next buff with that id.
    buff_remove_confirm.push_back(buff_id);
    auto b = buffs.find(buff_id);
    LM_ASSERT(b != buffs.end());
    BaseBuff* buff = b->value;
    TransferBuffFx(buff);
    buffs.erase(b);
    delete buff;
    PushBuffs();
}

// Several buffs of one type share a single visual effect held by one of them. When the holder
// goes, the effect passes to the first other buff of that type; if there is none, it stays with
// the donor.
void BaseActor::TransferBuffFx(BaseBuff* donor_buff) {
    LM_ASSERT(donor_buff);
    if (donor_buff->FX() == 0)
        return;
    for (auto it = buffs.begin(); it != buffs.end(); ++it) {
        BaseBuff* acceptor_buff = it->value;
        if (acceptor_buff == donor_buff || acceptor_buff->Type() != donor_buff->Type())
            continue;
        // Two holders of one type would break that sharing, and the acceptor's own effect would be
        // overwritten.
        LM_ASSERT(acceptor_buff->FX() == 0);
        acceptor_buff->SetFX(donor_buff->FX());
        // Cleared so that donor and acceptor do not both hold the same visual effect when the
        // donor is deleted.
        donor_buff->SetFX(0);
        return;
    }
}

BaseBuff* BaseActor::FindBuffById(lumora::u16 buff_id) const {
    auto b = buffs.find(buff_id);
    return b == buffs.end() ? nullptr : b->value;
}

BaseBuff* BaseActor::FindBuffByType(i32 buff_type) const {
    // With several buffs of the type, the first in the map's order is returned.
    for (auto it = buffs.begin(); it != buffs.end(); ++it) {
        if (it->value->Type() == buff_type)
            return it->value;
    }
    return nullptr;
}

void BaseActor::ClearBuffs() {
    // A buff's destruction may reach the owner: the map is emptied before the buffs are deleted.
    lumora::Vector<BaseBuff*> doomed;
    doomed.reserve(buffs.size());
    for (auto it = buffs.begin(); it != buffs.end(); ++it)
        doomed.push_back(it->value);
    buffs.clear();
    // The notes go too, so an old id cannot discard or settle a buff that comes later.
    buff_remove_candidates.clear();
    buff_remove_confirm.clear();
    for (BaseBuff* buff : doomed)
        delete buff;
    PushBuffs();
}

void BaseActor::UpdateBuffs() {
    lumora::Vector<lumora::u16> expired;
    // Read once before the loop, so a change of the counter during a tick does not split the
    // update. Skipped buffs are paused and keep their remaining time.
    const bool scouting = scout_counter > 0;
    for (auto it = buffs.begin(); it != buffs.end(); ++it) {
        if (scouting && it->value->Type() != BuffTypes::Scout)
            continue;
        // Expired ids are collected first, because ConfirmBuffRemoval erases from the map this
        // loop is walking.
        if (!it->value->Tick())
            expired.push_back(it->key);
    }
    for (lumora::u16 id : expired)
        ConfirmBuffRemoval(id);
    // Taken after the removals, so the debug figures show the state at the end of this update.
    if (IsLocalHero() && g_data) {
        g_data->debug_info.buff_count = static_cast<lumora::u16>(buffs.size());
        g_data->debug_info.buffs_to_remove = static_cast<lumora::u16>(buff_remove_candidates.size());
        g_data->debug_info.removals_confirmed = static_cast<lumora::u16>(buff_remove_confirm.size());
    }
}
