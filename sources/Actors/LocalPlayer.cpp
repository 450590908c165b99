// LocalPlayer: the own hero's values and the cursor commands turned into game server requests.
#include "sources/Actors/LocalPlayer.h"

#include <cstring>

#include "engine/system/assert.h"
#include "sources/Actions_Effects/SkillsManager.h"
#include "sources/Actors/BaseCorpse.h"
#include "sources/Console.h"
#include "sources/Cursor.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuChar.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuRadial_Hotkeys.h"
#include "sources/GameGui/MenuRadial_ItemOperations1.h"
#include "sources/GameGui/MenuTargets.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/GamePlay.h"
#include "sources/GameProject.h"
#include "sources/GlobalData.h"
#include "sources/InteractiveObjects/InteractiveObject.h"
#include "sources/LocationLoader.h"
#include "sources/Network/ClientPackets.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/ItemData.h"
#include "sources/Tables/ItemRules.h"
#include "sources/Tables/SkillData.h"

using lumora::i16;
using lumora::i32;
using lumora::Point;
using lumora::u16;
using lumora::u32;
using lumora::u8;

// An assertion under the text the log shows for it.
#define LP_CHECK(condition, text, ...)                               \
    do {                                                             \
        if (!(condition)) {                                          \
            ::lumora::ReportAssertFailure(text, __FILE__, __LINE__); \
            return __VA_ARGS__;                                      \
        }                                                            \
    } while (0)

namespace {

// The marker and tint that show the current target.
constexpr i32 kTargetMarker = 1;
// SetTarget adds this to each colour of a new target's tint and puts back 0 when the target
// changes.
constexpr i32 kTargetTint = 40;
constexpr i32 kLocalHeroAttitude = 4;
// The grid's last cell on each axis.
constexpr i16 kLastCell = 27;

// The limit is 255 although the field could hold more: 254 becomes 255, and a further call reports
// the expression and leaves 255.
void CountUp(u16& counter, const char* expression, int line) {
    if (counter == 255)
        lumora::ReportAssertFailure(expression, __FILE__, line);
    else
        ++counter;
}

// The result says whether the count changed, so that DecBondCounter can skip its refresh after a
// refused step.
bool CountDown(u16& counter, const char* expression, int line) {
    if (counter == 0) {
        lumora::ReportAssertFailure(expression, __FILE__, line);
        return false;
    }
    --counter;
    return true;
}

// DoTargetAction relies on this test before it casts an object to BaseActor. It accepts the class
// ids 2, 3, 4 and 5.
bool IsHeroOrMonster(i32 class_id) {
    return ObjectClassID::IsCollected(class_id) || ObjectClassID::IsSolid(class_id);
}

}  // namespace

LocalPlayer::LocalPlayer() {
    attitude = kLocalHeroAttitude;
}

// Null data, or data without a game_play, leaves net_client and cursor null. ApplyCursorCommand
// asserts both before it uses them, so Init must have run with a live session before a command can
// work.
void LocalPlayer::Init(GlobalData* data) {
    Player::Init(data);
    inventory.g_data = data;
    system = data ? data->system : nullptr;
    GamePlay* play = data ? data->game_play : nullptr;
    net_client = play ? &play->net_client : nullptr;
    cursor = play ? &play->cursor : nullptr;
}

i32 LocalPlayer::Update() {
    // The command runs before Player::Update, so a walk or state change it starts is already taken
    // up in the same step.
    if (g_data && g_data->game_gui && g_data->game_gui->menu_game && g_data->game_gui->menu_game->tap_pending)
        ApplyCursorCommand();
    return Player::Update();
}

// The comparison and the removal need the old target, so the base call comes last. Choosing the
// same actor again leaves marker and tint alone, and a null actor just removes them from the old
// one.
void LocalPlayer::SetTarget(BaseActor* actor) {
    if (actor != target && g_data && g_data->game_play) {
        MarkersManager& markers = g_data->game_play->markers_manager;
        if (target) {
            markers.RemoveMarker(target, kTargetMarker);
            target->tint.SetAll(0);
        }
        if (actor) {
            markers.AddMarker(actor, kTargetMarker);
            actor->tint.SetAll(kTargetTint);
        }
    }
    BaseActor::SetTarget(actor);
}

