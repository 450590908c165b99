// GamePlay: the session on one game server.
#include "sources/GamePlay.h"

#include <cstring>

#include "engine/core/text.h"
#include "engine/render/font.h"
#include "engine/render/render2d.h"
#include "engine/system/assert.h"
#include "engine/system/system.h"
#include "sources/Actors/BaseActor.h"
#include "sources/Actors/Player.h"
#include "sources/Actors/PlayerCorpse.h"
#include "sources/Actors/PlayerCorpseStale.h"
#include "sources/Actors/SolidCorpse.h"
#include "sources/Actors/SolidMonster.h"
#include "sources/Animation/DrawAnimationFrame.h"
#include "sources/Animation/MonsterAnimation.h"
#include "sources/Cache.h"
#include "sources/DebugInfo.h"
#include "sources/GameConfig.h"
#include "sources/GameGraphics.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuHeroChoose.h"
#include "sources/GameGui/MenuRadial_Hotkeys.h"
#include "sources/GameGui/MenuRadial_ItemOperations1.h"
#include "sources/GameGui/MenuTargets.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/GameProject.h"
#include "sources/GlobalData.h"
#include "sources/LocationLoader.h"
#include "sources/Network/ClientPackets.h"
#include "sources/Network/Sha256.h"
#include "sources/Sound/SoundManager.h"
#include "sources/Tables/ClassData.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/ItemRules.h"
#include "sources/Tables/MonsterData.h"

using namespace lumora;

namespace {

constexpr i32 kError = static_cast<i32>(MessageSeverity::Error);

// Menu strings of the session's own failures.
constexpr i32 kStringConnectFailed = 41;
constexpr i32 kStringConnectionLost = 42;
constexpr i32 kStringInitFailed = 43;

// What one update step takes off a Fixed timer: a thirtieth of a second.
constexpr Fixed kStepSeconds = 2184;
// The longest cooldown a Fixed holds in whole seconds.
constexpr i32 kMaxCooldownSeconds = 0x7FFF;

// Where the message lines are drawn.
constexpr i32 kMessageLinesX = 10;
constexpr i32 kMessageLinesY = 42;
constexpr i32 kMessageLineHeight = 18;

// Both marker sizes of a hero corpse.
constexpr lumora::u8 kHeroMarkerSize = 3;

// Makes the corpse active and stores it, replacing a corpse of its id.
void StoreCorpse(GamePlay& play, BaseCorpse* corpse) {
    // The caller hands over ownership here. The corpse must not be in the map yet: storing the
    // same pointer a second time would make the next line delete it before it is inserted again.
    corpse->active = 1;
    // A corpse of the same id goes first: the map owns one corpse per id.
    play.RemoveCorpse(play.FindCorpse(corpse->corpse_id));
    // FindCorpse gives null for a new id and RemoveCorpse returns at once on null, so the key is
    // free at this point whether or not an older corpse was there.
    play.corpses.insert(corpse->corpse_id, corpse);
}

// The corpse record of a hero: its corpse id, its cell and its owner.
AddCorpseRecord HeroCorpseRecord(const BaseActor& actor) {
    // The fields not filled below keep what the record starts with. AddCorpse tests is_monster
    // first, so taking its hero branch depends on that field starting out clear.
    AddCorpseRecord record;
    record.corpse_id = actor.corpse_data.corpse_id;
    record.cell[0] = static_cast<u8>(actor.CellPosition().x);
    record.cell[1] = static_cast<u8>(actor.CellPosition().y);
    record.owner_id = static_cast<u16>(actor.corpse_data.owner_id);
    return record;
}

// Where the labels sit over an actor's position, in pixels.
constexpr i32 kNameAbove = 40;
constexpr i32 kRankAbove = 46;
// With names shown the icon moves up to clear the name. For an actor at y 200 the name is drawn at
// 160 and the icon at 140; without names the icon sits at 154.
constexpr i32 kRankAboveName = 60;
constexpr i32 kRankLeft = 5;

// The actor's name in font_5b centred over its position under the tint.
void DrawActorName(GlobalData* g_data, const BaseActor& actor, const ColorShift& tint) {
    Font* font = g_data->font_5b;
    // The font object is shared through g_data, so its tint is put back at the end; otherwise the
    // next text drawn in font_5b would take this actor's colour.
    const ColorShift saved = font->color_shift;
    font->color_shift = tint;
    i32 width = 0;
    i32 height = 0;
    font->GetTextSize(actor.name.c_str(), width, height);
    // Positions are fixed-point with 16 fraction bits, so the shift gives whole pixels. Half the
    // even part of the width goes to the left of the actor: a name 37 pixels wide starts 18 pixels
    // left of its position.
    const i32 x = (actor.PixelPosition().x >> 16) - (width & ~1) / 2;
    font->DrawText(actor.name.c_str(), x, (actor.PixelPosition().y >> 16) - kNameAbove);
    font->color_shift = saved;
}

// The small rank icon's picture of a hero: rank 0 has none of its own, ranks past the last show the last.
constexpr i32 kLastRank = 11;
Picture* SmallRankIcon(GlobalData* g_data, i32 faction, i32 rank) {
    rank = rank < 0 ? 0 : (rank > kLastRank ? kLastRank : rank);
    // Factions 2 and 4 share icon set 0 and the others use set 1. Faction 4 with rank 15, for
    // example, asks for icon 11 of set 0.
    const i32 alliance = faction == 2 || faction == 4 ? 0 : 1;
    return g_data->game_graphics->GetSmallRankIcon(alliance, rank);
}

}  // namespace

