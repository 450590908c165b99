// GamePlay: the session on one game server, from the master server's hand-over until the player leaves
// the game or the connection fails.
#pragma once

#include "engine/core/map.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "engine/math/fixed.h"
#include "sources/Actions_Effects/ActionsManager.h"
#include "sources/Actions_Effects/EffectsManager.h"
#include "sources/Actions_Effects/SkillsManager.h"
#include "sources/Actors/BaseCorpse.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/Camera.h"
#include "sources/Chat/Chat.h"
#include "sources/Cursor.h"
#include "sources/FX/FxManager.h"
#include "sources/FormattedText/FormattedDlgHandler.h"
#include "sources/Group/Group.h"
#include "sources/Group/GroupLoot.h"
#include "sources/Ignore/IgnoreManager.h"
#include "sources/InteractiveObjects/InteractiveObject.h"
#include "sources/InventoryViews.h"
#include "sources/Location.h"
#include "sources/Markers/HitsManager.h"
#include "sources/Markers/MarkersManager.h"
#include "sources/Network/AccountHero.h"
#include "sources/Network/AddCorpseRecord.h"
#include "sources/Network/MasterPacketTypes.h"
#include "sources/Network/NetClient.h"
#include "sources/Network/PingMeter.h"
#include "sources/Network/ServerPacketTypes.h"
#include "sources/Quests/QuestsManager.h"
#include "sources/SocialViews.h"

class BaseActor;
class BaseObject;
class Cache;
class DartBase;
struct GlobalData;

enum class GamePlayState : lumora::i32 {
    None = 0,        // constructed, not initialised
    Connecting = 1,  // Init started the connection
    LoggingIn = 2,   // CLP_LOGIN sent
    HeroChoice = 3,  // the first SVP_ACCOUNT_HERO arrived
    InGame = 4,      // a location was entered
};

// Created by the master session when it hands the client over and reached as g_data->game_play, which is
// null whenever no game session exists. The game object updates it once per step and deletes it when
// Update returns 0 (DestroyGamePlay). Every step drains the received packets through a table of handlers
// indexed by packet type.
class GamePlay {
public:
    // Every member empty, main_player_id -1, no cooldown, state None; fills the handler table.
    GamePlay();
    // Saves the server's hotkeys, frees the location's sounds, forgets the uncovered locations, saves and
    // deletes the appearance cache and closes the client (which logs the traffic lines).
    ~GamePlay();
    GamePlay(const GamePlay&) = delete;
    GamePlay& operator=(const GamePlay&) = delete;

    // Keeps the session's data, loads the game's shared graphics, reads the server's hotkeys and starts
    // the one connection attempt (state Connecting). 0 when a graphics load fails (an assertion) or the
    // client's Init fails (menu string 43, logged).
    lumora::i32 Init(const lumora::String& login, GlobalData* g_data,
                     const lumora::u8 session_code[kSessionCodeSize], const lumora::u8 address[4],
                     lumora::u16 port, const lumora::WString& server_name);
    // One fixed step; 0 ends the session.
    lumora::i32 Update();
    // Handles every whole packet that has arrived; 0 when a handler stopped the step.
    lumora::i32 UpdateServerPackets();

    // The hero of that id leaves the account's list; a shown hero choice gets the new list.
    void RemoveAccountHero(lumora::u16 hero_id);

    // The shared item-use cooldown becomes that many whole seconds (negative ones as 0, more than a Fixed
    // holds as the most it does); a change of the rounded-up seconds is announced.
    void SetItemCooldown(lumora::i32 seconds);
    // The cooldown rounded up to whole seconds.
    lumora::i32 ItemCooldownSeconds() const;
    // The rounded-up seconds changed.
    void OnItemCooldownChanged();

    // Each line of message_lines in font_7 at x 10, y 42 + 18 i.
    void DrawMessageLines();