// The range depends on the coming action: 0 for a walk, the weapon's or the skill's own range for
// a strike or a cast. Attack calls this with the state from GetAttackState before it sets the
// target.
i16 LocalPlayer::UpdateAttackRange(i32 action_state) {
    i16 range;
    switch (action_state) {
        case State_Move:
            range = 0;
            break;
        case State_Attack_Primary: {
            const ItemData* main_hand = equipment[HeroDollSlots::MainHand];
            // The weapon's range counts only while the hero is not disarmed. A bow with range 8
            // gives 8 at disarm_counter 0, but 1 at disarm_counter 1, the same as an empty hand or
            // a melee weapon.
            range = disarm_counter == 0 && main_hand && main_hand->IsRangedWeapon()
                        ? static_cast<i16>(main_hand->Range())
                        : 1;
            break;
        }
        case State_Attack_Secondary:
            range = 1;
            break;
        // This state keeps the range set earlier, so it returns without reaching SetAttackRange.
        case State_AT:
            return attack_range;
        case State_Cast: {
            LM_ASSERT(g_data && g_data->game_play, 0);
            const u32 selected = g_data->game_play->skills_manager.SelectedSkill();
            // The range comes from the table row of the skill selected at this moment, so the
            // selection must be made before the call.
            const SkillData* skill_data =
                g_data->skills_table ? g_data->skills_table->Find(selected) : nullptr;
            LM_ASSERT(skill_data, 0);
            range = static_cast<i16>(skill_data->range);
            break;
        }
        default:
            LM_ASSERT(false, 0);
    }
    SetAttackRange(range);
    return range;
}

// --- Values ---------------------------------------------------------------------------------------------

u8 LocalPlayer::GetResist(u32 n_resist) const {
    // With five damage types the valid indexes are 0 to 4. Index 5 is reported and answered with 0
    // instead of reading past the array.
    LP_CHECK(n_resist < kDamageTypes, "DamageTypes::IsValid(n_resist)", 0);
    return resists[n_resist];
}

u8 LocalPlayer::GetPower(u32 n_power) const {
    LP_CHECK(n_power < kDamageTypes, "DamageTypes::IsValid(n_power)", 0);
    return powers[n_power];
}

// The parameter is really a pointer, so the caller must provide five readable bytes. The menu is
// refreshed after the copy so that it finds the new values.
void LocalPlayer::SetResists(const u8 values[kDamageTypes]) {
    memcpy(resists, values, kDamageTypes);
    if (g_data && g_data->game_gui && g_data->game_gui->menu_char)
        g_data->game_gui->menu_char->UpdateResists();
}

void LocalPlayer::SetPowers(const u8 values[kDamageTypes]) {
    memcpy(powers, values, kDamageTypes);
    if (g_data && g_data->game_gui && g_data->game_gui->menu_char)
        g_data->game_gui->menu_char->UpdatePowers();
}

// The points are the source and the rank is derived from them, so both are set here together. The
// vitals are redrawn last, when both values agree.
void LocalPlayer::SetReputation(i32 points) {
    reputation = points;
    SetRank(ReputationRank(points));
    if (g_data && g_data->game_gui && g_data->game_gui->menu_char)
        g_data->game_gui->menu_char->UpdateVitals();
}

// Stores the amounts without refreshing a menu, unlike the neighbouring setters.
void LocalPlayer::SetCash(u32 new_gold, u32 new_second_cash) {
    gold = new_gold;
    second_cash = new_second_cash;
}

void LocalPlayer::SetStatBytes(u8 first, u8 second) {
    stat_bytes[0] = first;
    stat_bytes[1] = second;
    if (g_data && g_data->game_gui && g_data->game_gui->menu_char)
        g_data->game_gui->menu_char->UpdateStatBytes();
}

// The caller must provide all 32 bytes, since the size in the parameter is not checked.
void LocalPlayer::SetArenaBlock(const u8 block[kArenaBlockSize]) {
    memcpy(arena_block, block, kArenaBlockSize);
}

// Locks from several effects add up, so each raise needs its own DecControlLockCounter. With two
// locks the first release leaves 1, and ApplyCursorCommand still refuses commands.
void LocalPlayer::IncControlLockCounter() {
    CountUp(control_lock_counter, "control_lock_counter++ < 255", __LINE__);
}

void LocalPlayer::DecControlLockCounter() {
    CountDown(control_lock_counter, "control_lock_counter-- > 0", __LINE__);
}

