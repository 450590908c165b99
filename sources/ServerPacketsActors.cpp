// The game session's handlers of monsters, corpses, interactive objects, server actions with their
// effects, dolls, and the local hero's reputation, skills, item cooldown and fog.
#include <cstdint>

#include "engine/core/byte_reader.h"
#include "engine/core/text.h"
#include "engine/system/system.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/Actors/Player.h"
#include "sources/Actors/PlayerCorpseStale.h"
#include "sources/Actors/SolidMonster.h"
#include "sources/Cache.h"
#include "sources/GameGraphics.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuSkills.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"
#include "sources/LocationLoader.h"
#include "sources/ServerPacketsHandlers.h"
#include "sources/Tables/ClassData.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/IAObjectData.h"
#include "sources/Tables/ItemsTable.h"
#include "sources/Tables/MonsterData.h"
#include "sources/Tables/NpcDollData.h"

using namespace lumora;

namespace {

// Both marker sizes of a hero-like actor and of a hero corpse.
constexpr u8 kHeroMarkerSize = 3;
// The weapon set of SVP_ADD_MONSTER and SVP_NPC_WEAPON_SET that holds the second weapon.
constexpr u8 kSecondWeaponSet = 1;
// Element sizes of the counted records, and the bytes before their first element.
constexpr u32 kCountedHeader = 4;
constexpr u32 kEffectSize = 8;
constexpr u32 kFogCellSize = 2;

Point CellPoint(const u8 cell[2]) {
    return Point{cell[0], cell[1]};
}

// Whether a counted record of `count` elements of `element_size` bytes lies within its packet.
bool CountFits(const u8* packet, u32 count, u32 element_size) {
    return kCountedHeader + count * element_size <= packet[0];
}

// The u16 id at byte 2 that most records start with, and the u8 or u16 value at byte 4 after it.
struct IdAndValue {
    u16 id = 0;
    u16 value = 0;
};

IdAndValue ReadIdAndByte(const u8* packet) {
    ByteReader in(packet, packet[0]);
    IdAndValue record;
    u8 value = 0;
    in.Skip(2);
    in.ReadU16(record.id);
    in.ReadU8(value);
    record.value = value;
    return record;
}

IdAndValue ReadIdAndWord(const u8* packet) {
    ByteReader in(packet, packet[0]);
    IdAndValue record;
    in.Skip(2);
    in.ReadU16(record.id);
    in.ReadU16(record.value);
    return record;
}

EffectData ReadEffect(ByteReader& in) {
    EffectData effect;
    in.ReadU16(effect.actor_id);
    in.ReadU8(effect.effect_id);
    in.ReadBytes(effect.data, sizeof(effect.data));
    return effect;
}

// The packet's speed, a 16.16 value, doubled: wide, and saturated to what a Fixed holds.
Fixed DoubledSpeed(i32 speed) {
    const i64 doubled = static_cast<i64>(speed) * 2;
    if (doubled > INT32_MAX)
        return INT32_MAX;
    if (doubled < INT32_MIN)
        return INT32_MIN;
    return static_cast<Fixed>(doubled);
}

// The u16 at record offset 14 of a monster: its class icon.
u16 MonsterClassIcon(const MonsterData& monster) {
    return static_cast<u16>(monster.unused_14[0] | monster.unused_14[1] << 8);
}

WString IngameString(GlobalData* g_data, i32 id) {
    return WString(g_data->language->GetIngameString(id));
}

// Makes the corpse active and stores it under its id; a corpse already stored under that id goes first.
void StoreNewCorpse(GamePlay& play, BaseCorpse* corpse) {
    play.RemoveCorpse(play.FindCorpse(corpse->corpse_id));
    corpse->active = 1;
    play.corpses.insert(corpse->corpse_id, corpse);
}

// The item of that id, or null for 0 and for an id of no item.
const ItemData* ItemOrNone(GlobalData* g_data, u16 item_id) {
    return item_id == 0 ? nullptr : g_data->items_table->GetItem(item_id);
}

// SVP_ADD_MONSTER as it travels.
struct AddMonsterRecord {
    u16 actor_id = 0;
    i32 speed = 0;
    u16 monster_type_id = 0;
    u8 curr_pos[2] = {};
    u8 dest_pos[2] = {};
    u16 health = 0;
    u16 max_health = 0;
    u16 energy = 0;
    u16 max_energy = 0;
    u8 attack_range = 0;
    u8 visibility = 0;
    u8 mode = 0;
    u8 weapon_set = 0;
};

AddMonsterRecord ReadAddMonster(const u8* packet) {
    ByteReader in(packet, packet[0]);
    AddMonsterRecord record;
    u32 speed = 0;
    in.Skip(2);
    in.ReadU16(record.actor_id);
    in.ReadU32(speed);
    record.speed = static_cast<i32>(speed);
    in.ReadU16(record.monster_type_id);
    in.ReadBytes(record.curr_pos, 2);
    in.ReadBytes(record.dest_pos, 2);
    in.ReadU16(record.health);
    in.ReadU16(record.max_health);
    in.ReadU16(record.energy);
    in.ReadU16(record.max_energy);
    in.ReadU8(record.attack_range);
    in.ReadU8(record.visibility);
    in.ReadU8(record.mode);
    in.ReadU8(record.weapon_set);
    return record;
}

// The packet's vitals, speed, visibility and mode, facing down and idle.
void ApplyMonsterValues(BaseActor* actor, const AddMonsterRecord& record) {
    actor->SetHealth(static_cast<i16>(record.health));
    actor->SetMaxHealth(static_cast<i16>(record.max_health));
    actor->SetEnergy(static_cast<i16>(record.energy));
    actor->SetMaxEnergy(static_cast<i16>(record.max_energy));
    actor->SetSpeed(DoubledSpeed(record.speed));
    actor->SetVisibility(record.visibility);
    actor->SetMode(record.mode);
    actor->SetDirection(Facing_Down);
    actor->SetState(State_Idle, false);
}

// A hero-like non-player character dressed from its doll record. Null after an assertion, nothing left
// behind.
Player* MakeDollMonster(GlobalData* g_data, const MonsterData& monster_data, const AddMonsterRecord& record) {
    const NpcDollData* npc_doll = g_data->npc_dolls_table->Find(monster_data.doll_id);
    if (!npc_doll) {
        ReportAssertFailure("npc_doll", kHandlersSource, __LINE__);
        return nullptr;
    }
    auto* player = new Player;
    player->Init(g_data);
    player->actor_id = record.actor_id;
    player->name_string_id = static_cast<i32>(monster_data.name_id);
    player->SetName(IngameString(g_data, player->name_string_id));
    player->SetClass(monster_data.class_id);
    const i32 faction = FactionOfClass(monster_data.class_id);
    if (faction == CharacterFactions::Undefined) {
        ReportAssertFailure("faction != CharacterFactions::Undefined", kHandlersSource, __LINE__);
        delete player;
        return nullptr;
    }
    player->SetFaction(faction);
    player->gender = npc_doll->look;
    player->SetHairStyle(npc_doll->hair_style);
    player->SetHairColor(npc_doll->hair_color_id);
    player->shadow_kind = kHeroMarkerSize;
    player->marker_kind = kHeroMarkerSize;
    for (u32 slot = 0; slot < NpcDollData::kDollSlots; ++slot)
        player->equipment[slot] = ItemOrNone(g_data, npc_doll->slot_items[slot]);
    if (record.weapon_set == kSecondWeaponSet) {
        const ItemData* item = g_data->items_table->GetItem(npc_doll->second_weapon);
        if (!item) {
            ReportAssertFailure("item", kHandlersSource, __LINE__);
            delete player;
            return nullptr;
        }
        player->equipment[HeroDollSlots::MainHand] = item;
        player->equipment[HeroDollSlots::OffHand] = nullptr;
    }
    ApplyMonsterValues(player, record);
    player->RefreshDoll();
    return player;
}

// A monster drawn with its own animation; placed, its animation bound later. Null after an assertion.
SolidMonster* MakeSolidMonster(GlobalData* g_data, const MonsterData& monster_data,
                               const AddMonsterRecord& record) {
    auto* monster = new SolidMonster;
    monster->Init(g_data);
    monster->actor_id = record.actor_id;
    monster->name_string_id = static_cast<i32>(monster_data.name_id);
    monster->SetName(IngameString(g_data, monster->name_string_id));
    monster->SetClass(monster_data.class_id);
    const ClassData* class_data = g_data->classes_table->Find(monster_data.class_id);
    if (!class_data) {
        ReportAssertFailure("class_data", kHandlersSource, __LINE__);
        delete monster;
        return nullptr;
    }
    monster->shadow_kind = class_data->corpse_value_1;
    monster->marker_kind = class_data->corpse_value_2;
    ApplyMonsterValues(monster, record);
    return monster;
}

}  // namespace