    // The actor of that id in view, or null.
    BaseActor* FindActor(lumora::u32 id) const;
    // Puts an initialised actor into the actor map, which owns it from then on; false (and the actor
    // deleted) when the id is taken.
    bool AddActor(BaseActor* actor);
    // Takes the actor out of the world: it leaves the cache's waiting list (unless local), its queued
    // effects are applied, targets on it are dropped (the cursor's too), its queued actions are played
    // out, its visual effects go to its corpse or away, its markers go, its party member lets go of it, and
    // unless local it is deleted.
    // With is_local the local hero also loses its target, skill selection and buffs and stays owned by the
    // session. The local hero is never removed as another actor (an error line).
    void RemoveActor(lumora::u32 id, bool is_local);
    // Unbinds the in-game screen's panels from an actor that is about to be deleted.
    void ForgetOnScreen(const BaseActor* actor);
    // Drops an object that leaves the world or becomes invisible from the cursor's targets and from the
    // targets window's rows.
    void DropTarget(const BaseObject* object);
    // Takes the corpse out of the world (its markers, the targets) and deletes it.
    void RemoveCorpse(BaseCorpse* corpse);
    // The same for an interactive object.
    void RemoveIAObject(IAObject* object);
    // QueueWorld, flushed, then the hit numbers, the actors' labels and the cursor. The render origin is
    // (0, 0) afterwards.
    void DrawWorld();

    // Missiles: every dart from the last to the first, those no longer flying removed after their update.
    void UpdateDarts();
    // Drops the dart's visual effects and cursor targeting, takes it out of darts and deletes it.
    void RemoveDart(DartBase* dart);
    void DrawDarts();
    // Deletes every dart without handing over its effects.
    void ClearDarts();
    // The world's lookups, corpses and drawing.
    BaseCorpse* FindCorpse(lumora::u32 id) const;
    IAObject* FindIAObject(lumora::u16 id) const;
    // A corpse the server reports: a stale hero corpse, or a monster's (a stale hero corpse for a monster
    // drawn as a hero); active and stored under its id, replacing a corpse of that id. A missing monster,
    // animation or class record asserts and adds nothing.
    void AddCorpse(const AddCorpseRecord& record);
    // The corpse of an actor whose dying is over: a monster's die frame, or a hero's frozen doll. Asserts
    // without an actor, a corpse id or a corpse.
    void MakeCorpse(BaseActor* actor);
    // A hero in view (not the local hero, not a non-player character) that the server reports dead
    // becomes a stale hero corpse and leaves the world; anything else asserts.
    void PlayerToCorpse(BaseActor* player);
    // The first part of DrawWorld: from the camera's origin, the location with its markers, the corpses, the
    // actors (the local hero last), the interactive objects and the visual effects are queued under their
    // depth keys and left in the draw list.
    void QueueWorld();
    // While actors exist: the world when in game, the debug overlay and the message lines.
    void Draw();
    // The names and small rank icons the configuration asks for over the other heroes, then the local
    // hero's name over everything while it lives.
    void DrawActorLabels();
    // Handlers of the heroes in view and of the actors' movement.
    lumora::i32 OnAddEnemyHeroes(const lumora::u8* packet);
    lumora::i32 OnRemoveActor(const lumora::u8* packet);
    lumora::i32 OnMove(const lumora::u8* packet);
    lumora::i32 OnChase(const lumora::u8* packet);
    lumora::i32 OnStop(const lumora::u8* packet);
    lumora::i32 OnSetChaseRange(const lumora::u8* packet);

    // Packet handlers: 1 to go on with the next packet, 0 to stop the step.
    lumora::i32 OnUnregisteredPacket(const lumora::u8* packet);
    lumora::i32 OnServerInfo(const lumora::u8* packet);
    lumora::i32 OnLoginData(const lumora::u8* packet);
    lumora::i32 OnPing(const lumora::u8* packet);
    lumora::i32 OnPong(const lumora::u8* packet);
    lumora::i32 OnMessage(const lumora::u8* packet);
    lumora::i32 OnCommand(const lumora::u8* packet);
    lumora::i32 OnAccountHero(const lumora::u8* packet);