void LocalPlayer::IncBondCounter() {
    // At the limit nothing has changed, so the method leaves before the refresh.
    if (bond_counter == 255) {
        lumora::ReportAssertFailure("bond_counter++ < 255", __FILE__, __LINE__);
        return;
    }
    ++bond_counter;
    // The refresh follows the increment so that the menus decide by the new count.
    RefreshItemUse();
}

void LocalPlayer::DecBondCounter() {
    if (CountDown(bond_counter, "bond_counter-- > 0", __LINE__))
        RefreshItemUse();
}

// Either menu may be absent, for instance while the GUI is not fully built, so each is tested by
// itself.
void LocalPlayer::RefreshItemUse() {
    GameGui* gui = g_data ? g_data->game_gui : nullptr;
    if (!gui)
        return;
    if (gui->menu_radial_hotkeys)
        gui->menu_radial_hotkeys->UpdateAvailability();
    if (gui->menu_radial_item_operations1)
        gui->menu_radial_item_operations1->UpdateButtons();
}

// --- Commands -------------------------------------------------------------------------------------------

const lumora::Vector3s& LocalPlayer::CurrentLocation() const {
    // The pointers are not tested here: callers must come through a path that has checked g_data
    // and game_play. The reference follows the session's location, so GoToExit takes a copy before
    // working out the neighbour.
    return g_data->game_play->location.world_pos;
}

const Point& LocalPlayer::CursorCell() const {
    return cursor->CellPosition();
}

bool LocalPlayer::FlashMode() const {
    // Without a console the mode counts as off. It decides in TakeLayerExit and GoToExit whether
    // the location change is requested at once or a stop is sent.
    return g_data->console && (g_data->console->flags & kConsoleFlash) != 0;
}

// A hero stepping into cell (5,4) on the way to goal (9,4) gives (5,4); a standing hero gives
// (9,4).
Point LocalPlayer::MoveStart(const Point& goal) const {
    return state == State_Move ? next_cell : goal;
}

// Talk, Loot and TradeInvite end here after sending their request. The range is set before MoveTo
// so that the walk starts with the right stopping distance.
void LocalPlayer::Approach() {
    ClearTarget();
    SetAttackRange(1);
    MoveTo(CursorCell(), false);
}

// Works in two stages. Walking, layer passages and the entrance need just a cell and are finished
// in the switch. The other known commands go on to collect the objects under the cursor, and the
// number found decides what happens.
void LocalPlayer::ApplyCursorCommand() {
    // A dead or locked hero drops the command; it is not kept for later.
    if (state == State_Die || control_lock_counter > 0)
        return;
    LM_ASSERT(g_data && g_data->game_play && cursor && net_client);
    const i32 command = cursor->Command();
    switch (command) {
        case CursorActions::Walk:
            // The bond stops this command alone; the other cases are not held back by it here.
            if (bond_counter > 0)
                return;
            // The request is built before MoveTo, because MoveStart reads state and next_cell as
            // they stand before the new walk.
            SendMove(*net_client, CursorCell(), MoveStart(CursorCell()), CurrentLocation());
            ClearTarget();
            MoveTo(CursorCell(), false);
            return;
        case CursorActions::LayerDown:
        case CursorActions::LayerUp:
            TakeLayerExit(command);
            return;
        case CursorActions::Enter:
            EnterFromBelow();
            return;
        // These commands act on an object, so they leave the switch and share the target search
        // below.
        case CursorActions::UseSkill:
        case CursorActions::ExitDown:
        case CursorActions::ExitUp:
        case CursorActions::ExitLeft:
        case CursorActions::ExitRight:
        case CursorActions::Attack:
        case CursorActions::Talk:
        case CursorActions::Interact:
        case CursorActions::Loot:
        case CursorActions::GroupInvite:
        case CursorActions::TradeInvite:
            break;
        default:
            return;
    }
    // With three objects under the cursor the user gets the target list and nothing is sent yet.
    // With one, its action runs at once. With none, just a selected skill can still do something.
    const i32 found = cursor->CollectTargets();
    if (found > 1) {
        GameGui* gui = g_data->game_gui;
        if (gui && gui->menu_game && gui->menu_targets)
            gui->menu_game->ShowForm(gui->menu_targets);
    } else if (found == 1) {
        // The entry carries its own action, and DoTargetAction goes by that rather than by the
        // cursor's command.
        DoTargetAction(cursor->Targets()[0]);
    } else if (command == CursorActions::UseSkill) {
        UseSelectedSkillUntargeted();
    }
}

