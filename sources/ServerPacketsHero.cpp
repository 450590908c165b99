// The game session's handlers of the location entry and the hero packets, and the world's reset on every
// location change.
#include <cstring>

#include "engine/core/byte_reader.h"
#include "engine/core/text.h"
#include "engine/system/system.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/Actors/RemotePlayer.h"
#include "sources/Cache.h"
#include "sources/GameGraphics.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuArenaRate.h"
#include "sources/GameGui/MenuChar.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"
#include "sources/Network/ReceivedText.h"
#include "sources/ServerPacketsHandlers.h"
#include "sources/Sound/SoundManager.h"
#include "sources/Tables/ItemsTable.h"

using namespace lumora;

namespace {

// Bag slots every hero has before the extra ones its packets give.
constexpr u32 kBaseBagSize = 54;
// The stale hero corpse's name without a name id of its own.
constexpr i32 kStaleCorpseNameString = 47;

// A speed from the wire as the actor's Fixed pixels per step: the value times two, computed wide and kept
// within 0 and the largest Fixed (a speed of 0 leaves the actor standing).
Fixed SpeedFromWire(i32 value) {
    // 0x20000 is 2.0 with 16 fraction bits, so the shift leaves value * 2: 3 becomes 6. The
    // product needs at most 49 bits and cannot overflow an i64.
    const i64 wide = (static_cast<i64>(value) * 0x20000) >> 16;
    // Both limits are tested on the wide value, before the cast could wrap it. -5 gives -10 and
    // becomes 0; 1500000000 gives 3000000000 and becomes 2147483647.
    if (wide < 0)
        return 0;
    if (wide > INT32_MAX)
        return INT32_MAX;
    return static_cast<Fixed>(wide);
}

// A signed 32-bit field, little-endian.
void ReadI32(ByteReader& in, i32& out) {
    // The reader supplies unsigned values, so the sign comes from the cast: the bytes FF FF FF FF
    // are read as 4294967295 and come out as -1.
    u32 raw = 0;
    in.ReadU32(raw);
    out = static_cast<i32>(raw);
}

// Whether the cell lies on the location grid.
bool OnGrid(u8 x, u8 y) {
    // The coordinates are unsigned bytes, so only the upper bound needs a test.
    return x < Map_Total_Cells && y < Map_Total_Cells;
}

// Away from the border rows and columns.
bool InsideBorder(u8 x, u8 y) {
    return x >= 1 && x <= Map_Total_Cells - 2 && y >= 1 && y <= Map_Total_Cells - 2;
}

// The 10-byte name field as a cache record holds it: up to its first zero byte and its last whole
// character, zero-padded.
static_assert(CacheRecord::kNameSize == kHeroNameSize);

// A name that fills the whole field leaves no terminating zero in the record. Readers have to pass
// the field size along, as OnHeroStatus does when it names a new hero.
void CopyCacheName(const u8 name[kHeroNameSize], char out[CacheRecord::kNameSize]) {
    memset(out, 0, CacheRecord::kNameSize);
    memcpy(out, name, ReceivedNameLength(name, kHeroNameSize));
}

// SVP_HERO_STATUS's fields after the header.
struct HeroStatus {
    u16 actor_id = 0;
    u16 health = 0;
    u16 max_health = 0;
    u16 energy = 0;
    u16 max_energy = 0;
    u8 curr_pos[2] = {};
    u8 dest_pos[2] = {};
    i32 speed = 0;
    u8 attack_range = 0;
    u8 visibility = 0;
    u8 mode = 0;
    u8 rank = 0;

    // The order of the reads is the layout of the record. Moving, adding or dropping one shifts
    // every field after it.
    void Read(ByteReader& in) {
        in.ReadU16(actor_id);
        in.ReadU16(health);
        in.ReadU16(max_health);
        in.ReadU16(energy);
        in.ReadU16(max_energy);
        in.ReadBytes(curr_pos, 2);
        in.ReadBytes(dest_pos, 2);
        ReadI32(in, speed);
        in.ReadU8(attack_range);
        in.ReadU8(visibility);
        in.ReadU8(mode);
        in.ReadU8(rank);
    }
    Point Cell() const { return Point{curr_pos[0], curr_pos[1]}; }
    Point Destination() const { return Point{dest_pos[0], dest_pos[1]}; }
};

// The visibility values an actor knows: visible, invisible, translucent.
constexpr u8 kVisibilityCount = 3;

}  // namespace