GamePlay::GamePlay() {
    RegisterPacketHandlers();
}

GamePlay::~GamePlay() {
    // Markers and darts go first, while the actors, corpses and objects of the world still exist.
    markers_manager.Clear();
    ClearDarts();
    // Actors go before the managers their buffs reach, and the local hero last: the buffs of the others
    // ask for it when they end. The local hero belongs to the session also while it is out of the world.
    for (auto it = actors.begin(); it != actors.end(); ++it) {
        ForgetOnScreen(it->value);
        // While it lives the local hero is in the map as well as in local_player. It is skipped
        // here because it gets its own delete below, and two deletes of one object would corrupt
        // the heap.
        if (it->value != local_player)
            delete it->value;
    }
    actors.clear();
    if (local_player)
        ForgetOnScreen(local_player);
    delete local_player;
    // What runs later in the teardown, the destructors of the members included, then finds no
    // local hero instead of a pointer to a deleted one.
    local_player = nullptr;
    DeleteCorpsesAndObjects();
    // A session that was never initialised owns nothing outside itself.
    if (!g_data)
        return;
    // The party bars point at the members, which go with the session.
    if (g_data->game_gui && g_data->game_gui->menu_game)
        g_data->game_gui->menu_game->ClearGroupMemberBars();
    // The hotkeys are stored under the server's name, so a session without a name has nowhere to
    // save them. Init makes the same test before it loads them.
    if (g_data->game_config && HasServerFiles())
        g_data->game_config->SaveServerConfig(game_server_nick);
    if (g_data->sound_manager) {
        g_data->sound_manager->FreeLocationSounds();
        g_data->sound_manager->FreeBuildingSounds();
    }
    // The world map's fog lasts one game session.
    if (g_data->location_loader)
        g_data->location_loader->ClearUncovered();
    delete cache;
    cache = nullptr;
    // The hero choice may stay on screen after the session: it must not keep the list that goes with it.
    MenuHeroChoose* hero_choose = g_data->game_gui ? g_data->game_gui->menu_hero_choose : nullptr;
    // The menu may be showing a list that belongs to someone else. Comparing the addresses
    // detaches it from this session's list and leaves another one alone.
    if (hero_choose && hero_choose->account_heroes_list == &account_heroes)
        hero_choose->SetHeroes(nullptr);
    // The client closes as a member, after everything above (its traffic lines are the session's last).
}