// A layer is one step in z: from z 2, LayerDown leads to 1 and LayerUp to 3. The walk to the
// arrival cell starts whether or not that location exists.
void LocalPlayer::TakeLayerExit(i32 command) {
    lumora::Vector3s goal = CurrentLocation();
    goal.z = static_cast<i16>(goal.z + (command == CursorActions::LayerDown ? -1 : 1));
    const Point arrival = cursor->LayerArrivalCell();
    if (g_data->location_loader && g_data->location_loader->LocationExists(goal)) {
        if (FlashMode())
            SendChangeLocation(*net_client, arrival, goal);
        else
            SendStop(*net_client, CursorCell(), CurrentLocation());
    } else {
        ShowErrorMessage(g_data, kMissingLocationString, static_cast<i32>(MessageSeverity::Info));
    }
    ClearTarget();
    MoveTo(arrival, false);
}

// The request names the entrance cell under the cursor, while the hero walks to the approach cell
// found below it.
void LocalPlayer::EnterFromBelow() {
    Point approach;
    // A column without a zone cell below the entrance leaves nothing to walk to.
    if (!cursor->FindEntranceApproach(approach))
        return;
    // Sent only once an approach cell is known, so a failed search has no effect on server, target
    // or walk.
    SendChase(*net_client, CursorCell(), CurrentLocation());
    ClearTarget();
    MoveTo(approach, false);
}

// Dispatches one target by its action. The target list may call this directly, so the class is
// tested again here: the casts below are valid just for the classes each case accepts.
void LocalPlayer::DoTargetAction(const CursorTarget& cursor_target) {
    BaseObject* target_object = cursor_target.object;
    LP_CHECK(target_object, "target");
    const i32 class_id = target_object->GetClassID();
    switch (cursor_target.action) {
        case CursorActions::UseSkill:
            // The same skill command covers living targets and fresh corpses, which take different
            // paths because a corpse cannot become the hero's target.
            if (IsHeroOrMonster(class_id))
                UseSkillOnTarget(static_cast<BaseActor*>(target_object));
            else if (class_id == ObjectClassID::OCID_PlayerCorpseFresh)
                UseSkillOnCorpse(target_object);
            else
                LM_ASSERT(false);
            return;
        case CursorActions::ExitDown:
        case CursorActions::ExitUp:
        case CursorActions::ExitLeft:
        case CursorActions::ExitRight:
            GoToExit(target_object);
            return;
        case CursorActions::Attack: {
            const bool is_attackeable = IsHeroOrMonster(class_id);
            LM_ASSERT(is_attackeable);
            Attack(static_cast<BaseActor*>(target_object));
            return;
        }
        case CursorActions::Talk: {
            const bool is_talkable = IsHeroOrMonster(class_id);
            LM_ASSERT(is_talkable);
            Talk(static_cast<u32>(static_cast<BaseActor*>(target_object)->actor_id));
            return;
        }
        case CursorActions::Interact: {
            const bool is_interactable = class_id == ObjectClassID::OCID_IAObject;
            LM_ASSERT(is_interactable);
            UseIAObject(target_object);
            return;
        }
        case CursorActions::Loot: {
            // Accepts class ids 2, 7, 8 and 9. Id 2 is the one that is not a corpse, hence the
            // separate cast below.
            const bool is_lootable = ObjectClassID::IsLootable(class_id);
            LM_ASSERT(is_lootable);
            // A hero-looking character has no corpse id: the request names it by its actor id.
            if (class_id == ObjectClassID::OCID_Player)
                Loot(static_cast<u32>(static_cast<BaseActor*>(target_object)->actor_id));
            else
                Loot(static_cast<BaseCorpse*>(target_object)->corpse_id);
            return;
        }
        case CursorActions::GroupInvite:
            // GroupInvite and TradeInvite take a Player, and the three hero classes are the ones
            // this cast holds for.
            LM_ASSERT(ObjectClassID::IsCollected(target_object->GetClassID()));
            GroupInvite(static_cast<Player*>(target_object));
            return;
        case CursorActions::TradeInvite:
            LM_ASSERT(ObjectClassID::IsCollected(target_object->GetClassID()));
            TradeInvite(static_cast<Player*>(target_object));
            return;
        default:
            return;
    }
}