// Clears the old world, loads the new location and then places the hero. The steps cannot be
// undone: if the load or the free-cell check fails, the handler returns 0 with the old world
// already gone and state not yet set to InGame.
i32 GamePlay::OnEnterLocation(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_ENTER_LOCATION);
    HANDLER_ASSERT(local_player && local_player->IsInit(), "local_player->IsInit()");
    ByteReader in(packet, packet[0]);
    u8 lpos[2] = {};
    u8 wpos[3] = {};
    in.Skip(2);
    in.ReadBytes(lpos, 2);
    in.ReadBytes(wpos, 3);
    ClearWorld();
    local_player->SetState(State_Idle, true);
    HANDLER_ASSERT(location.Load(Vector3s{wpos[0], wpos[1], wpos[2]}),
                   "location.Load( Vector3s (packet->wpos.x, packet->wpos.y, packet->wpos.z))");
    if (g_data->sound_manager)
        g_data->sound_manager->EnterLocation(location.descriptor.loc_g_set, wpos[0], wpos[1], wpos[2]);
    HANDLER_ASSERT(location.IsFree(lpos[0], lpos[1]), "location.IsFree(packet->lpos)");
    const Point cell{lpos[0], lpos[1]};
    local_player->SetCellPosition(cell);
    // On a border row or column, where x or y is 0 or Map_Total_Cells - 1, this handler leaves the
    // hero's direction alone. Elsewhere the hero is turned to face down.
    if (InsideBorder(lpos[0], lpos[1]))
        local_player->SetDirection(Facing_Down);
    cursor.SetCellPosition(cell);
    camera.Update();
    // From here on OnAccountHero refuses further heroes, so this is set only once the location is
    // loaded and the hero stands in it.
    state = GamePlayState::InGame;
    g_data->game_gui->ShowGameScreen();
    ping_meter.Reset();
    return 1;
}

// Fills the local hero that already exists; it creates none. The whole record is read into locals
// first, so the order in which the values are applied below is free of the order on the wire.
i32 GamePlay::OnInitHero(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_INIT_HERO);
    HANDLER_ASSERT(local_player && local_player->IsInit(), "local_player->IsInit()");
    ByteReader in(packet, packet[0]);
    u8 name[kHeroNameSize] = {};
    i32 speed = 0;
    u32 reputation = 0;
    u32 gold = 0;
    u32 second_cash = 0;
    u16 actor_id = 0;
    u16 health = 0;
    u16 max_health = 0;
    u16 energy = 0;
    u16 max_energy = 0;
    u16 hair_color = 0;
    u8 class_id = 0;
    u8 faction = 0;
    u8 gender = 0;
    u8 hair_style = 0;
    u8 extra_slots = 0;
    u8 cooldown = 0;
    in.Skip(2);
    in.ReadBytes(name, kHeroNameSize);
    ReadI32(in, speed);
    in.ReadU32(reputation);
    in.ReadU32(gold);
    in.ReadU32(second_cash);
    in.ReadU16(actor_id);
    in.ReadU16(health);
    in.ReadU16(max_health);
    in.ReadU16(energy);
    in.ReadU16(max_energy);
    in.ReadU16(hair_color);
    in.ReadU8(class_id);
    in.ReadU8(faction);
    in.ReadU8(gender);
    in.ReadU8(hair_style);
    in.ReadU8(extra_slots);
    in.ReadU8(cooldown);
    // ClearWorld enters the local hero into actors under main_player_id. If the packet's id
    // differed, the hero would be filed under another id than the one it carries.
    HANDLER_ASSERT(main_player_id == static_cast<i32>(actor_id), "main_player_id == packet->actor_id");

    LocalPlayer& hero = *local_player;
    hero.actor_id = actor_id;
    hero.SetName(ReceivedName(name, kHeroNameSize));
    hero.SetCash(gold, second_cash);
    hero.SetMaxHealth(static_cast<i16>(max_health));
    hero.SetHealth(static_cast<i16>(health));
    hero.SetMaxEnergy(static_cast<i16>(max_energy));
    hero.SetEnergy(static_cast<i16>(energy));
    hero.SetClass(class_id);
    hero.SetFaction(faction);
    hero.gender = gender;
    hero.SetHairStyle(hair_style);
    SetBagSize(extra_slots);
    hero.SetReputation(static_cast<i32>(reputation));
    hero.SetHairColor(hair_color);
    hero.SetSpeed(SpeedFromWire(speed));
    hero.SetDirection(Facing_Down);
    hero.SetState(State_Idle, true);
    hero.RefreshDoll();
    SetItemCooldown(cooldown);
    return 1;
}