void GamePlay::GatherEffect(const EffectData& effect) {
    if (pending_action.effects.size() <= pending_action.effects_count)
        pending_action.effects.push_back(effect);
}

void GamePlay::CompletePendingAction() {
    if (BaseActor* caller = FindActor(pending_action.caller_actor_id))
        caller->QueueAction(pending_action);
    else
        actions_manager.Dispatch(pending_action);
    pending_action.caller_actor_id = 0;
    pending_action.effects_count = 0;
    pending_action.action_id = 0;
    pending_action.skill_id = 0;
    pending_action.effects.clear();
}

i32 GamePlay::OnMoveToCorpse(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_MOVE_TO_CORPSE);
    ByteReader in(packet, packet[0]);
    u16 actor_id = 0;
    u16 corpse_id = 0;
    u8 dest_pos[2] = {};
    in.Skip(2);
    in.ReadU16(actor_id);
    in.ReadU16(corpse_id);
    in.ReadBytes(dest_pos, 2);
    BaseActor* actor = FindActor(actor_id);
    if (!actor)
        return 1;
    // The corpse's own cell wins; the packet's cell is used, and so looked over, only without it.
    const BaseCorpse* corpse = FindCorpse(corpse_id);
    if (!corpse && !IsGridCell(dest_pos))
        return RefusePacket(g_data, packet, "a cell outside the location");
    actor->ClearTarget();
    actor->SetAttackRange(1);
    actor->MoveTo(corpse ? corpse->CellPosition() : CellPoint(dest_pos), false);
    return 1;
}