    // --- The hero packets and the world's reset (ServerPacketsHero.cpp) ---
    lumora::i32 OnEnterLocation(const lumora::u8* packet);
    lumora::i32 OnInitHero(const lumora::u8* packet);
    lumora::i32 OnHeroPersistentData(const lumora::u8* packet);
    lumora::i32 OnHeroAppearance(const lumora::u8* packet);
    lumora::i32 OnHeroDoll(const lumora::u8* packet);
    lumora::i32 OnHeroStatus(const lumora::u8* packet);
    lumora::i32 OnUpdateRank(const lumora::u8* packet);
    lumora::i32 OnUpdateSpeed(const lumora::u8* packet);
    lumora::i32 OnArenaStatus(const lumora::u8* packet);
    // The local hero's bag gets its 54 slots and the extra ones; the item radial menus shown for slots it
    // no longer has close.
    void SetBagSize(lumora::u8 extra_slots);
    // Everything of the old location but the local hero goes: corpses, objects, darts, effects, markers,
    // hit numbers, the other actors, the cursor's targets, the shared monster and object caches and the
    // appearance cache's waiting list. The local hero stands in actors under main_player_id afterwards.
    void ClearWorld();
    // The non-player characters, corpses and objects take their names again from the current language.
    void RefreshNames();
    // Deletes every corpse and interactive object and empties both maps.
    void DeleteCorpsesAndObjects();
    // Whether the session reads and writes the server's own files (hotkeys, appearance cache): not for a
    // server without a name.
    bool HasServerFiles() const { return !game_server_nick.empty(); }
    // Monsters, corpses, interactive objects, server actions and the local hero's progress
    // (ServerPacketsActors.cpp).
    lumora::i32 OnMoveToCorpse(const lumora::u8* packet);
    lumora::i32 OnUseActionMultieffects(const lumora::u8* packet);
    lumora::i32 OnEffect(const lumora::u8* packet);
    lumora::i32 OnEffects(const lumora::u8* packet);
    lumora::i32 OnUpdateSkillsProgress(const lumora::u8* packet);
    lumora::i32 OnAddMonster(const lumora::u8* packet);
    lumora::i32 OnDollUpdate(const lumora::u8* packet);
    lumora::i32 OnKillActor(const lumora::u8* packet);
    lumora::i32 OnAddCorpse(const lumora::u8* packet);
    lumora::i32 OnRemoveCorpse(const lumora::u8* packet);
    lumora::i32 OnUpdateCorpse(const lumora::u8* packet);
    lumora::i32 OnUpdateNpcRole(const lumora::u8* packet);
    lumora::i32 OnAddObject(const lumora::u8* packet);
    lumora::i32 OnRemoveObject(const lumora::u8* packet);
    lumora::i32 OnObjectState(const lumora::u8* packet);
    lumora::i32 OnUpdateActorVisibility(const lumora::u8* packet);
    lumora::i32 OnUpdateActorMode(const lumora::u8* packet);
    lumora::i32 OnUpdateMyReputation(const lumora::u8* packet);
    lumora::i32 OnUpdateActorAttitude(const lumora::u8* packet);
    lumora::i32 OnNpcWeaponSet(const lumora::u8* packet);
    lumora::i32 OnRotCorpse(const lumora::u8* packet);
    lumora::i32 OnRemoveFog(const lumora::u8* packet);
    lumora::i32 OnItemUsed(const lumora::u8* packet);
    // Hands the gathered action to its caller's queue, or dispatches it when the caller is not in view,
    // and clears it.
    void CompletePendingAction();
    // Appends the effect to the action being gathered. A list past its announced count is never completed,
    // so it keeps one effect beyond the count and no more.
    void GatherEffect(const EffectData& effect);

    using PacketHandler = lumora::i32 (GamePlay::*)(const lumora::u8* packet);

    // Leaving the game: the next Update returns 0, so the game object deletes the session after the GUI's
    // update instead of a menu deleting it from inside the GUI.
    void RequestEnd() { end_requested = 1; }
    lumora::u32 end_requested = 0;

    NetClient net_client;    // the game server's connection
    Location location;       // the current location; loaded on every location entry
    Cache* cache = nullptr;  // owned; the heroes' appearances on this server, made by Init
    PingMeter ping_meter;
    lumora::i32 main_player_id = -1;  // the chosen hero's id; -1 until a hero is chosen
    lumora::Vector<lumora::String> message_lines;
    lumora::WString
        game_server_nick;  // the server's name as the master gave it; part of per-server file names
    GlobalData* g_data = nullptr;
    GamePlayState state = GamePlayState::None;
    lumora::String login;  // the account name, UTF-8
    // The one-time code from the master, the key of the login answer; binary, all bytes meaningful.
    lumora::u8 session_code[kSessionCodeSize] = {};
    lumora::Vector<AccountHero> account_heroes;   // at most HEROES_PER_ACCOUNT, in arrival order
    lumora::Fixed item_cooldown = 0;              // seconds, >= 0
    lumora::Map<lumora::u32, BaseActor*> actors;  // every actor in view, the local hero included; owned
    // The player's own hero, made by Init; in actors while it lives, owned by the session for the session's
    // whole life.
    LocalPlayer* local_player = nullptr;
    // The world's corpses by corpse id and interactive objects by object id; owned.
    lumora::Map<lumora::u32, BaseCorpse*> corpses;
    lumora::Map<lumora::u16, IAObject*> ia_objects;
    ActionsManager actions_manager;
    lumora::Vector<DartBase*> darts;  // missiles in launch order; owned
    SkillsManager skills_manager;
    EffectsManager effects_manager;
    FxManager fx_manager;  // after the actors: their buffs end their effects when they are deleted
    MarkersManager markers_manager;
    HitsManager hits_manager;
    // The server's formatted questions and the player's ignore list; destroyed after the chat.
    FormattedDlgHandler formatted_dlg_handler;
    IgnoreManager ignore_manager;
    Chat chat;    // the structured chat channels
    Group group;  // the hero's party
    GroupLoot group_loot;
    QuestsManager quests_manager;
    Cursor cursor;
    Camera camera;
    PacketHandler packet_handlers[PT_SERVER_COUNT];
    // The action whose effects are being gathered; nothing is pending while its effects_count is 0.
    ServerAction pending_action;