// Gives the bag its base slots plus the extra ones and closes the item radials of slots that no
// longer exist. Going from 10 extra slots to 4 shrinks the bag from 64 to 58 and closes the
// radials of slots 58 to 63; when the bag grows, the loop does not run. local_player must be set.
void GamePlay::SetBagSize(u8 extra_slots) {
    Inventory& bag = local_player->inventory;
    const u32 old_size = bag.size;
    bag.SetSize(kBaseBagSize + extra_slots);
    for (u32 slot = bag.size; slot < old_size; ++slot)
        inventory_views->CloseItemRadials(static_cast<u16>(slot));
}

i32 GamePlay::OnHeroPersistentData(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_HERO_PERSISTENT_DATA);
    ByteReader in(packet, packet[0]);
    u16 hero_id = 0;
    u8 name[kHeroNameSize] = {};
    in.Skip(2);
    in.ReadU16(hero_id);
    in.ReadBytes(name, kHeroNameSize);
    // Has to be asked before records[hero_id] is used, because that access yields an entry for a
    // new id too, and the two cases could no longer be told apart.
    const bool is_new = cache->Find(hero_id) == nullptr;
    CacheRecord& stored = cache->records[hero_id];
    stored = CacheRecord();
    CopyCacheName(name, stored.name);
    if (is_new)
        stored.stamp = cache->stamp_counter++;
    // Trimming comes last, when the reference to the stored record is no longer needed.
    cache->Trim();
    return 1;
}

// Brings one hero's looks to each place that keeps them: the actor in view, or else the group
// member, and then the cache. The local hero is updated as an actor but is not written to the
// cache here. The cache is what OnHeroStatus later builds a remote hero from.
i32 GamePlay::OnHeroAppearance(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_HERO_APPEARANCE);
    HANDLER_ASSERT(local_player, "local_player");
    ByteReader in(packet, packet[0]);
    u16 actor_id = 0;
    u16 hair_color = 0;
    u8 class_id = 0;
    u8 faction = 0;
    u8 gender = 0;
    u8 hair_style = 0;
    u8 extra_slots = 0;
    in.Skip(2);
    in.ReadU16(actor_id);
    in.ReadU16(hair_color);
    in.ReadU8(class_id);
    in.ReadU8(faction);
    in.ReadU8(gender);
    in.ReadU8(hair_style);
    in.ReadU8(extra_slots);
    // Class and faction are checked before anything is changed, so a bad value leaves actor, group
    // and cache as they were.
    HANDLER_ASSERT(CharacterClasses::IsValid(class_id),
                   "CharacterClasses::IsValid(packet->appearance.class_id)");
    HANDLER_ASSERT(CharacterFactions::IsValid(faction),
                   "CharacterFactions::IsValid(packet->appearance.faction_id)");

    Player* player = nullptr;
    if (BaseActor* actor = FindActor(actor_id)) {
        // The id could belong to an actor of another kind. The class id is the only proof that the
        // cast to Player below is valid.
        HANDLER_ASSERT(ObjectClassID::IsCollected(actor->GetClassID()),
                       "ObjectClassID::IsCollected(player->GetClassID())");
        player = static_cast<Player*>(actor);
        player->SetClass(class_id);
        player->SetFaction(faction);
        player->gender = gender;
        player->SetHairStyle(hair_style);
        player->SetHairColor(hair_color);
        // Refreshed once, after all the looks have been set; gender is a plain assignment with no
        // setter of its own.
        player->RefreshDoll();
        if (player == local_player) {
            SetBagSize(extra_slots);
            if (g_data->game_gui && g_data->game_gui->menu_char)
                g_data->game_gui->menu_char->RefreshHero();
        }
    } else if (GroupMember* member = group.FindMember(actor_id)) {
        // A party member out of view keeps its class for the members window.
        member->SetClassId(class_id);
    }

    // By now the local hero's actor, bag and character window are up to date, and the rest
    // concerns only the cache of other heroes.
    if (actor_id == local_player->PlayerID())
        return 1;
    if (CacheRecord* record = cache->Find(actor_id)) {
        // The hair style byte carries the gender.
        record->hair_color_id = hair_color;
        record->class_id = class_id;
        record->faction = faction;
        record->hair_style = hair_style;
        // The hash is brought up to date after all four fields have been written, so that it
        // matches the new looks.
        cache->UpdateAppearanceHash(record);
        return 1;
    }
    // Without a cache record, the new one has to be made from an actor in view. If there is none,
    // even for a group member whose class was just set, the assertion fails and the handler
    // returns 0.
    HANDLER_ASSERT(player, "cache_record || player");
    cache->StoreFromPlayer(player);
    return 1;
}