void LocalPlayer::Attack(BaseActor* actor) {
    LP_CHECK(actor, "target");
    // Tapping the current target again sends no second request and does not restart the pursuit.
    if (actor == target)
        return;
    SendAction(*net_client, static_cast<u16>(actor->actor_id), actor->CellPosition(), CLIENT_ACTION_ATTACK, 0,
               CurrentLocation());
    // The range is settled before the target is set, so the pursuit starts with the distance of
    // the chosen hand: a bow in the main hand gives the primary state and the bow's range.
    UpdateAttackRange(GetAttackState());
    SetTargetId(static_cast<u32>(actor->actor_id));
}

// The packet carries the id in 16 bits, as do the other requests that name an object. The walk
// goes to the tapped cell.
void LocalPlayer::Talk(u32 id) {
    SendAction(*net_client, static_cast<u16>(id), CursorCell(), CLIENT_ACTION_TALK, 0, CurrentLocation());
    Approach();
}

// The request names the object's own cell, but the walk goes to the cell under the cursor. It does
// the steps of Approach itself because MoveTo gets true here and false in Approach.
void LocalPlayer::UseIAObject(BaseObject* ia_object) {
    LM_ASSERT(ia_object);
    const u16 object_id = static_cast<IAObject*>(ia_object)->object_id;
    SendAction(*net_client, object_id, ia_object->CellPosition(), CLIENT_ACTION_INTERACT, 0,
               CurrentLocation());
    ClearTarget();
    SetAttackRange(1);
    MoveTo(CursorCell(), true);
}

// The id is an actor id for class OCID_Player and a corpse id otherwise; DoTargetAction picks it.
void LocalPlayer::Loot(u32 id) {
    SendLoot(*net_client, static_cast<u16>(id), CursorCell(), CurrentLocation());
    Approach();
}

void LocalPlayer::TradeInvite(Player* player) {
    LM_ASSERT(player);
    MenuGame* menu_game = g_data->game_gui ? g_data->game_gui->menu_game : nullptr;
    // An invitation is valid only while the menu waits for one. In another mode, or without a
    // menu, the check reports and returns before anything is sent.
    LP_CHECK(menu_game && menu_game->Mode() == MenuGame::TradeInvite,
             "g_data->game_gui->menu_game->Mode() == MenuGame::TradeInvite");
    SendAction(*net_client, static_cast<u16>(player->actor_id), CursorCell(), CLIENT_ACTION_TRADE_INVITE, 0,
               CurrentLocation());
    // Leaving the mode makes one choice send one invitation; the next needs the mode to be entered
    // again.
    menu_game->SetMode(MenuGame::Normal);
    Approach();
}

// Follows the same mode rule as TradeInvite, but the hero does not walk to the invited player and
// keeps its target.
void LocalPlayer::GroupInvite(Player* player) {
    LM_ASSERT(player);
    MenuGame* menu_game = g_data->game_gui ? g_data->game_gui->menu_game : nullptr;
    LP_CHECK(menu_game && menu_game->Mode() == MenuGame::GroupInvite,
             "g_data->game_gui->menu_game->Mode() == MenuGame::GroupInvite");
    SendGroupInvite(*net_client, static_cast<u16>(player->actor_id));
    menu_game->SetMode(MenuGame::Normal);
}

void LocalPlayer::UseSkillOnTarget(BaseActor* actor) {
    LP_CHECK(actor, "target");
    SkillsManager& skills = g_data->game_play->skills_manager;
    LM_ASSERT(g_data->game_play->skills_manager.SkillSelected());
    // While an earlier skill is pending the tap is dropped, with the target left as it was.
    if (skills.SkillPending())
        return;
    skills.UseSkill(actor);
    const SkillData* skill_data =
        g_data->skills_table ? g_data->skills_table->Find(skills.SelectedSkill()) : nullptr;
    LM_ASSERT(skill_data);
    LM_ASSERT(skill_data->usage_type != SkillUsageTypes::ActiveCorpse);
    // A skill on the hero itself has no use for the tapped actor, so the current target stays.
    if (skill_data->usage_type == SkillUsageTypes::ActiveSelf)
        return;
    // Without this test the hero would become its own target. A friend skill on another actor goes
    // on and targets that actor.
    if (skill_data->usage_type == SkillUsageTypes::ActiveFriend && actor == this)
        return;
    SetTargetId(static_cast<u32>(actor->actor_id));
}