void GamePlay::RegisterPacketHandlers() {
    // The fallback goes into every slot before the real handlers are set, so UpdateServerPackets
    // can call through the table without a null test. A type without a line below reaches
    // OnUnregisteredPacket, which ends the session; a new packet type therefore needs its entry
    // here. Running this loop after the assignments would wipe them out.
    for (PacketHandler& handler : packet_handlers)
        handler = &GamePlay::OnUnregisteredPacket;
    packet_handlers[SVP_SERVER_INFO] = &GamePlay::OnServerInfo;
    packet_handlers[SVP_LOGIN_DATA] = &GamePlay::OnLoginData;
    packet_handlers[SVP_PING] = &GamePlay::OnPing;
    packet_handlers[SVP_PONG] = &GamePlay::OnPong;
    packet_handlers[SVP_MESSAGE] = &GamePlay::OnMessage;
    packet_handlers[SVP_COMMAND] = &GamePlay::OnCommand;
    packet_handlers[SVP_ACCOUNT_HERO] = &GamePlay::OnAccountHero;
    packet_handlers[SVP_MOVE_TO_CORPSE] = &GamePlay::OnMoveToCorpse;
    packet_handlers[SVP_USE_ACTION_MULTIEFFECTS] = &GamePlay::OnUseActionMultieffects;
    packet_handlers[SVP_EFFECT] = &GamePlay::OnEffect;
    packet_handlers[SVP_EFFECTS] = &GamePlay::OnEffects;
    packet_handlers[SVP_UPDATE_SKILLS_PROGRESS] = &GamePlay::OnUpdateSkillsProgress;
    packet_handlers[SVP_ADD_MONSTER] = &GamePlay::OnAddMonster;
    packet_handlers[SVP_DOLL_UPDATE] = &GamePlay::OnDollUpdate;
    packet_handlers[SVP_KILL_ACTOR] = &GamePlay::OnKillActor;
    packet_handlers[SVP_ADD_CORPSE] = &GamePlay::OnAddCorpse;
    packet_handlers[SVP_REMOVE_CORPSE] = &GamePlay::OnRemoveCorpse;
    packet_handlers[SVP_UPDATE_CORPSE] = &GamePlay::OnUpdateCorpse;
    packet_handlers[SVP_UPDATE_NPC_ROLE] = &GamePlay::OnUpdateNpcRole;
    packet_handlers[SVP_ADD_OBJECT] = &GamePlay::OnAddObject;
    packet_handlers[SVP_REMOVE_OBJECT] = &GamePlay::OnRemoveObject;
    packet_handlers[SVP_OBJECT_STATE] = &GamePlay::OnObjectState;
    packet_handlers[SVP_UPDATE_ACTOR_VISIBILITY] = &GamePlay::OnUpdateActorVisibility;
    packet_handlers[SVP_UPDATE_ACTOR_MODE] = &GamePlay::OnUpdateActorMode;
    packet_handlers[SVP_UPDATE_MY_REPUTATION] = &GamePlay::OnUpdateMyReputation;
    packet_handlers[SVP_UPDATE_ACTOR_ATTITUDE] = &GamePlay::OnUpdateActorAttitude;
    packet_handlers[SVP_NPC_WEAPON_SET] = &GamePlay::OnNpcWeaponSet;
    packet_handlers[SVP_ROT_CORPSE] = &GamePlay::OnRotCorpse;
    packet_handlers[SVP_REMOVE_FOG] = &GamePlay::OnRemoveFog;
    packet_handlers[SVP_ITEM_USED] = &GamePlay::OnItemUsed;
    packet_handlers[SVP_ADD_ENEMY_HEROES] = &GamePlay::OnAddEnemyHeroes;
    packet_handlers[SVP_REMOVE_ACTOR] = &GamePlay::OnRemoveActor;
    packet_handlers[SVP_MOVE] = &GamePlay::OnMove;
    packet_handlers[SVP_CHASE] = &GamePlay::OnChase;
    packet_handlers[SVP_STOP] = &GamePlay::OnStop;
    packet_handlers[SVP_SET_CHASE_RANGE] = &GamePlay::OnSetChaseRange;
    packet_handlers[SVP_MY_BAG_UPDATE] = &GamePlay::OnMyBagUpdate;
    packet_handlers[SVP_SHOP_ENTER] = &GamePlay::OnShopEnter;
    packet_handlers[SVP_CASH_UPDATE] = &GamePlay::OnCashUpdate;
    packet_handlers[SVP_UPDATE_ITEM_DURABILITY] = &GamePlay::OnUpdateItemDurability;
    packet_handlers[SVP_CONTAINER_ITEMS] = &GamePlay::OnContainerItems;
    packet_handlers[SVP_SHOP_ITEMS] = &GamePlay::OnShopItems;
    packet_handlers[SVP_OPEN_REPAIR] = &GamePlay::OnOpenRepair;
    packet_handlers[SVP_OPEN_TRADE] = &GamePlay::OnOpenTrade;
    packet_handlers[SVP_TRADE_OFFER] = &GamePlay::OnTradeOffer;
    packet_handlers[SVP_TRADE_COMMAND] = &GamePlay::OnTradeCommand;
    packet_handlers[SVP_ENTER_LOCATION] = &GamePlay::OnEnterLocation;
    packet_handlers[SVP_INIT_HERO] = &GamePlay::OnInitHero;
    packet_handlers[SVP_HERO_PERSISTENT_DATA] = &GamePlay::OnHeroPersistentData;
    packet_handlers[SVP_HERO_APPEARANCE] = &GamePlay::OnHeroAppearance;
    packet_handlers[SVP_HERO_DOLL] = &GamePlay::OnHeroDoll;
    packet_handlers[SVP_HERO_STATUS] = &GamePlay::OnHeroStatus;
    packet_handlers[SVP_UPDATE_RANK] = &GamePlay::OnUpdateRank;
    packet_handlers[SVP_UPDATE_SPEED] = &GamePlay::OnUpdateSpeed;
    packet_handlers[SVP_ARENA_STATUS] = &GamePlay::OnArenaStatus;

    packet_handlers[SVP_CHAT_MSG] = &GamePlay::OnChatMsg;
    packet_handlers[SVP_FORMATTED_CHAT_MSG] = &GamePlay::OnFormattedChatMsg;
    packet_handlers[SVP_DLG_FORMATTED] = &GamePlay::OnDlgFormatted;
    packet_handlers[SVP_IGNORE_ADD] = &GamePlay::OnIgnoreAdd;
    packet_handlers[SVP_IGNORE_REMOVE] = &GamePlay::OnIgnoreRemove;
    packet_handlers[SVP_GROUP_UPDATE] = &GamePlay::OnGroupUpdate;
    packet_handlers[SVP_GROUP_ADD_HERO] = &GamePlay::OnGroupAddHero;
    packet_handlers[SVP_GROUP_REMOVE_HERO] = &GamePlay::OnGroupRemoveHero;
    packet_handlers[SVP_GROUP_MEMBER_UPDATE] = &GamePlay::OnGroupMemberUpdate;
    packet_handlers[SVP_PENDING_LOOT_PRIVATE] = &GamePlay::OnPendingLootPrivate;
    packet_handlers[SVP_PENDING_LOOT_VOTE] = &GamePlay::OnPendingLootVote;
    packet_handlers[SVP_PENDING_LOOT_LEADER] = &GamePlay::OnPendingLootLeader;
    packet_handlers[SVP_PENDING_LOOT_REMOVE] = &GamePlay::OnPendingLootRemove;
    packet_handlers[SVP_QUEST_DIALOG_OPEN] = &GamePlay::OnQuestDialogOpen;
    packet_handlers[SVP_UPDATE_QUESTS_PROGRESS] = &GamePlay::OnUpdateQuestsProgress;
}