i32 GamePlay::OnHeroDoll(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_HERO_DOLL);
    ByteReader in(packet, packet[0]);
    u16 hero_id = 0;
    u16 items[CacheRecord::kItemSlots] = {};
    in.Skip(2);
    in.ReadU16(hero_id);
    for (u16& item : items)
        in.ReadU16(item);
    // The items can only be added to a record that exists, so a packet that created it, such as
    // OnHeroPersistentData's, has to come before this one.
    CacheRecord* record = cache->Find(hero_id);
    HANDLER_ASSERT(record, "cache_record");
    // The ids are stored without a look into the items table. OnHeroStatus looks them up when it
    // builds the hero, and an unknown id fails there.
    memcpy(record->item_ids, items, sizeof(items));
    cache->UpdateDollHash(record);
    return 1;
}

// A hero who is in view and not in State_Die is updated in place. An unknown or dying one is built
// anew: name, class, faction, hair and items come from the cache record, position, health, energy
// and the rest from this packet. The record and its items must therefore have arrived earlier.
i32 GamePlay::OnHeroStatus(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_HERO_STATUS);
    HANDLER_ASSERT(local_player, "local_player");
    ByteReader in(packet, packet[0]);
    HeroStatus status;
    in.Skip(2);
    status.Read(in);
    // The packet is for other heroes only. The local hero gets its values from OnInitHero, and the
    // cast and the RemotePlayer made below would not fit it.
    HANDLER_ASSERT(static_cast<i32>(status.actor_id) != local_player->PlayerID(),
                   "packet->actor_id != local_player->PlayerID()");
    // All the refusals stand before the first change, so a refused packet leaves the actor
    // untouched and the session goes on with the next one.
    if (!OnGrid(status.curr_pos[0], status.curr_pos[1]) || !OnGrid(status.dest_pos[0], status.dest_pos[1]))
        return RefusePacket(g_data, packet, "cell outside the location");
    if (!ActorRanks::IsValid(status.rank))
        return RefusePacket(g_data, packet, "rank out of range");
    if (status.visibility >= kVisibilityCount)
        return RefusePacket(g_data, packet, "visibility out of range");
    BaseActor* actor = FindActor(status.actor_id);
    // A missing actor is fine, as it will be created. One that exists must be a hero, because both
    // branches below cast it to Player.
    if (actor && !ObjectClassID::IsCollected(actor->GetClassID()))
        return RefusePacket(g_data, packet, "actor is not a hero");
    const Fixed speed = SpeedFromWire(status.speed);

    if (actor && actor->state != State_Die) {
        auto* hero = static_cast<Player*>(actor);
        hero->SetHealth(static_cast<i16>(status.health));
        hero->SetMaxHealth(static_cast<i16>(status.max_health));
        hero->SetEnergy(static_cast<i16>(status.energy));
        hero->SetMaxEnergy(static_cast<i16>(status.max_energy));
        hero->SetCellPosition(status.Cell());
        hero->MoveTo(status.Destination(), false);
        hero->SetAttackRange(status.attack_range);
        hero->SetSpeed(speed);
        hero->SetVisibility(status.visibility);
        hero->SetMode(status.mode);
        hero->SetRank(status.rank);
        hero->ClearBuffs();
        return 1;
    }

    // Everything that can fail is checked before a hero is made.
    const CacheRecord* record = cache->Find(status.actor_id);
    HANDLER_ASSERT(record, "cache_record");
    const ItemData* items[CacheRecord::kItemSlots] = {};
    for (u32 slot = 0; slot < CacheRecord::kItemSlots; ++slot) {
        // Id 0 marks an empty slot, whose pointer stays null. Looking it up would run into the
        // assertion below, which takes a null item for an unknown id.
        if (record->item_ids[slot] == 0)
            continue;
        items[slot] = g_data->items_table ? g_data->items_table->GetItem(record->item_ids[slot]) : nullptr;
        HANDLER_ASSERT(items[slot], "item");
    }
    // An actor that gets this far is in State_Die. It is turned into a corpse before the new hero
    // is entered under the same id.
    if (actor)
        PlayerToCorpse(static_cast<Player*>(actor));
    HANDLER_ASSERT(location.IsFree(status.curr_pos[0], status.curr_pos[1]),
                   "location.IsFree(packet->curr_pos)");

    auto* hero = new RemotePlayer;
    hero->Init(g_data);
    hero->actor_id = status.actor_id;
    hero->SetName(ReceivedName(reinterpret_cast<const u8*>(record->name), CacheRecord::kNameSize));
    hero->SetClass(record->class_id);
    hero->SetFaction(record->faction);
    // The lowest bit of the hair style byte is the gender: style 5 gives 1, style 4 gives 0. The
    // whole byte still goes to SetHairStyle.
    hero->gender = record->hair_style & 1;
    hero->SetHairStyle(record->hair_style);
    hero->SetHairColor(record->hair_color_id);
    for (u32 slot = 0; slot < CacheRecord::kItemSlots; ++slot)
        hero->equipment[slot] = items[slot];
    hero->SetHealth(static_cast<i16>(status.health));
    hero->SetMaxHealth(static_cast<i16>(status.max_health));
    hero->SetEnergy(static_cast<i16>(status.energy));
    hero->SetMaxEnergy(static_cast<i16>(status.max_energy));
    hero->SetAttackRange(status.attack_range);
    hero->SetSpeed(speed);
    hero->SetVisibility(status.visibility);
    hero->SetMode(status.mode);
    hero->SetRank(status.rank);
    hero->SetDirection(Facing_Down);
    hero->SetState(State_Idle, false);
    hero->RefreshDoll();
    hero->SetCellPosition(status.Cell());
    hero->MoveTo(status.Destination(), false);
    // The hero is registered only when it is complete. From here on it belongs to actors, and
    // ClearWorld deletes it on the next location change.
    actors.insert(status.actor_id, hero);
    cache->RemovePending(status.actor_id);
    // The group now refers to this object, which is why ClearWorld detaches the group before it
    // deletes the actors.
    group.AttachPlayer(hero);
    return 1;
}