// Checks that the selected skill is one for corpses before changing anything. The old target is
// cleared first, then the skill is started and the hero walks to the corpse's cell.
void LocalPlayer::UseSkillOnCorpse(BaseObject* corpse) {
    LM_ASSERT(corpse);
    SkillsManager& skills = g_data->game_play->skills_manager;
    LM_ASSERT(g_data->game_play->skills_manager.SkillSelected());
    if (skills.SkillPending())
        return;
    const SkillData* skill_data =
        g_data->skills_table ? g_data->skills_table->Find(skills.SelectedSkill()) : nullptr;
    LM_ASSERT(skill_data);
    LM_ASSERT(skill_data->usage_type == SkillUsageTypes::ActiveCorpse);
    ClearTarget();
    skills.UseSkillOnCorpse(corpse);
    MoveTo(corpse->CellPosition(), false);
}

// Reached when a skill tap finds no object. Only a skill of type ActiveNow runs without one, and a
// null target tells the manager so; for other types the tap does nothing.
void LocalPlayer::UseSelectedSkillUntargeted() {
    SkillsManager& skills = g_data->game_play->skills_manager;
    LM_ASSERT(g_data->game_play->skills_manager.SkillSelected());
    if (skills.SkillPending())
        return;
    const SkillData* skill =
        g_data->skills_table ? g_data->skills_table->Find(skills.SelectedSkill()) : nullptr;
    LM_ASSERT(skill);
    if (skill->usage_type != SkillUsageTypes::ActiveNow)
        return;
    ClearTarget();
    skills.UseSkill(nullptr);
}

// The edge on which the exit lies gives the direction. An exit at (27,12) leads to x + 1 and
// arrives at (0,12); one at (8,0) leads to y - 1 and arrives at (8,27).
void LocalPlayer::GoToExit(BaseObject* location_exit) {
    LM_ASSERT(location_exit);
    const Point exit_cell = location_exit->CellPosition();
    const lumora::Vector3s here = CurrentLocation();
    // These start values stay when the exit lies on no edge: the location is then the current one
    // and the arrival cell the exit itself.
    lumora::Vector3s neighbour = here;
    Point arrival = exit_cell;
    // The x edges are tested before the y edges, so a corner such as (27,0) counts as an exit in
    // x.
    if (exit_cell.x >= kLastCell) {
        neighbour.x = static_cast<i16>(here.x + 1);
        arrival = {0, exit_cell.y};
    } else if (exit_cell.x == 0) {
        neighbour.x = static_cast<i16>(here.x - 1);
        arrival = {kLastCell, exit_cell.y};
    } else if (exit_cell.y >= kLastCell) {
        neighbour.y = static_cast<i16>(here.y + 1);
        arrival = {exit_cell.x, 0};
    } else if (exit_cell.y == 0) {
        neighbour.y = static_cast<i16>(here.y - 1);
        arrival = {exit_cell.x, kLastCell};
    }
    // Unlike the arrival cell, which the server needs for the change, the walk below goes to the
    // exit cell in the current location.
    if (g_data->location_loader && g_data->location_loader->LocationExists(neighbour)) {
        if (FlashMode())
            SendChangeLocation(*net_client, arrival, neighbour);
        else
            SendStop(*net_client, exit_cell, here);
    } else {
        ShowErrorMessage(g_data, kMissingLocationString, static_cast<i32>(MessageSeverity::Info));
        // Without a neighbour the tap becomes an ordinary walk to the exit cell, so the server is
        // told of that walk.
        SendMove(*net_client, exit_cell, MoveStart(exit_cell), here);
    }
    ClearTarget();
    MoveTo(exit_cell, false);
}

// Once ~Player runs, virtual calls no longer reach the overrides of this class. Its own ClearBuffs
// then comes after this one.
LocalPlayer::~LocalPlayer() {
    ClearBuffs();
}

BaseActor* SessionLocalPlayer(const GlobalData* g_data) {
    return g_data && g_data->game_play ? g_data->game_play->local_player : nullptr;
}

// The session may hold a hero of another class, so the cast is made only after IsLocalHero agrees.
LocalPlayer* LocalHero(GlobalData* g_data) {
    BaseActor* hero = SessionLocalPlayer(g_data);
    return hero && hero->IsLocalHero() ? static_cast<LocalPlayer*>(hero) : nullptr;
}