i32 GamePlay::Init(const String& account_login, GlobalData* data, const u8 code[kSessionCodeSize],
                   const u8 address[4], u16 port, const WString& server_name) {
    // The managers below are members built without g_data, so each is given the pointer here,
    // before the connection starts and a packet handler can reach them.
    g_data = data;
    login = account_login;
    // The code is copied by its fixed size because it is binary: a string copy would stop at the
    // first zero byte.
    memcpy(session_code, code, kSessionCodeSize);
    game_server_nick = server_name;
    delete local_player;
    local_player = new LocalPlayer;
    account_heroes.clear();
    group.g_data = g_data;
    group.self.g_data = g_data;
    group_loot.g_data = g_data;
    quests_manager.g_data = g_data;
    chat.g_data = g_data;
    chat.Reset();
    formatted_dlg_handler.g_data = g_data;
    ignore_manager.g_data = g_data;

    // A failed load returns 0 from Init on the spot. The connection has not been started by then,
    // and on a new session the state is still None, for which Update returns 0 too.
    LM_ASSERT(g_data->game_graphics->LoadInGameResources(), 0);
    LM_ASSERT(g_data->game_graphics->LoadAnimationDB(), 0);
    LM_ASSERT(g_data->game_graphics->LoadEffectsGraphic(), 0);
    LM_ASSERT(g_data->game_graphics->LoadBuffIcons(), 0);

    cursor.Init(g_data, g_data->system);
    camera.g_data = g_data;
    camera.x = 0;
    camera.y = 0;
    camera.follow = 1;
    actions_manager.g_data = g_data;
    skills_manager.g_data = g_data;
    effects_manager.g_data = g_data;
    fx_manager.g_data = g_data;
    markers_manager.g_data = g_data;
    hits_manager.g_data = g_data;
    location.g_data = g_data;
    location.game_graphics = g_data->game_graphics;
    ping_meter.Init(g_data);
    local_player->Init(g_data);
    local_player->net_client = &net_client;
    local_player->cursor = &cursor;
    delete cache;
    // The cache is built from the server's name, so game_server_nick has to be set before this.
    // UpdateActors uses the cache without a null test and so relies on Init having come this far.
    cache = new Cache(game_server_nick, g_data);
    if (HasServerFiles())
        g_data->game_config->LoadServerConfig(game_server_nick);
    else
        g_data->system->Log("ERROR: The game server has no name: its hotkeys and hero cache are not kept.");

    if (!net_client.Init(address, g_data, port)) {
        ShowErrorMessage(g_data, kStringInitFailed, kError);
        g_data->system->Log("ERROR: GPRS initialization falls.");
        return 0;
    }
    // This starts the attempt and does not wait for its outcome. ConnectStep looks at the client
    // once per update until it is connected, lost or failed.
    net_client.ConnectOnce();
    state = GamePlayState::Connecting;
    return 1;
}

i32 GamePlay::Update() {
    // The request is tested before the network is touched, so no more packets are handled once the
    // player has asked to leave.
    if (end_requested)
        return 0;
    // The client is updated before the state is looked at, so the branches below work with this
    // step's connection status and received data.
    net_client.Update();
    switch (state) {
        case GamePlayState::Connecting:
            return ConnectStep();
        case GamePlayState::LoggingIn:
            // Both conditions must hold for a 1. The packets come first, so those that arrived
            // before the connection dropped still reach their handlers, and a 0 from a handler
            // skips the connection test.
            return UpdateServerPackets() && net_client.IsConnected() ? 1 : 0;
        case GamePlayState::HeroChoice:
            return UpdateHeroChoice();
        case GamePlayState::InGame:
            return UpdateInGame();
        case GamePlayState::None:
            break;
    }
    return 0;
}

i32 GamePlay::ConnectStep() {
    if (net_client.IsConnected()) {
        state = GamePlayState::LoggingIn;
        // What is sent is the hash of the login's hash, not the account name itself. The second
        // call uses the same string as input and output.
        String login_hash;
        Sha256String(login, login_hash);
        Sha256String(login_hash, login_hash);
        SendLogin(net_client, reinterpret_cast<const u8*>(login_hash.c_str()));
        return 1;
    }
    // Neither connected nor given up means that the attempt is still running: the session waits
    // for the next step. When either flag is set, the error is logged and shown and the 0 ends the
    // session.
    if (!net_client.IsLost() && !net_client.IsFailed())
        return 1;
    g_data->system->Log("ERROR: network failure while connecting.");
    ShowErrorMessage(g_data, kStringConnectFailed, kError);
    return 0;
}