i32 GamePlay::OnUpdateRank(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_UPDATE_RANK);
    ByteReader in(packet, packet[0]);
    u16 actor_id = 0;
    u8 rank = 0;
    in.Skip(2);
    in.ReadU16(actor_id);
    in.ReadU8(rank);
    BaseActor* actor = FindActor(actor_id);
    // A rank for an actor who is not in view is ignored and counts as handled.
    if (!actor)
        return 1;
    // Needed for the cast to RemotePlayer below; an actor of another class ends the handler with
    // 0.
    HANDLER_ASSERT(actor->GetClassID() == ObjectClassID::OCID_RemotePlayer,
                   "actor->GetClassID() == ObjectClassID::OCID_RemotePlayer");
    if (!ActorRanks::IsValid(rank))
        return RefusePacket(g_data, packet, "rank out of range");
    static_cast<RemotePlayer*>(actor)->SetRank(rank);
    return 1;
}

i32 GamePlay::OnUpdateSpeed(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_UPDATE_SPEED);
    ByteReader in(packet, packet[0]);
    u16 actor_id = 0;
    i32 value = 0;
    in.Skip(2);
    in.ReadU16(actor_id);
    ReadI32(in, value);
    BaseActor* actor = FindActor(actor_id);
    const Fixed speed = SpeedFromWire(value);
    // The comparison is made with the converted value, since actor->speed holds the Fixed form and
    // not the number from the wire. SetSpeed is skipped when nothing changes.
    if (actor && actor->speed != speed)
        actor->SetSpeed(speed);
    return 1;
}