    // Item, shop, trade and repair packets (ServerPacketsItems.cpp). The local hero's slot, cash and
    // durability updates need a local hero; the counted records need their elements inside the packet.
    lumora::i32 OnMyBagUpdate(const lumora::u8* packet);
    lumora::i32 OnShopEnter(const lumora::u8* packet);
    lumora::i32 OnCashUpdate(const lumora::u8* packet);
    lumora::i32 OnUpdateItemDurability(const lumora::u8* packet);
    lumora::i32 OnContainerItems(const lumora::u8* packet);
    lumora::i32 OnShopItems(const lumora::u8* packet);
    lumora::i32 OnOpenRepair(const lumora::u8* packet);
    lumora::i32 OnOpenTrade(const lumora::u8* packet);
    lumora::i32 OnTradeOffer(const lumora::u8* packet);
    lumora::i32 OnTradeCommand(const lumora::u8* packet);

    // Chat lines, formatted questions and the ignore list (ServerPacketsSocial.cpp). The variable records
    // need their u16 at byte 2, and a chat line its whole text, inside the packet.
    lumora::i32 OnChatMsg(const lumora::u8* packet);
    lumora::i32 OnFormattedChatMsg(const lumora::u8* packet);
    lumora::i32 OnDlgFormatted(const lumora::u8* packet);
    lumora::i32 OnIgnoreAdd(const lumora::u8* packet);
    lumora::i32 OnIgnoreRemove(const lumora::u8* packet);
    GuiInventoryViews gui_inventory_views{&g_data};
    // The windows told of inventory changes: the GUI's, or a test's stand-in.
    InventoryViews* inventory_views = &gui_inventory_views;

    // The party, its loot (ServerPacketsGroup.cpp) and the quest log (ServerPacketsQuests.cpp). A party add
    // for a full party, a hero id that is a monster or a loot list without room is refused.
    lumora::i32 OnGroupUpdate(const lumora::u8* packet);
    lumora::i32 OnGroupAddHero(const lumora::u8* packet);
    lumora::i32 OnGroupRemoveHero(const lumora::u8* packet);
    lumora::i32 OnGroupMemberUpdate(const lumora::u8* packet);
    lumora::i32 OnPendingLootPrivate(const lumora::u8* packet);
    lumora::i32 OnPendingLootVote(const lumora::u8* packet);
    lumora::i32 OnPendingLootLeader(const lumora::u8* packet);
    lumora::i32 OnPendingLootRemove(const lumora::u8* packet);
    // A dialog shorter than its first 16 bytes is refused; missing bytes read as 0 and the award count is
    // cut to the awards present.
    lumora::i32 OnQuestDialogOpen(const lumora::u8* packet);
    lumora::i32 OnUpdateQuestsProgress(const lumora::u8* packet);
    GuiSocialViews gui_social_views{&g_data};
    // The windows told of party, party loot and quest changes: the GUI's, or a test's stand-in.
    SocialViews* social_views = &gui_social_views;

private:
    void RegisterPacketHandlers();
    lumora::i32 ConnectStep();
    lumora::i32 UpdateHeroChoice();
    lumora::i32 UpdateInGame();
    // Re-binds stored target ids, asks the server about the heroes the cache waits for, hands the location
    // the local hero's cells, updates the cursor and every actor and removes those whose dying is over.
    void UpdateActors();
    // Updates every corpse and removes those whose update ended them.
    void UpdateCorpses();
    // The same for the interactive objects.
    void UpdateIAObjects();
};