i32 GamePlay::UpdateServerPackets() {
    while (net_client.Receive()) {
        const u8* data = net_client.GetPacket();
        const PacketHeader packet = ReadPacketHeader(data);
        // The type comes from the packet and indexes packet_handlers, which has PT_SERVER_COUNT
        // entries. A larger type would read past the table, so it stops the step instead.
        LM_ASSERT(packet.type < PT_SERVER_COUNT, 0);
        // A 0 from a handler leaves the rest of the received packets unhandled and travels up
        // through Update, where it ends the session.
        if (!(this->*packet_handlers[packet.type])(data))
            return 0;
    }
    // This runs once per step, so without the second test a lost connection would raise its
    // message again and again. The test also keeps an error already on screen from being replaced.
    // The result is still 1: whether the loss ends the session is up to the caller.
    if (!net_client.IsConnected() && !IsErrorMessageShown(g_data))
        ShowErrorMessage(g_data, kStringConnectionLost, kError);
    return 1;
}

i32 GamePlay::UpdateHeroChoice() {
    LM_ASSERT(UpdateServerPackets(), 0);
    return net_client.IsConnected() ? 1 : 0;
}

i32 GamePlay::UpdateInGame() {
    // Unlike the login and the hero choice, this state does not test the connection itself. After
    // a loss the message is shown and the world goes on updating until a handler returns 0 or
    // RequestEnd is called.
    LM_ASSERT(UpdateServerPackets(), 0);
    // Actors come before corpses, so an actor whose dying ends in this step has its corpse in the
    // map in time for UpdateCorpses.
    UpdateActors();
    UpdateCorpses();
    hits_manager.Update();
    skills_manager.UpdateCooldowns();
    effects_manager.Update();
    fx_manager.Update();
    UpdateDarts();
    UpdateIAObjects();
    if (item_cooldown > 0) {
        // The interface is told when the rounded-up second changes, not on each step. A cooldown
        // of one second is 65536; thirty steps of 2184 take off 65520 and leave 16, which still
        // counts as one second. The thirty-first step sets it to 0 and announces the change.
        const i32 seconds_before = ItemCooldownSeconds();
        item_cooldown = item_cooldown > kStepSeconds ? item_cooldown - kStepSeconds : 0;
        if (ItemCooldownSeconds() != seconds_before)
            OnItemCooldownChanged();
    }
    camera.Update();
    group_loot.Update();
    return 1;
}

void GamePlay::UpdateActors() {
    for (auto it = actors.begin(); it != actors.end(); ++it) {
        BaseActor* actor = it->value;
        // An actor keeps the id of its target even when the pointer is gone. If target 7 left the
        // view, target is null and target_id is still 7; once an actor with id 7 is added again,
        // this pass binds it. Until then FindActor gives null and the actor stays without a
        // target.
        if (actor->target_id != 0 &&
            (!actor->target || static_cast<u32>(actor->target->actor_id) != actor->target_id))
            actor->SetTarget(FindActor(actor->target_id));
    }
    cache->RequestMissing(net_client);
    if (local_player)
        location.SetHeroCells(local_player->NextCellPosition(), local_player->CellPosition());
    cursor.Update();
    // An update may add or remove actors: the ids are taken first.
    Vector<u32> ids;
    ids.reserve(actors.size());
    for (auto it = actors.begin(); it != actors.end(); ++it)
        ids.push_back(it->key);
    Vector<u32> finished;
    for (u32 id : ids) {
        // The id is looked up again because the update of an earlier actor may have removed this
        // one; a pointer saved beforehand could point to a deleted object.
        BaseActor* actor = FindActor(id);
        if (actor && !actor->Update())
            finished.push_back(id);
    }
    for (u32 id : finished) {
        BaseActor* actor = FindActor(id);
        if (!actor)
            continue;
        // The server gives a corpse by its id; an actor killed without one leaves none.
        if (actor->corpse_data.corpse_id != 0) {
            // A corpse already marked rotten is made as a stale hero corpse from its record alone,
            // while a fresh one is built from the dying actor's own picture. Both need the actor,
            // so this comes before it is removed.
            if (actor->corpse_data.rotten)
                AddCorpse(HeroCorpseRecord(*actor));
            else
                MakeCorpse(actor);
        }
        // The corpse has to be in the map by now: RemoveActor looks it up by id to move the visual
        // effects over to it, and would drop them if it found none.
        RemoveActor(id, actor == local_player);
    }
    g_data->debug_info.actor_count = static_cast<u16>(actors.size());
}

BaseActor* GamePlay::FindActor(u32 id) const {
    auto it = actors.find(id);
    return it == actors.end() ? nullptr : it->value;
}

bool GamePlay::AddActor(BaseActor* actor) {
    if (FindActor(static_cast<u32>(actor->actor_id))) {
        // The actor is gone when this returns false, so a caller must test the result before it
        // uses its pointer again.
        delete actor;
        return false;
    }
    actors.insert(static_cast<u32>(actor->actor_id), actor);
    return true;
}

void GamePlay::ForgetOnScreen(const BaseActor* actor) {
    // A session that was never initialised has no g_data, and its destructor may still come
    // through here.
    if (g_data && g_data->game_gui && g_data->game_gui->menu_game)
        g_data->game_gui->menu_game->ForgetActor(actor);
}