i32 GamePlay::OnUseActionMultieffects(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_USE_ACTION_MULTIEFFECTS);
    ByteReader in(packet, packet[0]);
    in.Skip(2);
    pending_action.effects.clear();
    in.ReadU16(pending_action.caller_actor_id);
    in.ReadU16(pending_action.effects_count);
    in.ReadU8(pending_action.action_id);
    in.ReadU8(pending_action.skill_id);
    if (pending_action.action_id == ServerActions::UseSkill && local_player &&
        static_cast<i32>(pending_action.caller_actor_id) == local_player->actor_id &&
        pending_action.skill_id == skills_manager.SelectedSkill())
        skills_manager.ResetSelection();
    if (pending_action.effects_count == 0)
        CompletePendingAction();
    return 1;
}

i32 GamePlay::OnEffect(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_EFFECT);
    ByteReader in(packet, packet[0]);
    in.Skip(2);
    const EffectData effect = ReadEffect(in);
    if (pending_action.effects_count == 0) {
        effects_manager.QueueEffect(effect, 0);
        return 1;
    }
    GatherEffect(effect);
    if (pending_action.effects.size() == pending_action.effects_count)
        CompletePendingAction();
    return 1;
}

i32 GamePlay::OnEffects(const u8* packet) {
    ByteReader in(packet, packet[0]);
    u16 count = 0;
    in.Skip(2);
    in.ReadU16(count);
    if (!CountFits(packet, count, kEffectSize))
        return RefusePacket(g_data, packet, "more effects than the packet holds");
    if (pending_action.effects_count == 0) {
        for (u16 i = 0; i < count; ++i)
            effects_manager.QueueEffect(ReadEffect(in), 0);
        return 1;
    }
    for (u16 i = 0; i < count; ++i)
        GatherEffect(ReadEffect(in));
    // A list that went past the announced count waits for the next action to drop it.
    if (pending_action.effects.size() == pending_action.effects_count)
        CompletePendingAction();
    return 1;
}

i32 GamePlay::OnUpdateSkillsProgress(const u8* packet) {
    ByteReader in(packet, packet[0]);
    u16 count = 0;
    in.Skip(2);
    in.ReadU16(count);
    if (!CountFits(packet, count, SkillProgressEntry::kSize))
        return RefusePacket(g_data, packet, "more entries than the packet holds");
    i32 list_changed = 0;
    for (u16 i = 0; i < count; ++i) {
        SkillProgressEntry entry;
        in.ReadU8(entry.skill_id);
        in.ReadU8(entry.level);
        in.ReadU8(entry.unused);
        in.ReadU8(entry.progress);
        in.ReadU16(entry.cooldown_tenths);
        list_changed |= skills_manager.UpdateSkillProgress(entry);
    }
    if (g_data->game_gui && g_data->game_gui->menu_skills)
        g_data->game_gui->menu_skills->RebuildSlots(true, list_changed != 0);
    return 1;
}