i32 GamePlay::OnArenaStatus(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_ARENA_STATUS);
    HANDLER_ASSERT(local_player, "local_player");
    // The block begins at byte 4 of the record. It is handed over before the rating window is
    // filled again.
    local_player->SetArenaBlock(packet + 4);
    if (g_data->game_gui && g_data->game_gui->menu_arena_rate)
        g_data->game_gui->menu_arena_rate->FillContent();
    return 1;
}

// The two maps own their objects. The deleted pointers stay in a map until its clear, so nothing
// may look anything up between the loop and that call.
void GamePlay::DeleteCorpsesAndObjects() {
    for (auto it = corpses.begin(); it != corpses.end(); ++it)
        delete it->value;
    corpses.clear();
    for (auto it = ia_objects.begin(); it != ia_objects.end(); ++it)
        delete it->value;
    ia_objects.clear();
}

// Takes everything of the old location away and keeps only the local hero. The order matters:
// pending actions run while their actors still exist, what they started is cleared next,
// references to actors are dropped, and only then are the actors deleted.
void GamePlay::ClearWorld() {
    LM_ASSERT(local_player);
    DeleteCorpsesAndObjects();
    group.DetachAll();
    for (auto it = actors.begin(); it != actors.end(); ++it)
        it->value->ApplyQueuedActions();
    // The missiles go before the monster animations they play: among them those the queued actions
    // have just launched.
    ClearDarts();
    effects_manager.ApplyAll();
    markers_manager.Clear();
    hits_manager.Clear();
    fx_manager.Clear();
    skills_manager.ResetSelection();
    if (g_data->game_gui && g_data->game_gui->menu_game)
        g_data->game_gui->menu_game->OnItemUsed();
    cursor.ResetTargets();
    // A target set without its id (the cursor's pick) goes as well.
    local_player->ClearTarget();
    local_player->SetTarget(nullptr);
    local_player->ClearBuffs();
    local_player->action_timer = 0;
    for (auto it = actors.begin(); it != actors.end(); ++it) {
        // The local hero outlives every location. It is skipped here and entered again after the
        // map has been emptied.
        if (it->value == local_player)
            continue;
        // Comes before the delete because it needs the actor to be still alive.
        ForgetOnScreen(it->value);
        delete it->value;
    }
    actors.clear();
    // -1 stands for an id not yet set. The cast below would turn it into 4294967295 and file the
    // hero under that key.
    LM_ASSERT(main_player_id != -1);
    actors.insert(static_cast<u32>(main_player_id), local_player);
    if (GameGraphics* graphics = g_data->game_graphics) {
        graphics->ClearMonsterAnimations();
        graphics->ClearMonsterPalettes();
        graphics->ClearIAObjectAnimations();
    }
    cache->ResetPending();
}

// Sets names again from the current language. Names that come from players are left alone: actors
// that are not NPCs, and fresh player corpses without a name id. A stale player corpse without an
// id gets a fixed interface text, other corpses without one get string 0.
void GamePlay::RefreshNames() {
    const Language* language = g_data->language;
    if (!language)
        return;
    for (auto it = actors.begin(); it != actors.end(); ++it) {
        if (it->value->is_npc)
            it->value->SetName(language->GetIngameString(it->value->name_string_id));
    }
    for (auto it = corpses.begin(); it != corpses.end(); ++it) {
        BaseCorpse* corpse = it->value;
        if (corpse->name_string_id != 0)
            corpse->name = language->GetIngameString(corpse->name_string_id);
        else if (corpse->GetClassID() == ObjectClassID::OCID_PlayerCorpseStale)
            corpse->name = language->GetGuiString(kStaleCorpseNameString);
        else if (corpse->GetClassID() != ObjectClassID::OCID_PlayerCorpseFresh)
            corpse->name = language->GetIngameString(0);
    }
    for (auto it = ia_objects.begin(); it != ia_objects.end(); ++it)
        it->value->name = language->GetIngameString(it->value->name_string_id);
}