void GamePlay::DropTarget(const BaseObject* object) {
    cursor.RemoveTarget(object);
    if (g_data && g_data->game_gui && g_data->game_gui->menu_targets)
        g_data->game_gui->menu_targets->RemoveActor(object);
}

BaseCorpse* GamePlay::FindCorpse(u32 id) const {
    auto it = corpses.find(id);
    return it == corpses.end() ? nullptr : it->value;
}

IAObject* GamePlay::FindIAObject(u16 id) const {
    auto it = ia_objects.find(id);
    return it == ia_objects.end() ? nullptr : it->value;
}

void GamePlay::RemoveActor(u32 id, bool is_local) {
    BaseActor* actor = FindActor(id);
    if (!is_local && actor && actor == local_player) {
        g_data->system->Log("ERROR: The local hero is not removed as another actor.");
        return;
    }
    // From here to the null test below the work goes by id and is also done when the actor is not
    // in view: the waiting request, the queued effects and the targets of others may concern an id
    // that has no actor in the map.
    if (!is_local && cache)
        cache->RemovePending(static_cast<u16>(id));
    // The effects are applied while the actor is still in the map, so a lookup by its id can find
    // it.
    effects_manager.ApplyFor(id);
    for (auto it = actors.begin(); it != actors.end(); ++it) {
        // The id stays: the target is bound again when it comes back into view.
        BaseActor* other = it->value;
        if (other->target_id == id || (actor && other->target == actor))
            other->SetTarget(nullptr);
    }
    if (is_local && local_player) {
        local_player->ClearTarget();
        skills_manager.ResetSelection();
        local_player->ClearBuffs();
    }
    if (!actor)
        return;
    actor->ApplyQueuedActions();
    // The effects aimed at a dead actor stay on its corpse; those it cast end with it.
    BaseCorpse* corpse = actor->corpse_data.corpse_id ? FindCorpse(actor->corpse_data.corpse_id) : nullptr;
    // The corpse is found only if the caller stored it first, as UpdateActors and PlayerToCorpse
    // do. Retargeting comes before the removal of the actor's own effects, and after both nothing
    // in fx_manager should refer to the actor that is about to be deleted.
    if (corpse) {
        fx_manager.Retarget(actor, corpse);
        fx_manager.RemoveOwnedBy(actor);
    } else {
        fx_manager.RemoveFor(actor);
    }
    markers_manager.RemoveFor(actor);
    DropTarget(actor);
    if (!actor->is_npc)
        group.DetachPlayer(actor);
    // The entry leaves the map before the local hero's early return and before the delete, so
    // later lookups of this id give null in both cases.
    actors.erase(actors.find(id));
    // The local hero lives as long as the session.
    if (is_local)
        return;
    // The panels let go of the actor while it still exists. The local hero returned above without
    // this, since its object stays alive and the panels may keep showing it.
    ForgetOnScreen(actor);
    delete actor;
}

void GamePlay::AddCorpse(const AddCorpseRecord& record) {
    BaseCorpse* corpse = nullptr;
    if (!record.is_monster) {
        corpse =
            PlayerCorpseStale::Create(record.cell, record.corpse_id, record.owner_id, 0, Facing_None, g_data);
        corpse->shadow_kind = kHeroMarkerSize;
        corpse->marker_kind = kHeroMarkerSize;
        StoreCorpse(*this, corpse);
        return;
    }
    const MonsterData* monster_data = g_data->monster_table->Find(record.monster_type_id);
    LM_ASSERT(monster_data);
    const i32 name_id = static_cast<i32>(monster_data->name_id);
    // A monster with a doll is drawn like a hero, so it gets a hero's corpse and marker sizes;
    // what sets it apart from a real hero's corpse is its name id, which is 0 for heroes.
    if (monster_data->doll_id != 0) {
        corpse = PlayerCorpseStale::Create(record.cell, record.corpse_id, record.owner_id, name_id,
                                           Facing_None, g_data);
        corpse->shadow_kind = kHeroMarkerSize;
        corpse->marker_kind = kHeroMarkerSize;
        StoreCorpse(*this, corpse);
        return;
    }
    const u16 kind = static_cast<u16>(monster_data->kind);
    MonsterAnimation* monst_ani = g_data->game_graphics->GetMonsterAnimation(kind, monster_data->animation);
    LM_ASSERT(monst_ani);
    const ClassData* class_data = g_data->classes_table->Find(monster_data->class_id);
    LM_ASSERT(class_data);
    // The server's record carries no picture, so the second frame of the downward dying animation
    // stands for the body. Without such an animation null is passed on, and if Create then gives
    // no corpse, nothing is stored.
    Picture** dying = monst_ani->GetAnimation(State_Die, Facing_Down);
    const Point cell{record.cell[0], record.cell[1]};
    corpse = SolidCorpse::Create(
        dying ? dying[1] : nullptr, name_id, g_data,
        g_data->game_graphics->GetMonsterPalette(kind, static_cast<i16>(monster_data->palette)), cell,
        record.corpse_id, record.owner_id);
    if (!corpse)
        return;
    corpse->shadow_kind = class_data->corpse_value_1;
    corpse->marker_kind = class_data->corpse_value_2;
    StoreCorpse(*this, corpse);
}