i32 GamePlay::OnAddMonster(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_ADD_MONSTER);
    const AddMonsterRecord record = ReadAddMonster(packet);
    if (!IsGridCell(record.dest_pos))
        return RefusePacket(g_data, packet, "a destination outside the location");
    HANDLER_ASSERT(!FindActor(record.actor_id), "!monster");
    const MonsterData* monster_data = g_data->monster_table->Find(record.monster_type_id);
    HANDLER_ASSERT(monster_data, "monster_data");

    SolidMonster* solid = nullptr;
    BaseActor* actor = nullptr;
    if (monster_data->doll_id != 0) {
        actor = MakeDollMonster(g_data, *monster_data, record);
    } else {
        solid = MakeSolidMonster(g_data, *monster_data, record);
        actor = solid;
    }
    if (!actor)
        return 0;
    if (!location.IsFree(record.curr_pos[0], record.curr_pos[1])) {
        delete actor;
        HANDLER_ASSERT(false, "location.IsFree(packet->curr_pos)");
    }
    actor->SetCellPosition(CellPoint(record.curr_pos));
    actor->MoveTo(CellPoint(record.dest_pos), false);
    actor->SetAttackRange(record.attack_range);
    if (solid) {
        const u16 kind = static_cast<u16>(monster_data->kind);
        solid->animation = g_data->game_graphics->GetMonsterAnimation(kind, monster_data->animation);
        if (!solid->animation) {
            delete actor;
            HANDLER_ASSERT(false, "monst_ani");
        }
        solid->palette =
            g_data->game_graphics->GetMonsterPalette(kind, static_cast<i16>(monster_data->palette));
    }
    actor->is_npc = 1;
    actor->monster_type_id = record.monster_type_id;
    actor->SetClassIcon(MonsterClassIcon(*monster_data));
    AddActor(actor);
    ping_meter.Reset();
    return 1;
}

i32 GamePlay::OnDollUpdate(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_DOLL_UPDATE);
    ByteReader in(packet, packet[0]);
    u16 actor_id = 0;
    u16 item_id = 0;
    u8 slot_id = 0;
    in.Skip(2);
    in.ReadU16(actor_id);
    in.ReadU16(item_id);
    in.ReadU8(slot_id);
    HANDLER_ASSERT(slot_id < HeroDollSlots::TotalVisibleSlots,
                   "packet->slot_id < HeroDollSlots::TotalVisibleSlots");
    BaseActor* actor = FindActor(actor_id);
    HANDLER_ASSERT(!actor || actor != local_player, "player != local_player");
    Player* player = AsPlayer(actor);
    if (actor && !player)
        return RefusePacket(g_data, packet, "the actor is not a hero");
    if (player) {
        const ItemData* item = ItemOrNone(g_data, item_id);
        HANDLER_ASSERT(item_id == 0 || item, "item");
        player->equipment[slot_id] = item;
        player->RefreshDoll();
    }
    if (!cache)
        return 1;
    if (CacheRecord* record = cache->Find(actor_id)) {
        record->item_ids[slot_id] = item_id;
        cache->UpdateDollHash(record);
    } else if (player) {
        cache->StoreFromPlayer(player);
    }
    return 1;
}

i32 GamePlay::OnKillActor(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_KILL_ACTOR);
    ByteReader in(packet, packet[0]);
    u16 actor_id = 0;
    AddCorpseRecord record;
    in.Skip(2);
    in.ReadU16(actor_id);
    in.ReadU16(record.corpse_id);
    in.ReadU16(record.owner_id);
    in.ReadBytes(record.cell, 2);
    if (!IsGridCell(record.cell))
        return RefusePacket(g_data, packet, "a corpse cell outside the location");
    if (BaseActor* actor = FindActor(actor_id)) {
        actor->corpse_data.corpse_id = record.corpse_id;
        actor->corpse_data.owner_id = record.owner_id;
        actor->corpse_data.rotten = 0;
        ServerAction die;
        die.caller_actor_id = actor_id;
        die.action_id = ServerActions::Die;
        actor->QueueAction(die);
        actor->SetHealth(0);
        return 1;
    }
    RemoveActor(actor_id, false);
    AddCorpse(record);
    return 1;
}

i32 GamePlay::OnAddCorpse(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_ADD_CORPSE);
    ByteReader in(packet, packet[0]);
    AddCorpseRecord record;
    in.Skip(2);
    in.ReadU16(record.corpse_id);
    in.ReadBytes(record.cell, 2);
    in.ReadU16(record.monster_type_id);
    in.ReadU16(record.is_monster);
    in.ReadU16(record.owner_id);
    if (!IsGridCell(record.cell))
        return RefusePacket(g_data, packet, "a cell outside the location");
    HANDLER_ASSERT(!FindCorpse(record.corpse_id), "!corpse");
    AddCorpse(record);
    return 1;
}