void GamePlay::MakeCorpse(BaseActor* actor) {
    if (!actor) {
        lumora::ReportAssertFailure("player", __FILE__, __LINE__);
        return;
    }
    const CorpseData& data = actor->corpse_data;
    if (data.corpse_id == 0) {
        lumora::ReportAssertFailure("corpse_data.corpse_id != 0", __FILE__, __LINE__);
        return;
    }
    const u16 owner = static_cast<u16>(data.owner_id);
    BaseCorpse* corpse = nullptr;
    // The class id is tested before each cast. A monster's corpse takes over the frame, palette
    // and sizes the actor has right now, so it lies as the dying animation left it. The actor
    // itself stays in the world: removing it is left to the caller.
    if (actor->GetClassID() == ObjectClassID::OCID_SolidMonster) {
        const auto* monster = static_cast<const SolidMonster*>(actor);
        corpse = SolidCorpse::Create(monster->body.current_frame, monster->name_string_id, g_data,
                                     monster->palette, monster->CellPosition(), data.corpse_id, owner);
        if (corpse) {
            corpse->shadow_kind = monster->shadow_kind;
            corpse->marker_kind = monster->marker_kind;
        }
    } else if (ObjectClassID::IsCollected(actor->GetClassID())) {
        corpse = PlayerCorpseFresh::Create(static_cast<const Player*>(actor), g_data, data.corpse_id, owner);
    }
    LM_ASSERT(corpse);
    StoreCorpse(*this, corpse);
}

void GamePlay::PlayerToCorpse(BaseActor* player) {
    LM_ASSERT(player);
    LM_ASSERT(player != local_player);
    if (!ObjectClassID::IsCollected(player->GetClassID()) || player->is_npc) {
        lumora::ReportAssertFailure("ObjectClassID::IsCollected(player->GetClassID()) && !player->IsNpc()",
                                    __FILE__, __LINE__);
        return;
    }
    // The record is read from the hero, so the corpse is made before RemoveActor deletes it. The
    // caller's pointer must not be used after this method.
    AddCorpse(HeroCorpseRecord(*player));
    RemoveActor(static_cast<u32>(player->actor_id), false);
}

void GamePlay::UpdateCorpses() {
    // Collected first: nothing is deleted while the map is walked.
    Vector<BaseCorpse*> finished;
    for (auto it = corpses.begin(); it != corpses.end(); ++it) {
        if (!it->value->Update())
            finished.push_back(it->value);
    }
    for (BaseCorpse* corpse : finished)
        RemoveCorpse(corpse);
}

void GamePlay::RemoveCorpse(BaseCorpse* corpse) {
    if (!corpse)
        return;
    // Effects, markers and targets hold pointers to the corpse, so they are released before the
    // delete at the end.
    fx_manager.RemoveFor(corpse);
    markers_manager.RemoveFor(corpse);
    DropTarget(corpse);
    auto it = corpses.find(corpse->corpse_id);
    // The pointer is compared as well as the id, so removing a corpse that is not the stored one
    // does not take another corpse's entry out of the map.
    if (it != corpses.end() && it->value == corpse)
        corpses.erase(it);
    delete corpse;
}

void GamePlay::UpdateIAObjects() {
    Vector<IAObject*> finished;
    for (auto it = ia_objects.begin(); it != ia_objects.end(); ++it) {
        if (!it->value->Update())
            finished.push_back(it->value);
    }
    for (IAObject* object : finished)
        RemoveIAObject(object);
}

void GamePlay::RemoveIAObject(IAObject* object) {
    if (!object)
        return;
    fx_manager.RemoveFor(object);
    markers_manager.RemoveFor(object);
    DropTarget(object);
    auto it = ia_objects.find(object->object_id);
    // As with corpses, the entry is erased only if it holds this very object, not another one
    // under the same id.
    if (it != ia_objects.end() && it->value == object)
        ia_objects.erase(it);
    delete object;
}

void GamePlay::DrawWorld() {
    QueueWorld();
    // The queued world is painted now, so the hit numbers, labels and cursor that follow end up
    // over it.
    g_data->render->Flush();
    hits_manager.Draw();
    DrawActorLabels();
    cursor.Draw();
    // The debug overlay and the message lines use screen positions. With the camera's origin still
    // set they would move with the world.
    g_data->render->SetOrigin(0, 0);
}

void GamePlay::QueueWorld() {
    g_data->render->SetOrigin(static_cast<i16>(camera.x), static_cast<i16>(camera.y));
    g_data->draw_sequence = kDrawSequenceStart;
    location.Draw();
    for (auto it = corpses.begin(); it != corpses.end(); ++it)
        it->value->Draw();
    for (auto it = actors.begin(); it != actors.end(); ++it) {
        if (it->value != local_player)
            it->value->Draw();
    }
    // Its death takes the local hero out of actors, though the session keeps it: drawn only while in there.
    if (local_player && FindActor(static_cast<u32>(local_player->actor_id)) == local_player)
        local_player->Draw();
    DrawDarts();
    for (auto it = ia_objects.begin(); it != ia_objects.end(); ++it)
        it->value->Draw();
    fx_manager.Draw();
}

void GamePlay::Draw() {
    // An empty map also suppresses the debug overlay and the message lines, not just the world.
    if (actors.empty())
        return;
    if (state == GamePlayState::InGame)
        DrawWorld();
    DrawDebugInfo(g_data);
    DrawMessageLines();
}

void GamePlay::DrawActorLabels() {
    const GameConfig& config = *g_data->game_config;
    for (auto it = actors.begin(); it != actors.end(); ++it) {
        BaseActor* actor = it->value;
        // Names and ranks are for other heroes: non-player characters, monsters and actors with
        // visibility 1 are passed over, and the local hero is handled after the loop.
        if (actor == local_player || actor->is_npc ||
            actor->GetClassID() == ObjectClassID::OCID_SolidMonster || actor->visibility == 1)
            continue;
        if (config.show_names)
            DrawActorName(g_data, *actor, AttitudeColorShift(static_cast<u32>(actor->attitude)));
        // The class test is what makes the cast to Player valid; Faction and Rank exist on that
        // type.
        if (config.show_rank_icons && ObjectClassID::IsCollected(actor->GetClassID())) {
            const Player* hero = static_cast<const Player*>(actor);
            const i32 above = config.show_names ? kRankAboveName : kRankAbove;
            DrawAnimationFrame(g_data, SmallRankIcon(g_data, hero->Faction(), hero->Rank()),
                               static_cast<i16>((actor->PixelPosition().x >> 16) - kRankLeft),
                               static_cast<i16>((actor->PixelPosition().y >> 16) - above), kFixedOne,
                               kFixedOne, 0, 0, 0, 0, ColorShift(), 255, 0xFFFF, nullptr);
        }
    }
    // The local hero's object outlives its death, so the pointer alone does not tell whether a
    // name is due. The flush paints the labels queued so far, which puts this name over them.
    if (local_player && local_player->alive) {
        g_data->render->Flush();
        if (config.show_names) {
            ColorShift own;
            own.Set(0, 0, -136);
            DrawActorName(g_data, *local_player, own);
        }
    }
}

void GamePlay::SetItemCooldown(i32 seconds) {
    if (seconds < 0)
        seconds = 0;
    // Above 32767 the product with kFixedOne would overflow a 32-bit value: 32767 times 65536 is
    // 2147418112 and still fits, while 32768 times 65536 does not.
    if (seconds > kMaxCooldownSeconds)
        seconds = kMaxCooldownSeconds;
    const i32 seconds_before = ItemCooldownSeconds();
    item_cooldown = seconds * kFixedOne;
    // The comparison is with the rounded-up old value. Setting 5 seconds while 4.2 are left
    // extends the cooldown without an announcement, because the display already shows 5.
    if (seconds != seconds_before)
        OnItemCooldownChanged();
}

i32 GamePlay::ItemCooldownSeconds() const {
    return SkillsManager::WholeSeconds(item_cooldown);
}

void GamePlay::OnItemCooldownChanged() {
    GameGui* gui = g_data ? g_data->game_gui : nullptr;
    if (!gui)
        return;
    // Either menu may be missing and is then skipped. The hotkey menu is handed the number, while
    // the item menu is told to refresh its buttons.
    if (gui->menu_radial_hotkeys)
        gui->menu_radial_hotkeys->SetItemCooldown(ItemCooldownSeconds());
    if (gui->menu_radial_item_operations1)
        gui->menu_radial_item_operations1->UpdateButtons();
}

void GamePlay::DrawMessageLines() {
    for (u32 i = 0; i < message_lines.size(); ++i) {
        // The first line is at y 42 and the third, with index 2, at 42 + 36 = 78.
        g_data->font_7->DrawText(message_lines[i].c_str(), kMessageLinesX,
                                 kMessageLinesY + kMessageLineHeight * static_cast<i32>(i));
    }
}

i32 GamePlay::OnUnregisteredPacket(const u8* packet) {
    // The message is built in the system's shared line buffer, so whatever it held before is
    // overwritten.
    String& line = g_data->system->line;
    line = "ERROR: No handler registered for packet: ";
    line += UIntToStr(packet[1]);
    g_data->system->Log(line);
    return 0;
}

void GamePlay::RemoveAccountHero(u16 hero_id) {
    for (u32 i = 0; i < account_heroes.size(); ++i) {
        if (account_heroes[i].hero_id == hero_id) {
            // The range covers one element, and the heroes after it move up in their order. The
            // loop stops here because the indexes have shifted.
            account_heroes.erase(&account_heroes[i], &account_heroes[i] + 1);
            break;
        }
    }
    MenuHeroChoose* menu = g_data->game_gui->menu_hero_choose;
    // The menu keeps a pointer to this vector, which the destructor later takes back. It is given
    // the list again even when no hero had the id.
    if (menu->Visible())
        menu->SetHeroes(&account_heroes);
}