i32 GamePlay::OnRemoveCorpse(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_REMOVE_CORPSE);
    if (BaseCorpse* corpse = FindCorpse(ReadIdAndWord(packet).id))
        corpse->BeginFade();
    return 1;
}

i32 GamePlay::OnUpdateCorpse(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_UPDATE_CORPSE);
    const IdAndValue record = ReadIdAndWord(packet);
    if (BaseCorpse* corpse = FindCorpse(record.id))
        corpse->owner_id = record.value;
    return 1;
}

i32 GamePlay::OnUpdateNpcRole(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_UPDATE_NPC_ROLE);
    const IdAndValue record = ReadIdAndWord(packet);
    BaseActor* player = FindActor(record.id);
    HANDLER_ASSERT(player, "player");
    player->SetNpcRole(record.value);
    return 1;
}

i32 GamePlay::OnAddObject(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_ADD_OBJECT);
    ByteReader in(packet, packet[0]);
    u16 object_id = 0;
    u16 object_type_id = 0;
    u16 state_value = 0;
    u8 cell[2] = {};
    in.Skip(2);
    in.ReadU16(object_id);
    in.ReadU16(object_type_id);
    in.ReadU16(state_value);
    in.ReadBytes(cell, 2);
    if (!IsGridCell(cell))
        return RefusePacket(g_data, packet, "a cell outside the location");
    RemoveIAObject(FindIAObject(object_id));
    const IAObjectData* ia_object_data = g_data->ia_object_table->Find(object_type_id);
    HANDLER_ASSERT(ia_object_data, "ia_object_data");
    auto* object = new IAObject;
    object->Init(g_data);
    object->object_id = object_id;
    object->name_string_id = ia_object_data->name_id;
    object->name = IngameString(g_data, ia_object_data->name_id);
    object->SetCellPosition(CellPoint(cell));
    if (ia_object_data->animation_tree != 0) {
        IAObjectAnimation* obj_ani = g_data->game_graphics->GetIAObjectAnimation(
            ia_object_data->animation_tree, ia_object_data->animation);
        if (!obj_ani) {
            delete object;
            HANDLER_ASSERT(false, "obj_ani");
        }
        object->SetAnimation(obj_ani);
    }
    object->SetState(static_cast<i16>(state_value));
    ia_objects.insert(object_id, object);
    return 1;
}

i32 GamePlay::OnRemoveObject(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_REMOVE_OBJECT);
    IAObject* object = FindIAObject(ReadIdAndWord(packet).id);
    HANDLER_ASSERT(object, "object");
    object->alive = 0;
    return 1;
}

i32 GamePlay::OnObjectState(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_OBJECT_STATE);
    const IdAndValue record = ReadIdAndWord(packet);
    IAObject* object = FindIAObject(record.id);
    HANDLER_ASSERT(object, "object");
    object->SetState(static_cast<i16>(record.value));
    return 1;
}

i32 GamePlay::OnUpdateActorVisibility(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_UPDATE_ACTOR_VISIBILITY);
    const IdAndValue record = ReadIdAndByte(packet);
    BaseActor* actor = FindActor(record.id);
    if (actor)
        actor->SetVisibility(record.value);
    if (record.value != 1)
        return 1;
    if (local_player && record.id != 0 && local_player->target_id == record.id)
        local_player->ClearTarget();
    if (actor)
        DropTarget(actor);
    return 1;
}

i32 GamePlay::OnUpdateActorMode(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_UPDATE_ACTOR_MODE);
    const IdAndValue record = ReadIdAndByte(packet);
    if (BaseActor* actor = FindActor(record.id))
        actor->SetMode(record.value);
    return 1;
}

i32 GamePlay::OnUpdateMyReputation(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_UPDATE_MY_REPUTATION);
    ByteReader in(packet, packet[0]);
    u32 reputation = 0;
    in.Skip(4);
    in.ReadU32(reputation);
    HANDLER_ASSERT(local_player, "local_player");
    static_cast<LocalPlayer*>(local_player)->SetReputation(static_cast<i32>(reputation));
    return 1;
}

i32 GamePlay::OnUpdateActorAttitude(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_UPDATE_ACTOR_ATTITUDE);
    const IdAndValue record = ReadIdAndByte(packet);
    if (BaseActor* actor = FindActor(record.id))
        actor->SetAttitude(record.value);
    return 1;
}

i32 GamePlay::OnNpcWeaponSet(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_NPC_WEAPON_SET);
    const IdAndValue record = ReadIdAndByte(packet);
    BaseActor* actor = FindActor(record.id);
    if (!actor)
        return 1;
    HANDLER_ASSERT(actor != local_player, "player != local_player");
    HANDLER_ASSERT(ObjectClassID::IsCollected(actor->GetClassID()),
                   "ObjectClassID::IsCollected(player->GetClassID())");
    HANDLER_ASSERT(actor->is_npc, "player->IsNpc()");
    HANDLER_ASSERT(actor->monster_type_id > 0, "player->MonsterTypeId() > 0");
    const MonsterData* monster_data = g_data->monster_table->Find(actor->monster_type_id);
    HANDLER_ASSERT(monster_data, "monster_data");
    HANDLER_ASSERT(monster_data->doll_id, "monster_data->doll_id");
    const NpcDollData* npc_doll = g_data->npc_dolls_table->Find(monster_data->doll_id);
    HANDLER_ASSERT(npc_doll, "npc_doll");
    auto* player = static_cast<Player*>(actor);
    if (record.value == kSecondWeaponSet) {
        const ItemData* item = g_data->items_table->GetItem(npc_doll->second_weapon);
        HANDLER_ASSERT(item, "item");
        player->equipment[HeroDollSlots::MainHand] = item;
        player->equipment[HeroDollSlots::OffHand] = nullptr;
    } else {
        player->equipment[HeroDollSlots::MainHand] =
            ItemOrNone(g_data, npc_doll->slot_items[HeroDollSlots::MainHand]);
        player->equipment[HeroDollSlots::OffHand] =
            ItemOrNone(g_data, npc_doll->slot_items[HeroDollSlots::OffHand]);
    }
    player->RefreshDoll();
    return 1;
}

i32 GamePlay::OnRotCorpse(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_ROT_CORPSE);
    const u16 corpse_id = ReadIdAndWord(packet).id;
    BaseCorpse* corpse = FindCorpse(corpse_id);
    if (!corpse) {
        for (auto it = actors.begin(); it != actors.end(); ++it) {
            if (it->value->corpse_data.corpse_id == corpse_id) {
                it->value->corpse_data.rotten = 1;
                break;
            }
        }
        return 1;
    }
    HANDLER_ASSERT(corpse->GetClassID() == ObjectClassID::OCID_PlayerCorpseFresh ||
                       corpse->GetClassID() == ObjectClassID::OCID_PlayerCorpseStale,
                   "corpse->GetClassID() == ObjectClassID::OCID_PlayerCorpseFresh || "
                   "corpse->GetClassID() == ObjectClassID::OCID_PlayerCorpseStale");
    if (corpse->GetClassID() == ObjectClassID::OCID_PlayerCorpseStale)
        return 1;
    const u8 cell[2] = {static_cast<u8>(corpse->CellPosition().x), static_cast<u8>(corpse->CellPosition().y)};
    const i32 direction = corpse->direction;
    const u32 id = corpse->corpse_id;
    const i32 name_string_id = corpse->name_string_id;
    const u16 owner_id = corpse->owner_id;
    RemoveCorpse(corpse);
    PlayerCorpseStale* stale =
        PlayerCorpseStale::Create(cell, id, owner_id, name_string_id, direction, g_data);
    stale->shadow_kind = kHeroMarkerSize;
    stale->marker_kind = kHeroMarkerSize;
    StoreNewCorpse(*this, stale);
    return 1;
}

i32 GamePlay::OnRemoveFog(const u8* packet) {
    ByteReader in(packet, packet[0]);
    u8 count = 0;
    in.Skip(2);
    if (!in.ReadU8(count) || !CountFits(packet, count, kFogCellSize))
        return RefusePacket(g_data, packet, "more cells than the packet holds");
    g_data->location_loader->AddUncoveredLocations(packet, packet[0]);
    return 1;
}

i32 GamePlay::OnItemUsed(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_ITEM_USED);
    ByteReader in(packet, packet[0]);
    u16 cooldown = 0;
    in.Skip(2);
    in.ReadU16(cooldown);
    SetItemCooldown(cooldown);
    if (g_data->game_gui && g_data->game_gui->menu_game)
        g_data->game_gui->menu_game->OnItemUsed();
    return 1;
}
