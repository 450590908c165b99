// Fuzz target: a game session already in the world (the hero with a bag, equipment and skills, two other
// heroes, a monster of its own animation and one drawn as a hero, a monster's and a hero's corpse, an
// object with and one without an animation), then the operations the input lists: packets (any type or a
// handled one, of any length or the right one, the id field pointed at one of the world's ids), update
// steps, a draw of every window, a key, a pen tap, an item window or item radial opened as the game opens
// it, one of the quest, map, chat, ignore, targets, arena, statistics, party and party loot windows opened,
// a character typed, a skill window opened, and other players' content: names, chat lines and the values of
// formatted lines and questions as raw bytes in packets the server gets right. Content never ends the
// program: an assertion it reaches, or a name or line it leaves with a control unit, fails the target.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

#include "engine/pack/pack_dir.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGui/ChatConsole.h"
#include "sources/GameGui/ChatTextBox.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuArenaRate.h"
#include "sources/GameGui/MenuChar.h"
#include "sources/GameGui/MenuCharStats.h"
#include "sources/GameGui/MenuChatNew.h"
#include "sources/GameGui/MenuConfirm.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuGroupInfo.h"
#include "sources/GameGui/MenuGroupMembers.h"
#include "sources/GameGui/MenuGroupOptions.h"
#include "sources/GameGui/MenuHeroIgnore.h"
#include "sources/GameGui/MenuMap.h"
#include "sources/GameGui/MenuMapLegend.h"
#include "sources/GameGui/MenuQuestsList.h"
#include "sources/GameGui/MenuRadial_Chat1.h"
#include "sources/GameGui/MenuRadial_Chat2.h"
#include "sources/GameGui/MenuRadial_ItemOperations1.h"
#include "sources/GameGui/MenuTrade.h"
#include "sources/GamePlay.h"
#include "sources/GameProject.h"
#include "sources/Group/GroupMember.h"
#include "sources/Inventory.h"
#include "sources/Language.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/SkillData.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/session_world.h"
#include "tools/gamedata/game_tables.h"
#include "tools/gamedata/pack_builder.h"
#include "tools/testserver/codec.h"
#include "tools/testserver/value.h"

namespace {

using fuzz::Bytes;
using lumora::u16;
using lumora::u8;
using testserver::Cell;
using testserver::FieldValues;
using testserver::Value;

// The world's ids: the hero, the other heroes, the monsters, the corpses, the objects.
constexpr u16 kHeroId = 1;
constexpr u16 kOtherHeroes[] = {2, 3};
constexpr u16 kWolfId = 500;
constexpr u16 kGuardId = 501;
constexpr u16 kMonsterCorpseId = 700;
constexpr u16 kHeroCorpseId = 701;
constexpr u16 kChestId = 600;
constexpr u16 kStoneId = 601;
constexpr u16 kWorldIds[] = {kHeroId,          kOtherHeroes[0], kOtherHeroes[1], kWolfId, kGuardId,
                             kMonsterCorpseId, kHeroCorpseId,   kChestId,        kStoneId};
// Records added to the demo tables: a monster drawn as a hero and an object without an animation.
constexpr u16 kGuardType = 3;
constexpr u16 kStoneType = 2;
constexpr u16 kWolfType = 1;
constexpr u16 kChestType = 1;
// The hero enters location (10, 10, 0) at (15, 9).
constexpr u8 kEntryX = 15;
constexpr u8 kEntryY = 9;

// What an operation does; an input is a list of them, each an operation byte and its own bytes.
enum Operation : u8 {
    kAnyPacket,    // type byte, length byte (at least 2), the rest of the packet
    kWorldPacket,  // handled-type index, id index, length byte (variable types only), the rest
    kSteps,        // count byte: 1 to 8 update steps
    kDraw,         // every window on screen
    kKey,          // key index
    kTap,          // x and y bytes
    kWindow,       // window index, argument byte (ItemWindow)
    kOpen,         // window index: see OpenWindow
    kType,         // character index in kChars
    kSkillWindow,  // window index, argument byte (SkillWindow)
    kContent,      // content index and its bytes: see Content
    kOperationCount,
};

// The item windows the kWindow operation opens, each as the game does: the character window and the bag
// through the main radial menus' buttons, the others through GameGui with the argument byte as their
// slot, equipment slot or maximum.
enum ItemWindow : u8 {
    kCharacterWindow,  // the first main radial over the game screen, its Up button
    kBagWindow,        // the first main radial, its next page, the second's Up button
    kItemInfoWindow,   // inventory slot: argument
    kCountWindow,      // maximum: argument; starting at it when odd; the game screen accepts
    kItemChoice,       // the character window as above, its doll slot (argument modulo 12) clicked
    kBagItemRadial,    // bag index: argument, when that slot holds an item (as the bag opens it)
    kWornItemRadial,   // worn slot: argument modulo 14
    kItemWindowCount,
};

constexpr lumora::i32 kKeys[] = {lumora::Left, lumora::Right,    lumora::Up,        lumora::Down,
                                 lumora::Fire, lumora::LeftSoft, lumora::RightSoft, lumora::Mode};

// The characters the kType operation types: letters, the parts of a smiley, a Cyrillic letter, the chat's
// two marker characters, a backspace and a line end.
constexpr char16_t kChars[] = {u'a', u':', u')', u'-', u'Z', u'\u0436', u'\u001E', u'\u001F', 8, 13};

Bytes Packet(std::string_view record, const FieldValues& fields = {}) {
    return testserver::Encode(record, fields);
}

void Append(Bytes& to, const Bytes& packet) {
    to.insert(to.end(), packet.begin(), packet.end());
}

// The packet types the session handles.
const std::vector<u8>& HandledTypes() {
    static const std::vector<u8> types = [] {
        std::vector<u8> handled;
        GamePlay probe;
        for (u8 type = 0; type < PT_SERVER_COUNT; ++type) {
            if (probe.packet_handlers[type] != &GamePlay::OnUnregisteredPacket)
                handled.push_back(type);
        }
        return handled;
    }();
    return types;
}

// Reads the input's bytes; past its end every read gives 0.
class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return at_ >= size_; }
    u8 Next() { return at_ < size_ ? data_[at_++] : 0; }
    void Take(u8* out, size_t count) {
        for (size_t i = 0; i < count; ++i)
            out[i] = Next();
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// The demo tables with the guard and the stone, as a pack over the demo pack, and the tables read again.
void AddWorldTables(fuzz::SessionWorld& world) {
    gamedata::GameTables tables = gamedata::DemoGameTables();
    tables.monsters.push_back(gamedata::DollMonster(tables, kGuardType));
    gamedata::IaObjectRecord stone = tables.ia_objects[0];
    stone.id = kStoneType;
    stone.animation_tree = 0;
    tables.ia_objects.push_back(stone);
    gamedata::PackBuilder pack;
    pack.Add("monsters.dat", tables.Write("monsters.dat"));
    pack.Add("iaobjects.dat", tables.Write("iaobjects.dat"));
    pack.WritePack(std::filesystem::path(world.folder()) / "world_stream.pak",
                   gamedata::PackWriter::Compression::kStored);
    GameProject& game = world.game();
    if (!world.system().GetPackDir()->OpenPack(lumora::WString(u"world_stream.pak")) ||
        !game.monster_table.Init(&world.system(), "monsters.dat") ||
        !game.ia_object_table.Init(&world.system(), "iaobjects.dat"))
        abort();
}

// The hero's description and its entry.
Bytes EntryPackets() {
    Bytes bytes;
    Append(bytes, Packet("SVP_INIT_HERO", {{"name", "Aldric"},
                                           {"speed", 32768},
                                           {"actor_id", kHeroId},
                                           {"health", 30},
                                           {"max_health", 40},
                                           {"energy", 20},
                                           {"max_energy", 30},
                                           {"hair_color", 1},
                                           {"class_id", 1},
                                           {"faction", 2},
                                           {"extra_slots", 3}}));
    Append(bytes, Packet("SVP_ENTER_LOCATION",
                         {{"lpos", Cell{kEntryX, kEntryY}}, {"wpos", testserver::Location{10, 10, 0}}}));
    return bytes;
}

// The rest of the world, on free cells of the entered location around the hero.
Bytes WorldPackets(const Location& location) {
    std::vector<Cell> cells;
    for (int radius = 1; cells.size() < 8 && radius < 27; ++radius) {
        for (int y = kEntryY - radius; y <= kEntryY + radius; ++y) {
            for (int x = kEntryX - radius; x <= kEntryX + radius; ++x) {
                const bool ring = x == kEntryX - radius || x == kEntryX + radius || y == kEntryY - radius ||
                                  y == kEntryY + radius;
                if (ring && x > 0 && y > 0 && x < 27 && y < 27 && location.IsFree(x, y) && cells.size() < 8)
                    cells.push_back(Cell{x, y});
            }
        }
    }
    if (cells.size() < 8)
        abort();
    Bytes bytes;
    const char* names[] = {"Wynne", "Osric"};
    for (int i = 0; i < 2; ++i) {
        const u16 id = kOtherHeroes[i];
        Append(bytes, Packet("SVP_HERO_PERSISTENT_DATA", {{"hero_id", id}, {"name", names[i]}}));
        Append(bytes,
               Packet("SVP_HERO_APPEARANCE",
                      {{"actor_id", id}, {"hair_color", 1}, {"class_id", 2 + 2 * i}, {"faction_id", 1 + i}}));
        Append(bytes,
               Packet("SVP_HERO_DOLL", {{"hero_id", id}, {"items", Value::List({0, 0, 1, 20, 21, 0, 0})}}));
        Append(bytes, Packet("SVP_HERO_STATUS", {{"actor_id", id},
                                                 {"health", 50},
                                                 {"max_health", 60},
                                                 {"curr_pos", cells[i]},
                                                 {"dest_pos", cells[i]},
                                                 {"speed", 16384},
                                                 {"attack_range", 1},
                                                 {"rank", 3}}));
    }
    const struct {
        u16 id;
        u16 type;
        Cell cell;
    } monsters[] = {{kWolfId, kWolfType, cells[2]}, {kGuardId, kGuardType, cells[3]}};
    for (const auto& monster : monsters)
        Append(bytes, Packet("SVP_ADD_MONSTER", {{"actor_id", monster.id},
                                                 {"speed", 0x10000},
                                                 {"monster_type_id", monster.type},
                                                 {"curr_pos", monster.cell},
                                                 {"dest_pos", monster.cell},
                                                 {"health", 30},
                                                 {"max_health", 30},
                                                 {"attack_range", 1}}));
    Append(bytes, Packet("SVP_ADD_CORPSE", {{"corpse_id", kMonsterCorpseId},
                                            {"cell", cells[4]},
                                            {"monster_type_id", kWolfType},
                                            {"is_monster", 1},
                                            {"owner_id", kHeroId}}));
    Append(bytes, Packet("SVP_ADD_CORPSE",
                         {{"corpse_id", kHeroCorpseId}, {"cell", cells[5]}, {"owner_id", kHeroId}}));
    Append(bytes, Packet("SVP_ADD_OBJECT",
                         {{"object_id", kChestId}, {"object_type_id", kChestType}, {"cell", cells[6]}}));
    Append(bytes, Packet("SVP_ADD_OBJECT",
                         {{"object_id", kStoneId}, {"object_type_id", kStoneType}, {"cell", cells[7]}}));
    Append(bytes,
           Packet("SVP_MY_BAG_UPDATE", {{"item_id", 1}, {"count", 1}, {"slot_id", 2}, {"durability", 90}}));
    Append(bytes,
           Packet("SVP_MY_BAG_UPDATE", {{"item_id", 20}, {"count", 1}, {"slot_id", 3}, {"durability", 90}}));
    Append(bytes, Packet("SVP_MY_BAG_UPDATE", {{"item_id", 80}, {"count", 3}, {"slot_id", 20}}));
    Append(bytes,
           Packet("SVP_UPDATE_SKILLS_PROGRESS",
                  {{"count", 2},
                   {"skills", Value::List({Value::List({gamedata::kDemoStrikeSkill, 1, 10, 0}),
                                           Value::List({gamedata::kDemoAimedShotSkill, 2, 40, 0})})}}));
    return bytes;
}

// Starts the session in the world; false when it could not be (the input then does nothing).
bool EnterWorld(fuzz::SessionWorld& world, lumora::RefPtr<fuzz::FakeSocket>& socket) {
    GlobalData& g_data = world.data();
    static const lumora::u8 kCode[kSessionCodeSize] = {0x30, 0x31, 0x32};
    static const lumora::u8 kLoopback[4] = {127, 0, 0, 1};
    g_data.game_play = new GamePlay;
    if (g_data.game_play->Init("tester", &g_data, kCode, kLoopback, 1, u"Northwind") != 1)
        abort();
    g_data.game_play->main_player_id = kHeroId;
    static const Bytes kEntry = EntryPackets();
    socket = world.Attach(g_data.game_play->net_client, kEntry);
    socket->Connect(0, 0);
    for (int step = 0; step < 4 && g_data.game_play->state != GamePlayState::InGame; ++step)
        world.Step();
    if (!g_data.game_play || g_data.game_play->state != GamePlayState::InGame)
        abort();
    static const Bytes kWorld = WorldPackets(g_data.game_play->location);
    socket->Append(kWorld);
    world.Step();
    GamePlay* play = g_data.game_play;
    if (!play || play->actors.size() != 5 || play->corpses.size() != 2 || play->ia_objects.size() != 2)
        abort();
    return true;
}

void OpenItemWindow(fuzz::SessionWorld& world, u8 window, u8 argument) {
    GameGui& gui = *world.data().game_gui;
    GamePlay* play = world.data().game_play;
    switch (window % kItemWindowCount) {
        case kCharacterWindow:
        case kBagWindow:
            gui.menu_game->OnRightSoftKey();
            if (window % kItemWindowCount == kBagWindow)
                world.PressKey(lumora::RightSoft);
            world.PressKey(lumora::Up);
            break;
        case kItemInfoWindow:
            if (play && play->local_player)
                gui.ShowItemInfo(play->local_player->inventory.slots[argument % Inventory_Slots_Max]);
            break;
        case kCountWindow:
            gui.ShowCountSelect(gui.menu_game, 0, argument, argument & 1, lumora::WString());
            break;
        case kItemChoice:
            gui.menu_game->OnRightSoftKey();
            world.PressKey(lumora::Up);
            if (gui.menu_char->Visible())
                gui.menu_char->doll_slots[argument % MenuChar::kDollSlots].Click();
            break;
        case kBagItemRadial: {
            const lumora::u32 slot = kFirstBagSlot + argument;
            if (play && play->local_player && slot < play->local_player->inventory.size &&
                !play->local_player->inventory.slots[slot].IsEmpty())
                gui.ShowItemOperations(static_cast<u16>(slot));
            break;
        }
        case kWornItemRadial:
            gui.ShowDollItemOperations(argument % kFirstBagSlot);
            break;
    }
    world.Step();
}

// One packet of the input: any type and length, or a handled type of its right length with its id field
// on a world id.
Bytes ReadPacket(Input& input, bool world_packet) {
    Bytes packet(2);
    if (world_packet) {
        const std::vector<u8>& handled = HandledTypes();
        packet[1] = handled[input.Next() % handled.size()];
        const u16 id = kWorldIds[input.Next() % std::size(kWorldIds)];
        const u8 size = kServerPacketSizes[packet[1]];
        packet[0] = size != kVariablePacketSize ? size : static_cast<u8>(input.Next() | 4);
        packet.resize(packet[0]);
        input.Take(packet.data() + 2, packet.size() - 2);
        if (packet.size() >= 4) {
            packet[2] = static_cast<u8>(id);
            packet[3] = static_cast<u8>(id >> 8);
        }
        return packet;
    }
    packet[1] = input.Next();
    packet[0] = input.Next();
    if (packet[0] < 2)
        packet[0] = 2;
    packet.resize(packet[0]);
    input.Take(packet.data() + 2, packet.size() - 2);
    return packet;
}

// The skill windows the kSkillWindow operation opens: the skills window through the main radial menus'
// buttons, the others through GameGui with the argument byte as a skill id or a bag index, as the skills
// window and the bag item radial open them.
enum SkillWindow : u8 {
    kSkillsWindow,     // the first main radial, its next page, the second's Left button
    kSkillInfoWindow,  // skill id: argument
    kSkillHotkeys,     // skill id: argument, when the hero has it and it is not passive
    kItemHotkeys,      // bag index: argument, when that slot holds an item: its radial's Right button
    kSkillWindowCount,
};

// Opens one of the skill windows; a skill the table lacks opens nothing.
void OpenSkillWindow(fuzz::SessionWorld& world, u8 window, u8 argument) {
    GameGui& gui = *world.data().game_gui;
    const GamePlay* play = world.data().game_play;
    const DataTable<SkillData>* skills = world.data().skills_table;
    const SkillData* skill = skills ? skills->Find(argument) : nullptr;
    switch (window % kSkillWindowCount) {
        case kSkillsWindow:
            gui.menu_game->OnRightSoftKey();
            world.PressKey(lumora::RightSoft);
            world.PressKey(lumora::Left);
            break;
        case kSkillInfoWindow:
            if (skill)
                gui.ShowSkillInfo(skill);
            break;
        case kSkillHotkeys:
            if (skill && skill->usage_type != SkillUsageTypes::Passive &&
                play->skills_manager.skills.find(argument) != play->skills_manager.skills.end())
                gui.ShowHotkeys(skill, nullptr);
            break;
        default: {
            const LocalPlayer* hero = play->local_player;
            const lumora::u32 slot = kFirstBagSlot + argument;
            if (hero && slot < hero->inventory.size && !hero->inventory.slots[slot].IsEmpty()) {
                gui.ShowItemOperations(static_cast<u16>(slot));
                gui.menu_radial_item_operations1->OnRightButton();
            }
            break;
        }
    }
}

// The windows the kOpen operation opens, each as the game opens it.
enum OpenedWindow : u8 {
    kQuestList,
    kMap,
    kMapLegend,
    kQuestProgress,  // the log's first quest
    kSavedDialog,    // the first dialog the log stored
    kChat,           // the first main radial over the game screen, its next page, the second's centre button
    kChatChannels,
    kIgnoreView,
    kIgnoreRemove,
    kIgnoreAdd,
    kTargets,  // the wolf's double on the monster's corpse, the cell tapped
    kArenaRate,
    kCharStats,
    kPartyLoot,        // the first main radial over the game screen, its Down button
    kPartyRemove,      // the party's members window in its modes 0 to 2, while a party exists (0 and 1 only
    kPartyMakeLeader,  // for its leader)
    kPartyView,
    kPartyAllot,     // the leader's first pending leader item given out
    kPartySettings,  // the leader's options, another member's information
    kTrade,          // as the server's opening shows it
    kPlayersRadial,  // the first main radial over the game screen, its Right button
    kPartyRadial,    // the players radial, its Right button
    kIgnoreRadial,   // the players radial, its Down button
    kVoteRadial,     // for the first pending vote item without the hero's vote
    kQuestRadial,    // for the log's first quest
    kChatRadial1,    // on the root form
    kChatRadial2,
    kOpenedWindowCount,
};

// A monster of the wolf's type the targets window finds standing on the monster's corpse.
constexpr u16 kStackedWolfId = 502;

// Puts the wolf's double on the monster's corpse (once), then taps that cell: the cursor finds the two
// and the targets window opens over the game screen.
void OpenTargets(fuzz::SessionWorld& world, fuzz::FakeSocket& socket) {
    GamePlay* play = world.data().game_play;
    const BaseObject* corpse = play->FindCorpse(kMonsterCorpseId);
    if (!corpse)
        return;
    const lumora::Point cell = corpse->cell;
    if (!play->FindActor(kStackedWolfId)) {
        socket.Append(Packet("SVP_ADD_MONSTER", {{"actor_id", kStackedWolfId},
                                                 {"speed", 0x10000},
                                                 {"monster_type_id", kWolfType},
                                                 {"curr_pos", Cell{cell.x, cell.y}},
                                                 {"dest_pos", Cell{cell.x, cell.y}},
                                                 {"health", 30},
                                                 {"max_health", 30},
                                                 {"attack_range", 1}}));
        if (!world.Step() || !world.data().game_play)
            return;
        play = world.data().game_play;
    }
    world.Tap(static_cast<lumora::i16>(cell.x * kCellSide - play->camera.x + kCellSide / 2),
              static_cast<lumora::i16>(cell.y * kCellSide - play->camera.y + kCellSide / 2));
}

// Opens a party window as the party radial and the party loot window do.
void OpenPartyWindow(GameGui* gui, const GamePlay& play, u8 window) {
    const Group& group = play.group;
    if (!group.Exists() || (window != kPartyView && window != kPartySettings && !group.IsLeader()))
        return;
    switch (window) {
        case kPartyAllot:
            for (const LeaderLootSlot* slot : play.group_loot.leader_slots) {
                if (!slot->IsEmpty()) {
                    gui->ShowGroupMembers(MenuGroupMembers::Allot, slot->loot_id);
                    return;
                }
            }
            return;
        case kPartySettings:
            if (group.IsLeader())
                gui->root_form->ShowForm(gui->menu_group_options);
            else
                gui->root_form->ShowForm(gui->menu_group_info);
            return;
        default:
            gui->ShowGroupMembers(static_cast<lumora::u32>(window - kPartyRemove), 0);
            return;
    }
}

// Opens one of the kOpen operation's windows.
void OpenWindow(fuzz::SessionWorld& world, fuzz::FakeSocket& socket, u8 index) {
    GlobalData& g_data = world.data();
    GameGui* gui = g_data.game_gui;
    const QuestsManager& log = g_data.game_play->quests_manager;
    switch (index % kOpenedWindowCount) {
        case kQuestList:
            gui->root_form->ShowForm(gui->menu_quests_list);
            break;
        case kMap:
            gui->root_form->ShowForm(gui->menu_map);
            break;
        case kMapLegend:
            gui->root_form->ShowForm(gui->menu_map_legend);
            break;
        case kQuestProgress:
            if (!log.quests.empty())
                gui->ShowQuestProgress(log.quests[0]->name.c_str());
            break;
        case kSavedDialog:
            for (const Quest* quest : log.quests) {
                if (quest->has_saved_dialog) {
                    gui->ShowQuestDialog(quest->saved_dialog, 1);
                    break;
                }
            }
            break;
        case kChat:
            gui->menu_game->OnRightSoftKey();
            world.PressKey(lumora::RightSoft);
            world.PressKey(lumora::Fire);
            break;
        case kChatChannels:
            gui->root_form->ShowForm(gui->menu_chat_new);
            break;
        case kIgnoreView:
        case kIgnoreRemove:
            gui->ShowIgnoreList(index % kOpenedWindowCount == kIgnoreRemove ? 1 : 0);
            break;
        case kIgnoreAdd:
            gui->root_form->ShowForm(gui->menu_hero_ignore);
            break;
        case kTargets:
            OpenTargets(world, socket);
            break;
        case kArenaRate:
            gui->root_form->ShowForm(gui->menu_arena_rate);
            break;
        case kPartyRemove:
        case kPartyMakeLeader:
        case kPartyView:
        case kPartyAllot:
        case kPartySettings:
            OpenPartyWindow(gui, *g_data.game_play, static_cast<u8>(index % kOpenedWindowCount));
            break;
        case kTrade:
            gui->ShowTrade(u"Wynne");
            break;
        case kCharStats:
            gui->root_form->ShowForm(gui->menu_char_stats);
            break;
        case kPlayersRadial:
        case kPartyRadial:
        case kIgnoreRadial:
            gui->menu_game->OnRightSoftKey();
            world.PressKey(lumora::Right);
            if (index % kOpenedWindowCount != kPlayersRadial)
                world.PressKey(index % kOpenedWindowCount == kPartyRadial ? lumora::Right : lumora::Down);
            break;
        case kVoteRadial:
            for (const VoteLootSlot* slot : g_data.game_play->group_loot.vote_slots) {
                if (!slot->IsEmpty() && slot->vote == 0) {
                    gui->ShowVoteRadial(slot->loot_id);
                    break;
                }
            }
            break;
        case kQuestRadial:
            if (!log.quests.empty())
                gui->ShowQuestOperations(log.quests[0]->name.c_str());
            break;
        case kChatRadial1:
            gui->root_form->ShowForm(gui->menu_radial_chat1);
            break;
        case kChatRadial2:
            gui->root_form->ShowForm(gui->menu_radial_chat2);
            break;
        default:
            gui->menu_game->OnRightSoftKey();
            world.PressKey(lumora::Down);
            break;
    }
}

// A character typed as the platform delivers it, then the steps of a key press.
void TypeChar(fuzz::SessionWorld& world, char16_t c) {
    if (world.system().IsQuitRequested())
        return;
    lumora::InputEvent typed;
    typed.type = lumora::Char;
    typed.x = static_cast<lumora::i16>(c);
    world.game().OnInput(&typed);
    for (lumora::u32 i = 0; i <= Form::kPressDelayTicks && world.Step(); ++i) {
    }
}

// What other players choose, sent by the kContent operation in packets whose structure the server gets
// right: the names of every packet that carries one, a chat line, and the values of a formatted chat line
// and of a question, all as the input's raw bytes. A name is 10 bytes; a value is a length byte and that
// many bytes without their zeros (a zero would end the value: the server's structure).
enum Content : u8 {
    kOwnName,         // SVP_INIT_HERO repeating the hero's state under another name: the name
    kViewedName,      // a hero brought into view from the cache (persistent data, appearance, doll and
                      // status on the hero's cell): id index in kContentIds, the name
    kMemberName,      // SVP_GROUP_ADD_HERO of a hero out of view: id index, the name
    kPartnerName,     // SVP_OPEN_TRADE: the name
    kIgnoredName,     // SVP_IGNORE_ADD: id index, the name
    kChatLine,        // SVP_CHAT_MSG: unit count (at most 125), two bytes a unit
    kChatValues,      // SVP_FORMATTED_CHAT_MSG: template index in ChatTemplates, its values
    kQuestionValues,  // SVP_DLG_FORMATTED: dialog id (modulo the five), its template's values
    kContentCount,
};

// Heroes the content names: none of them in the world at the start.
constexpr u16 kContentIds[] = {40, 41, 42, 43};
// The templates of the server's five questions, by dialog id.
constexpr lumora::i32 kQuestionTemplates[] = {0, 1, 2, 4, 7};

// A template's parameter count when it fills from that many values ("%1" to "%9", each placeholder read
// as one digit, the highest number equal to their count); -1 when no count fills it.
int TemplateValues(const char16_t* text) {
    int count = 0;
    int highest = 0;
    for (const char16_t* at = text; at && *at; ++at) {
        if (at[0] == u'%' && at[1] >= u'1' && at[1] <= u'9') {
            ++count;
            highest = std::max(highest, static_cast<int>(at[1] - u'0'));
            ++at;
        }
    }
    return count == highest ? count : -1;
}

struct FillableTemplate {
    u16 id;
    int values;
};

// The chat templates that take at least one value and fill from them, in id order.
const std::vector<FillableTemplate>& ChatTemplates(const Language& language) {
    static const std::vector<FillableTemplate> templates = [&language] {
        std::vector<FillableTemplate> found;
        for (u16 id = 0; id < 64; ++id) {
            const int values = TemplateValues(language.GetChatString(id));
            if (values > 0)
                found.push_back({id, values});
        }
        return found;
    }();
    return templates;
}

// Whether a text a player's content reached holds no control unit but the chat's markers: a U+001E at its
// start and its first U+001F when it is a chat line.
bool Clean(const lumora::WString& text, bool chat_line = false) {
    bool sender_ended = false;
    for (lumora::u32 i = 0; i < text.length(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0x20)
            continue;
        if (chat_line && unit == 0x1E && i == 0)
            continue;
        if (chat_line && unit == 0x1F && !sender_ended) {
            sender_ended = true;
            continue;
        }
        return false;
    }
    return true;
}

[[noreturn]] void ContentFault(const char* what, const std::string& detail) {
    fprintf(stderr, "Other players' content %s%s\n", what, detail.c_str());
    abort();
}

std::string ReadName(Input& input) {
    std::string name(kHeroNameSize, '\0');
    for (char& byte : name)
        byte = static_cast<char>(input.Next());
    return name;
}

// count values of at most (fit - count) / count bytes together, each a length byte and its bytes without
// zeros.
Value ReadValues(Input& input, int count, size_t fit) {
    std::vector<Value> values;
    if (count <= 0)
        return Value::List(values);
    const size_t most = (fit - static_cast<size_t>(count)) / static_cast<size_t>(count);
    for (int i = 0; i < count; ++i) {
        const size_t length = input.Next() % (most + 1);
        std::string value;
        for (size_t k = 0; k < length; ++k) {
            if (const u8 byte = input.Next())
                value += static_cast<char>(byte);
        }
        values.push_back(value);
    }
    return Value::List(values);
}

// SVP_CHAT_MSG of the input's units, written out: its size, its type, the unit count and the units.
Bytes ChatLine(Input& input) {
    const u8 units = input.Next() % 126;
    Bytes packet(4 + 2u * units);
    packet[0] = static_cast<u8>(packet.size());
    packet[1] = SVP_CHAT_MSG;
    packet[2] = units;
    input.Take(packet.data() + 4, 2u * units);
    return packet;
}

// The packets of one content, or none when the session is not where the server would send them; check
// then names the text the content reached.
Bytes ContentPackets(GamePlay& play, Input& input, Content content, std::function<bool()>& check) {
    Bytes packets;
    LocalPlayer* hero = play.local_player;
    switch (content) {
        case kOwnName: {
            const std::string name = ReadName(input);
            if (!hero || !hero->IsInit())
                return {};
            const lumora::u32 bag = hero->inventory.size;
            Append(packets,
                   Packet("SVP_INIT_HERO", {{"name", name},
                                            {"speed", 32768},
                                            {"reputation", static_cast<lumora::u32>(hero->reputation)},
                                            {"gold", hero->gold},
                                            {"second_amount", hero->second_cash},
                                            {"actor_id", kHeroId},
                                            {"health", static_cast<u16>(hero->health)},
                                            {"max_health", static_cast<u16>(hero->max_health)},
                                            {"energy", static_cast<u16>(hero->energy)},
                                            {"max_energy", static_cast<u16>(hero->max_energy)},
                                            {"hair_color", hero->hair_color_id},
                                            {"class_id", static_cast<u8>(hero->class_id)},
                                            {"faction", static_cast<u8>(hero->Faction())},
                                            {"gender", static_cast<u8>(hero->gender)},
                                            {"hair_style", hero->hair_style},
                                            {"extra_slots", static_cast<u8>(bag > 54 ? bag - 54 : 0)},
                                            {"item_cooldown", static_cast<u8>(play.ItemCooldownSeconds())}}));
            check = [&play] { return !play.local_player || Clean(play.local_player->name); };
            return packets;
        }
        case kViewedName: {
            const u16 id = kContentIds[input.Next() % std::size(kContentIds)];
            const std::string name = ReadName(input);
            if (!hero || !play.location.IsFree(hero->CellPosition().x, hero->CellPosition().y))
                return {};
            if (play.FindActor(id))
                Append(packets, Packet("SVP_REMOVE_ACTOR", {{"actor_id", id}}));
            const Cell cell{hero->CellPosition().x, hero->CellPosition().y};
            Append(packets, Packet("SVP_HERO_PERSISTENT_DATA", {{"hero_id", id}, {"name", name}}));
            Append(packets,
                   Packet("SVP_HERO_APPEARANCE",
                          {{"actor_id", id}, {"hair_color", 1}, {"class_id", 2}, {"faction_id", 1}}));
            Append(packets, Packet("SVP_HERO_DOLL", {{"hero_id", id}}));
            Append(packets, Packet("SVP_HERO_STATUS", {{"actor_id", id},
                                                       {"health", 50},
                                                       {"max_health", 60},
                                                       {"curr_pos", cell},
                                                       {"dest_pos", cell},
                                                       {"speed", 16384},
                                                       {"attack_range", 1}}));
            check = [&play, id] {
                const BaseActor* actor = play.FindActor(id);
                return !actor || Clean(actor->name);
            };
            return packets;
        }
        case kMemberName: {
            const u16 id = kContentIds[input.Next() % std::size(kContentIds)];
            const std::string name = ReadName(input);
            if (play.FindActor(id))
                return {};
            if (play.group.FindMember(id))
                Append(packets, Packet("SVP_GROUP_REMOVE_HERO", {{"hero_id", id}}));
            Append(packets, Packet("SVP_GROUP_ADD_HERO", {{"hero_id", id}, {"name", name}, {"level", 3}}));
            check = [&play, id] {
                const GroupMember* member = play.group.FindMember(id);
                return !member || Clean(member->Name());
            };
            return packets;
        }
        case kPartnerName:
            Append(packets, Packet("SVP_OPEN_TRADE", {{"partner_name", ReadName(input)}}));
            check = [&play] { return Clean(play.g_data->game_gui->menu_trade->partner_name); };
            return packets;
        case kIgnoredName: {
            const u16 id = kContentIds[input.Next() % std::size(kContentIds)];
            Append(packets, Packet("SVP_IGNORE_ADD", {{"hero_id", id}, {"name", ReadName(input)}}));
            check = [&play] {
                for (const IgnoreRecord& record : play.ignore_manager.records) {
                    if (!Clean(record.name))
                        return false;
                }
                return true;
            };
            return packets;
        }
        case kChatLine:
        case kChatValues:
            if (content == kChatLine) {
                packets = ChatLine(input);
            } else {
                const std::vector<FillableTemplate>& templates = ChatTemplates(*play.g_data->language);
                if (templates.empty())
                    return {};
                const FillableTemplate& chosen = templates[input.Next() % templates.size()];
                packets =
                    Packet("SVP_FORMATTED_CHAT_MSG",
                           {{"string_id", chosen.id}, {"params", ReadValues(input, chosen.values, 251)}});
            }
            check = [&play] {
                const ChatConsole& console = play.g_data->game_gui->menu_game->chat_console;
                return console.lines.empty() || Clean(console.lines[0]->text, true);
            };
            return packets;
        case kQuestionValues: {
            const u16 dialog = input.Next() % std::size(kQuestionTemplates);
            const int values =
                TemplateValues(play.g_data->language->GetFormattedString(kQuestionTemplates[dialog]));
            if (values < 0)
                return {};
            packets = Packet("SVP_DLG_FORMATTED",
                             {{"dialog_id", dialog}, {"params", ReadValues(input, values, 251)}});
            check = [&play] {
                const MenuConfirm& box = *play.g_data->game_gui->menu_confirm;
                return !box.Visible() || Clean(box.text_box.text);
            };
            return packets;
        }
        default:
            return {};
    }
}

// Sends one content and steps once: an assertion reached meanwhile, or a text the content reached left
// with a control unit, fails the target.
void SendContent(fuzz::SessionWorld& world, fuzz::FakeSocket& socket, Input& input) {
    GamePlay& play = *world.data().game_play;
    std::function<bool()> check;
    const Bytes packets =
        ContentPackets(play, input, static_cast<Content>(input.Next() % kContentCount), check);
    if (packets.empty())
        return;
    const uint32_t before = fuzz::AssertTally::InputAssertions();
    socket.Append(packets);
    world.Step();
    if (fuzz::AssertTally::InputAssertions() != before)
        ContentFault("ended the program: ", fuzz::AssertTally::LastAssertion());
    if (world.data().game_play == &play && check && !check())
        ContentFault("left a control unit in a name or line", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SessionWorld& world = fuzz::SessionWorld::Get();
    static const bool tables_added = (AddWorldTables(world), true);
    (void)tables_added;
    world.BeginInput();
    GlobalData& g_data = world.data();
    lumora::RefPtr<fuzz::FakeSocket> socket;
    EnterWorld(world, socket);
    Input input(data, size);
    while (!input.AtEnd() && g_data.game_play && !world.system().IsQuitRequested()) {
        const u8 operation = input.Next() % kOperationCount;
        switch (operation) {
            case kAnyPacket:
            case kWorldPacket:
                socket->Append(ReadPacket(input, operation == kWorldPacket));
                world.Step();
                break;
            case kSteps:
                for (int step = 1 + input.Next() % 8; step > 0 && world.Step(); --step) {
                }
                break;
            case kDraw:
                world.Draw();
                break;
            case kKey:
                world.PressKey(kKeys[input.Next() % std::size(kKeys)]);
                break;
            case kTap: {
                const auto x = static_cast<lumora::i16>(input.Next() * 320 / 256);
                const auto y = static_cast<lumora::i16>(input.Next() * 240 / 256);
                world.Tap(x, y);
                break;
            }
            case kWindow: {
                const u8 window = input.Next();
                OpenItemWindow(world, window, input.Next());
                break;
            }
            case kOpen:
                OpenWindow(world, *socket, input.Next());
                break;
            case kType:
                TypeChar(world, kChars[input.Next() % std::size(kChars)]);
                break;
            case kSkillWindow: {
                const u8 window = input.Next();
                OpenSkillWindow(world, window, input.Next());
                break;
            }
            case kContent:
                SendContent(world, *socket, input);
                break;
        }
    }
    world.Draw();
    world.EndInput();
    return 0;
}

namespace {

// An operation sending this packet as it stands.
Bytes AnyPacketOp(const Bytes& packet) {
    Bytes op = {kAnyPacket, packet[1], packet[0]};
    op.insert(op.end(), packet.begin() + 2, packet.end());
    return op;
}

Bytes Ops(const std::vector<Bytes>& parts) {
    Bytes all;
    for (const Bytes& part : parts)
        Append(all, part);
    return all;
}

const Bytes kStepsAndDraw = {kSteps, 7, kSteps, 7, kDraw};

// Key operations by their index in kKeys.
enum KeyIndex : u8 { kLeftKey, kRightKey, kUpKey, kDownKey, kFireKey, kLeftSoftKey, kRightSoftKey };

Bytes Keys(std::initializer_list<u8> indexes) {
    Bytes op;
    for (u8 index : indexes)
        Append(op, Bytes{kKey, index});
    return op;
}

Bytes Window(ItemWindow window, u8 argument = 0) {
    return {kWindow, window, argument};
}

Bytes BagUpdate(u16 item_id, u16 count, u8 slot, u8 durability) {
    return AnyPacketOp(
        Packet("SVP_MY_BAG_UPDATE",
               {{"item_id", item_id}, {"count", count}, {"slot_id", slot}, {"durability", durability}}));
}

// A bag of the item windows' cases beside the sword, the jacket and the potions the hero starts with: a
// helmet, a dagger and a jade ring that fit empty or worn slots, a bow above the hero's rank, elixirs with
// bonuses, a blade of the special tint, and the slot before the bag's end.
Bytes FilledBag() {
    return Ops({BagUpdate(22, 1, 21, 100), BagUpdate(5, 1, 22, 25), BagUpdate(41, 1, 23, 255),
                BagUpdate(3, 1, 24, 100), BagUpdate(81, 2, 25, 0), BagUpdate(6, 1, 26, 70),
                BagUpdate(4, 1, 56, 60)});
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
    std::vector<Seed> seeds;
    // Every handled type once, of its right length, aimed at each world id in turn.
    const std::vector<u8>& handled = HandledTypes();
    for (size_t index = 0; index < handled.size(); ++index) {
        const u8 type = handled[index];
        const u8 size = kServerPacketSizes[type] != kVariablePacketSize ? kServerPacketSizes[type] : 4;
        Bytes op = {kWorldPacket, static_cast<u8>(index), static_cast<u8>(index % std::size(kWorldIds))};
        if (kServerPacketSizes[type] == kVariablePacketSize)
            op.push_back(size);
        op.resize(op.size() + size - 2);
        seeds.push_back({"type-" + std::to_string(type), Ops({op, kStepsAndDraw})});
    }
    // A fight: the wolf bites, the hero strikes, the wolf dies and its corpse is looted.
    seeds.push_back(
        {"flow-fight",
         Ops({AnyPacketOp(Packet("SVP_USE_ACTION_MULTIEFFECTS",
                                 {{"caller_actor_id", kWolfId}, {"effects_count", 1}, {"action_id", 4}})),
              AnyPacketOp(Packet(
                  "SVP_EFFECT",
                  {{"actor_id", kHeroId}, {"effect_id", 1}, {"data", Value::Raw(Bytes{0, 5, 0, 0, 0})}})),
              AnyPacketOp(Packet("SVP_USE_ACTION_MULTIEFFECTS",
                                 {{"caller_actor_id", kHeroId}, {"effects_count", 1}, {"action_id", 1}})),
              AnyPacketOp(Packet(
                  "SVP_EFFECT",
                  {{"actor_id", kWolfId}, {"effect_id", 1}, {"data", Value::Raw(Bytes{0, 30, 0, 0, 0})}})),
              kStepsAndDraw,
              AnyPacketOp(Packet("SVP_KILL_ACTOR", {{"actor_id", kWolfId},
                                                    {"corpse_id", 702},
                                                    {"owner_id", kHeroId},
                                                    {"cell", Cell{kEntryX, kEntryY}}})),
              kStepsAndDraw, kStepsAndDraw, kStepsAndDraw, kStepsAndDraw, kStepsAndDraw,
              Bytes{kKey, 4, kKey, 5, kDraw, kKey, 6, kDraw}})});
    // A shop, a container and a trade opened and closed.
    seeds.push_back(
        {"flow-shop",
         Ops({AnyPacketOp(Packet("SVP_COMMAND", {{"command", 6}})),
              AnyPacketOp(Packet("SVP_SHOP_ITEMS", {{"items", Value::List({1, 80, 40})}})),
              AnyPacketOp(Packet("SVP_SHOP_ENTER", {{"buy_factor", 1.5}, {"sell_factor", 0.5}})),
              kStepsAndDraw, AnyPacketOp(Packet("SVP_COMMAND", {{"command", 1}})), kStepsAndDraw})});
    // The shop: goods bought one and several at a time, bag units sold, part of the basket taken back, the
    // pages walked; closed by the server under the count window, then opened again and the deal sent.
    const Bytes open_shop =
        Ops({AnyPacketOp(Packet("SVP_COMMAND", {{"command", 6}})),
             AnyPacketOp(Packet("SVP_SHOP_ITEMS", {{"items", Value::List({80, 4, 1, 5, 40, 6})}})),
             AnyPacketOp(Packet("SVP_SHOP_ENTER", {{"buy_factor", 1.25}, {"sell_factor", 0.35}})),
             kStepsAndDraw});
    seeds.push_back({"flow-shop-deal",
                     Ops({FilledBag(),
                          AnyPacketOp(Packet("SVP_CASH_UPDATE", {{"gold", 300}, {"second_amount", 0}})),
                          open_shop,
                          Keys({kDownKey, kRightSoftKey, kRightKey, kRightKey, kRightKey, kRightKey,
                                kRightKey, kRightSoftKey, kRightKey, kRightKey, kRightKey, kRightSoftKey}),
                          kStepsAndDraw,
                          Keys({kUpKey, kRightKey, kDownKey, kRightSoftKey, kRightSoftKey, kFireKey}),
                          kStepsAndDraw,
                          Keys({kLeftSoftKey, kUpKey, kRightKey, kDownKey, kRightSoftKey, kLeftKey}),
                          kStepsAndDraw,
                          Bytes{kTap, 60, 80, kTap, 60, 80},
                          kStepsAndDraw,
                          AnyPacketOp(Packet("SVP_COMMAND", {{"command", 1}})),
                          kStepsAndDraw,
                          Keys({kRightSoftKey}),
                          open_shop,
                          Keys({kDownKey, kRightSoftKey, kRightKey, kRightSoftKey, kRightSoftKey}),
                          BagUpdate(0, 0, 20, 0),
                          kStepsAndDraw,
                          Keys({kLeftSoftKey}),
                          kStepsAndDraw})});
    seeds.push_back(
        {"flow-container",
         Ops({AnyPacketOp(Packet("SVP_COMMAND", {{"command", 2}})),
              AnyPacketOp(Packet("SVP_CONTAINER_ITEMS", {{"items", Value::List({Value::List({80, 3, 100}),
                                                                                Value::List({1, 1, 60})})}})),
              kStepsAndDraw, AnyPacketOp(Packet("SVP_COMMAND", {{"command", 4}})), kStepsAndDraw})});
    seeds.push_back(
        {"flow-trade",
         Ops({AnyPacketOp(Packet("SVP_OPEN_TRADE", {{"partner_name", "Wynne"}})),
              AnyPacketOp(
                  Packet("SVP_TRADE_OFFER", {{"gold", 950}, {"items", Value::List({Value::List({1, 37})})}})),
              AnyPacketOp(Packet("SVP_TRADE_COMMAND", {{"command", 1}})),
              AnyPacketOp(Packet("SVP_TRADE_COMMAND", {{"command", 2}})), kStepsAndDraw,
              AnyPacketOp(Packet("SVP_TRADE_COMMAND", {{"command", 0}})), kStepsAndDraw})});
    // Every actor moves, one chases the hero, the hero's keys and taps steer the cursor.
    Bytes movement;
    for (const u16 id : {kOtherHeroes[0], kOtherHeroes[1], kWolfId, kGuardId}) {
        Append(movement, AnyPacketOp(Packet("SVP_MOVE", {{"actor_id", id},
                                                         {"dest_pos", Cell{kEntryX - 3, kEntryY}},
                                                         {"attack_range", 1}})));
    }
    Append(movement, AnyPacketOp(Packet("SVP_CHASE", {{"actor_id", kWolfId},
                                                      {"target_id", kHeroId},
                                                      {"dest_pos", Cell{kEntryX, kEntryY}},
                                                      {"attack_range", 1}})));
    Append(movement, kStepsAndDraw);
    Append(movement, Bytes{kKey, 0,   kKey,   3, kKey, 4,   kSteps, 7,      kDraw, kTap,
                           100,  100, kSteps, 7, kTap, 200, 60,     kSteps, 7,     kDraw});
    Append(movement, AnyPacketOp(Packet("SVP_STOP", {{"actor_id", kWolfId}})));
    Append(movement, AnyPacketOp(Packet("SVP_REMOVE_ACTOR", {{"actor_id", kOtherHeroes[0]}})));
    Append(movement, kStepsAndDraw);
    seeds.push_back({"flow-movement", movement});
    // The character window: its grid walked, a worn item's radial and the item choice opened from it, the
    // doll changed by bag and durability updates while it is shown, the money and rank changed.
    seeds.push_back(
        {"flow-character-window",
         Ops({FilledBag(), Window(kCharacterWindow), kStepsAndDraw,
              Keys({kRightKey, kDownKey, kDownKey, kLeftKey, kUpKey, kFireKey}), kStepsAndDraw,
              Keys({kDownKey, kFireKey}), kStepsAndDraw, Keys({kLeftSoftKey}),
              AnyPacketOp(Packet("SVP_UPDATE_ITEM_DURABILITY", {{"slot_id", 2}, {"durability", 5}})),
              BagUpdate(0, 0, 3, 0), BagUpdate(22, 1, 1, 100),
              AnyPacketOp(Packet("SVP_CASH_UPDATE", {{"gold", 4000000000u}, {"second_amount", 9}})),
              AnyPacketOp(Packet("SVP_UPDATE_RANK", {{"actor_id", kHeroId}, {"rank", 11}})), kStepsAndDraw,
              Bytes{kTap, 60, 60, kTap, 200, 120, kTap, 250, 230}, kStepsAndDraw, Keys({kLeftSoftKey}),
              kStepsAndDraw})});
    // The bag: scrolled to its last row, an item's radial and information, the focused slot emptied and the
    // bag shrunk under the radial.
    seeds.push_back(
        {"flow-bag",
         Ops({FilledBag(), Window(kBagWindow), kStepsAndDraw,
              Keys({kDownKey, kDownKey, kDownKey, kDownKey, kDownKey, kDownKey, kDownKey, kDownKey, kRightKey,
                    kUpKey, kUpKey, kUpKey, kUpKey, kUpKey, kUpKey, kRightKey, kRightSoftKey}),
              kStepsAndDraw, Keys({kFireKey}), kStepsAndDraw, Keys({kLeftSoftKey, kRightSoftKey}),
              BagUpdate(0, 0, 21, 0), BagUpdate(0, 0, 22, 0),
              AnyPacketOp(
                  Packet("SVP_HERO_APPEARANCE",
                         {{"actor_id", kHeroId}, {"hair_color", 1}, {"class_id", 1}, {"faction_id", 2}})),
              kStepsAndDraw, Bytes{kTap, 40, 90, kTap, 160, 60}, kStepsAndDraw,
              Keys({kLeftSoftKey, kLeftSoftKey}), kStepsAndDraw})});
    // The item information of a bow above the hero's rank, of elixirs with bonuses and of an empty slot,
    // their panels' slots walked and clicked.
    seeds.push_back(
        {"flow-item-information",
         Ops({FilledBag(), Window(kItemInfoWindow, 24), kStepsAndDraw,
              Keys({kRightKey, kRightKey, kDownKey, kUpKey, kLeftKey, kFireKey}), kStepsAndDraw,
              Keys({kLeftSoftKey, kLeftSoftKey}), Window(kItemInfoWindow, 25), kStepsAndDraw,
              Keys({kRightKey, kFireKey}), kStepsAndDraw, Keys({kLeftSoftKey, kLeftSoftKey}),
              Window(kItemInfoWindow, 40), kStepsAndDraw, Bytes{kTap, 100, 100}, Keys({kLeftSoftKey}),
              Window(kItemInfoWindow, 23), BagUpdate(0, 0, 23, 0), kStepsAndDraw, Keys({kLeftSoftKey})})});
    // The count window from its maximum and from 0, accepted and cancelled.
    seeds.push_back(
        {"flow-count-window",
         Ops({Window(kCountWindow, 5), kStepsAndDraw,
              Keys({kRightKey, kLeftKey, kLeftKey, kLeftKey, kLeftKey}), kStepsAndDraw, Keys({kRightSoftKey}),
              Window(kCountWindow, 0), Keys({kLeftKey, kRightSoftKey}), Window(kCountWindow, 255),
              Bytes{kTap, 160, 120}, kStepsAndDraw, Keys({kLeftSoftKey}), kStepsAndDraw})});
    // The item choice: the worn sword with its candidates, scrolled, the panel below walked, a candidate put
    // on, a bag update while it is open; a slot nothing fits; the worn item taken off.
    seeds.push_back(
        {"flow-item-choice",
         Ops({FilledBag(), Window(kItemChoice, 2), kStepsAndDraw,
              Keys({kRightKey, kRightKey, kRightKey, kLeftKey, kDownKey, kRightKey, kUpKey, kUpKey}),
              BagUpdate(80, 5, 27, 0), kStepsAndDraw, Keys({kRightKey, kFireKey}), kStepsAndDraw,
              Window(kItemChoice, 7), kStepsAndDraw, Keys({kRightKey, kFireKey, kDownKey, kLeftSoftKey}),
              Window(kItemChoice, 3), Keys({kFireKey}), kStepsAndDraw, Window(kItemChoice, 4),
              Bytes{kTap, 120, 40, kTap, 160, 150}, kStepsAndDraw, Keys({kLeftSoftKey}), kStepsAndDraw})});
    // The quest log filled, a dialog with every kind of award answered, one stored, and the quest and map
    // windows opened, walked with the keys and tapped.
    auto progress = [](const char* name, int stage, const Value& values, const Value& totals) {
        return AnyPacketOp(Packet(
            "SVP_UPDATE_QUESTS_PROGRESS",
            {{"name", name}, {"counter_values", values}, {"counter_totals", totals}, {"stage", stage}}));
    };
    const Value awards =
        Value::List({Value::List({3, 0, 50}), Value::List({1, 80, 3}),
                     Value::List({2, gamedata::kDemoStrikeSkill, 2}), Value::List({4, 0, 0xFFFFFFF1u})});
    const Bytes dialog =
        AnyPacketOp(Packet("SVP_QUEST_DIALOG_OPEN",
                           {{"name", "old_road"}, {"dialog", 1}, {"can_accept", 1}, {"awards", awards}}));
    seeds.push_back(
        {"flow-quests",
         Ops({progress("wolf_hunt", 1, Value::List({1, 0, 0, 0}), Value::List({3, 0, 0, 0})),
              progress("mail_dg_01", 1, Value::List({3, 0, 0, 0}), Value::List({10, 2, 0, 0})),
              progress("old_road", 1, Value::List({1, 2, 3, 4}), Value::List({5, 5, 5, 5})), dialog,
              kStepsAndDraw, Bytes{kKey, 3, kKey, 3, kKey, 4, kDraw, kKey, 2, kKey, 3, kTap, 160, 120, kDraw},
              Bytes{kKey, 6, kDraw}, AnyPacketOp(Packet("SVP_COMMAND", {{"command", 5}})), dialog,
              kStepsAndDraw,
              Bytes{kOpen, 0, kSteps, 1, kKey, 3, kKey, 4, kKey, 3, kKey, 4, kKey, 6, kDraw, kKey, 5, kKey,
                    5},
              Bytes{kOpen, 1, kDraw, kKey, 1, kKey, 1, kKey, 3, kSteps, 7, kDraw, kKey, 4, kKey, 6, kDraw},
              Bytes{kTap, 20, 20, kTap, 240, 200, kKey, 5, kKey, 5, kOpen, 2, kDraw, kKey, 5},
              Bytes{kOpen, 3, kDraw, kKey, 3, kKey, 2, kKey, 5, kOpen, 4, kSteps, 8, kDraw, kKey, 3, kKey, 4},
              progress("old_road", 255, Value::List({0, 0, 0, 0}), Value::List({0, 0, 0, 0})),
              Bytes{kOpen, 0, kDraw, kOpen, 3, kSteps, 2, kDraw},
              AnyPacketOp(Packet("SVP_COMMAND", {{"command", 1}})), kStepsAndDraw})});
    // The chat: lines of other heroes with smileys and a long one arriving before and while it is shown, a
    // line with a smiley typed and sent, a typed marker character, the history scrolled, the keyboard, the
    // channel window typed into and sent from.
    const auto chat_line = [](const char* text) {
        return AnyPacketOp(Packet("SVP_CHAT_MSG", {{"text", text}}));
    };
    const std::string long_line = "Osric\x1F " + std::string(110, 'w');
    seeds.push_back({"flow-chat", Ops({chat_line("Wynne\x1F hello :) ;-) 8) *Hi*"),
                                       chat_line(long_line.c_str()),
                                       Bytes{kOpen, kChat},
                                       kStepsAndDraw,
                                       chat_line("Osric\x1F :-D :( :P"),
                                       Bytes{kType, 4, kType, 1, kType, 2, kType, 5, kDraw},
                                       Keys({kRightSoftKey}),
                                       kStepsAndDraw,
                                       Bytes{kType, 7, kType, 0, kType, 8, kType, 6, kType, 9},
                                       Keys({kFireKey}),
                                       kStepsAndDraw,
                                       Keys({kUpKey, kUpKey, kDownKey, kDownKey, kDownKey}),
                                       Bytes{kKey, 7, kDraw, kTap, 160, 200},
                                       Bytes{kKey, 7, kTap, 240, 20, kTap, 160, 80},
                                       kStepsAndDraw,
                                       Keys({kLeftSoftKey}),
                                       Bytes{kOpen, kChatChannels, kDraw, kType, 0, kType, 1, kType, 2},
                                       Keys({kDownKey, kFireKey}),
                                       kStepsAndDraw,
                                       Keys({kUpKey, kLeftSoftKey}),
                                       kStepsAndDraw})});
    // The ignore list: entries added (a duplicate, a Cyrillic name) before and while it is shown, one
    // removed under the focus, the remove mode's choice, the name window typed into and confirmed.
    const auto ignore_add = [](u16 id, const char* name) {
        return AnyPacketOp(Packet("SVP_IGNORE_ADD", {{"hero_id", id}, {"name", name}}));
    };
    const auto ignore_remove = [](u16 id) {
        return AnyPacketOp(Packet("SVP_IGNORE_REMOVE", {{"hero_id", id}}));
    };
    seeds.push_back({"flow-ignore",
                     Ops({ignore_add(2, "Wynne"),
                          ignore_add(3, "Osric"),
                          ignore_add(40, "\xD0\x96\xD1\x83\xD0\xBA"),
                          Bytes{kOpen, kIgnoreView},
                          kStepsAndDraw,
                          Keys({kDownKey, kDownKey}),
                          ignore_add(41, "Bertram"),
                          ignore_add(2, "Wynne"),
                          kStepsAndDraw,
                          ignore_remove(40),
                          kStepsAndDraw,
                          Keys({kUpKey, kFireKey, kDownKey}),
                          Bytes{kTap, 60, 60},
                          kStepsAndDraw,
                          Keys({kLeftSoftKey}),
                          Bytes{kOpen, kIgnoreRemove},
                          kStepsAndDraw,
                          Keys({kDownKey, kFireKey}),
                          kStepsAndDraw,
                          Bytes{kOpen, kIgnoreRemove},
                          ignore_remove(2),
                          ignore_remove(3),
                          ignore_remove(41),
                          kStepsAndDraw,
                          Keys({kFireKey, kLeftSoftKey}),
                          Bytes{kOpen, kIgnoreAdd, kDraw, kType, 0, kType, 5, kType, 4, kType, 8, kType, 7},
                          Keys({kFireKey}),
                          kStepsAndDraw,
                          Bytes{kOpen, kIgnoreAdd},
                          Keys({kRightSoftKey, kLeftSoftKey}),
                          kStepsAndDraw})});
    // The targets window (the corpse's row first): the rows walked and the corpse chosen; then, while the
    // window is open, the double removed and hidden from its focused row, and the focused corpse removed.
    const Bytes remove_double = AnyPacketOp(Packet("SVP_REMOVE_ACTOR", {{"actor_id", kStackedWolfId}}));
    seeds.push_back(
        {"flow-targets", Ops({Bytes{kOpen, kTargets},
                              kStepsAndDraw,
                              Keys({kDownKey, kUpKey, kDownKey, kUpKey}),
                              kStepsAndDraw,
                              Keys({kFireKey}),
                              kStepsAndDraw,
                              Bytes{kOpen, kTargets, kDraw},
                              Keys({kDownKey}),
                              remove_double,
                              kStepsAndDraw,
                              Keys({kFireKey}),
                              Bytes{kOpen, kTargets, kDraw},
                              Keys({kDownKey}),
                              AnyPacketOp(Packet("SVP_UPDATE_ACTOR_VISIBILITY",
                                                 {{"actor_id", kStackedWolfId}, {"visibility", 1}})),
                              kStepsAndDraw,
                              Keys({kLeftSoftKey}),
                              remove_double,
                              Bytes{kOpen, kTargets, kDraw, kTap, 80, 60},
                              AnyPacketOp(Packet("SVP_REMOVE_CORPSE", {{"corpse_id", kMonsterCorpseId}})),
                              kStepsAndDraw,
                              Keys({kFireKey}),
                              kStepsAndDraw})});
    // The rank window from the information of a bow above the hero's rank, closed; the arena block arriving
    // while its window is hidden and while it is shown, a negative value among it; the statistics window.
    auto arena = [](const Value& values) {
        return AnyPacketOp(Packet("SVP_ARENA_STATUS", {{"values", values}}));
    };
    seeds.push_back(
        {"flow-rank-arena-statistics",
         Ops({FilledBag(), Window(kItemInfoWindow, 24), kStepsAndDraw, Keys({kFireKey}), kStepsAndDraw,
              Keys({kUpKey, kRightSoftKey, kFireKey}), Bytes{kTap, 160, 120}, kStepsAndDraw,
              Keys({kLeftSoftKey, kLeftSoftKey}), arena(Value::List({1500, 1320, 10, 4, 3, 7, 0, 0})),
              Bytes{kOpen, kArenaRate}, kStepsAndDraw,
              arena(Value::List({-25, 0, 0, 0, 0, 0, 0, -2147483647})), kStepsAndDraw,
              Keys({kDownKey, kRightSoftKey, kLeftSoftKey}), Bytes{kOpen, kCharStats}, kStepsAndDraw,
              Keys({kUpKey, kFireKey, kLeftSoftKey}), kStepsAndDraw})});
    // The skill windows: skills arriving and growing while the window is shown and covered, the grid walked
    // to its last row, a skill's information scrolled, an active skill and a bag item put on hotkeys of
    // both pages, a skill removed, and a bound skill chosen from the hotkeys radial.
    auto skills_progress = [](std::initializer_list<Value> entries) {
        return AnyPacketOp(
            Packet("SVP_UPDATE_SKILLS_PROGRESS",
                   {{"count", static_cast<int64_t>(entries.size())}, {"skills", Value::List(entries)}}));
    };
    Bytes many_skills;
    for (const int id : gamedata::kDemoSkillIds)
        Append(many_skills, skills_progress({Value::List({id, id % 7, id * 2, 0})}));
    seeds.push_back(
        {"flow-skills",
         Ops({skills_progress(
                  {Value::List({gamedata::kDemoStrikeSkill, 1, 10, 0}), Value::List({9, 2, 50, 0})}),
              Bytes{kSkillWindow, kSkillsWindow, 0},
              kStepsAndDraw,
              many_skills,
              kStepsAndDraw,
              Keys({kDownKey, kDownKey, kDownKey, kDownKey, kDownKey, kRightKey, kUpKey, kFireKey}),
              kStepsAndDraw,
              Keys({kDownKey, kDownKey, kUpKey}),
              skills_progress({Value::List({13, 255, 0, 0})}),
              kStepsAndDraw,
              Keys({kLeftSoftKey, kRightSoftKey}),
              kStepsAndDraw,
              Keys({kRightSoftKey, kUpKey}),
              kStepsAndDraw,
              Keys({kLeftSoftKey}),
              Bytes{kSkillWindow, kSkillInfoWindow, gamedata::kDemoStrikeSkill},
              kStepsAndDraw,
              Keys({kDownKey, kDownKey, kUpKey, kLeftSoftKey}),
              Bytes{kSkillWindow, kSkillHotkeys, gamedata::kDemoStrikeSkill},
              kStepsAndDraw,
              Keys({kRightSoftKey, kRightSoftKey, kRightSoftKey, kFireKey}),
              Bytes{kSkillWindow, kSkillHotkeys, gamedata::kDemoStrikeSkill},
              Bytes{kTap, 160, 120},
              Bytes{kSkillWindow, kItemHotkeys, 6},
              Keys({kLeftKey}),
              Bytes{kSkillWindow, kItemHotkeys, 40},
              Keys({kDownKey}),
              Bytes{kSkillWindow, kSkillHotkeys, 15},
              kStepsAndDraw,
              Keys({kLeftSoftKey}),
              skills_progress({Value::List({gamedata::kDemoStrikeSkill, 255, 0, 0})}),
              kStepsAndDraw,
              Keys({kRightSoftKey, kLeftSoftKey}),
              Bytes{kSkillWindow, kSkillsWindow, 0},
              kStepsAndDraw,
              Keys({kLeftSoftKey}),
              kStepsAndDraw})});
    // The party loot window: the hero leads a party with a member out of view, an item waits on each page
    // (one private item past the window's first page of slots); the pages walked, a private item taken, one
    // voted on, one allotted; items expiring and removed while it is shown.
    Bytes party_loot = Ops({AnyPacketOp(Packet("SVP_GROUP_ADD_HERO", {{"hero_id", 2}, {"name", "Wynne"}})),
                            AnyPacketOp(Packet("SVP_GROUP_ADD_HERO", {{"hero_id", 9}, {"name", "Osric"}})),
                            AnyPacketOp(Packet("SVP_GROUP_UPDATE", {{"leader_id", kHeroId}}))});
    for (u16 id = 1; id <= 21; ++id)
        Append(party_loot,
               AnyPacketOp(Packet("SVP_PENDING_LOOT_PRIVATE",
                                  {{"item_id", id == 1 ? 80 : 1}, {"timeout", id}, {"loot_id", id}})));
    Append(
        party_loot,
        Ops({AnyPacketOp(
                 Packet("SVP_PENDING_LOOT_VOTE", {{"item_id", 20}, {"timeout", 40000}, {"loot_id", 30}})),
             AnyPacketOp(Packet("SVP_PENDING_LOOT_LEADER", {{"item_id", 1},
                                                            {"timeout", 9},
                                                            {"durability", 50},
                                                            {"loot_id", 31},
                                                            {"candidates", Value::List({kHeroId, 2, 9})}})),
             Bytes{kOpen, kPartyLoot},
             kStepsAndDraw,
             Keys({kDownKey, kRightSoftKey, kDownKey, kDownKey, kDownKey, kDownKey, kFireKey}),
             kStepsAndDraw,
             Keys({kLeftSoftKey, kUpKey, kUpKey, kUpKey, kUpKey, kUpKey, kRightKey, kDownKey, kRightSoftKey}),
             kStepsAndDraw,
             Keys({kUpKey}),
             kStepsAndDraw,
             Keys({kUpKey, kRightKey, kDownKey, kRightSoftKey}),
             kStepsAndDraw,
             Keys({kLeftSoftKey}),
             AnyPacketOp(Packet("SVP_PENDING_LOOT_REMOVE", {{"list", 1}, {"loot_id", 31}})),
             AnyPacketOp(Packet("SVP_GROUP_UPDATE", {{"leader_id", 2}})),
             kStepsAndDraw,
             kStepsAndDraw,
             Keys({kUpKey, kLeftKey, kDownKey, kRightKey}),
             kStepsAndDraw,
             Bytes{kTap, 160, 120, kTap, 250, 40},
             kStepsAndDraw,
             Keys({kLeftSoftKey}),
             kStepsAndDraw}));
    seeds.push_back({"flow-party-loot", party_loot});
    // The party: the hero leads the two heroes in view and one out of view (settings beyond their ranges);
    // the list viewed while a member leaves, a leader item given out, the settings changed, a member
    // removed and the lead handed over; the information window refilled; the last members leave.
    const auto party_update = [](u16 leader, int option_1, int option_2, int option_3) {
        return AnyPacketOp(Packet(
            "SVP_GROUP_UPDATE",
            {{"leader_id", leader}, {"option_1", option_1}, {"option_2", option_2}, {"option_3", option_3}}));
    };
    const auto party_leaves = [](u16 id) {
        return AnyPacketOp(Packet("SVP_GROUP_REMOVE_HERO", {{"hero_id", id}}));
    };
    seeds.push_back(
        {"flow-party",
         Ops({AnyPacketOp(Packet("SVP_GROUP_ADD_HERO",
                                 {{"hero_id", kOtherHeroes[0]}, {"name", "Wynne"}, {"level", 3}})),
              AnyPacketOp(Packet("SVP_GROUP_ADD_HERO",
                                 {{"hero_id", kOtherHeroes[1]}, {"name", "Osric"}, {"level", 4}})),
              AnyPacketOp(Packet("SVP_GROUP_ADD_HERO", {{"hero_id", 40}, {"name", "Cara"}, {"level", 5}})),
              party_update(kHeroId, 7, 9, 2),
              AnyPacketOp(
                  Packet("SVP_PENDING_LOOT_LEADER",
                         {{"item_id", 1},
                          {"timeout", 60},
                          {"durability", 90},
                          {"loot_id", 9},
                          {"candidates", Value::List({kHeroId, kOtherHeroes[0], 40, 0, 0, 0, 0, 0})}})),
              kStepsAndDraw,
              Bytes{kOpen, kPartyView},
              Keys({kDownKey, kDownKey}),
              party_leaves(kOtherHeroes[0]),
              kStepsAndDraw,
              Keys({kUpKey, kFireKey, kLeftSoftKey}),
              Bytes{kOpen, kPartyAllot},
              kStepsAndDraw,
              Keys({kDownKey, kFireKey}),
              Bytes{kTap, 160, 120},
              kStepsAndDraw,
              Bytes{kOpen, kPartySettings},
              Keys({kRightKey, kDownKey, kLeftKey, kDownKey, kRightKey}),
              kStepsAndDraw,
              Keys({kRightSoftKey}),
              Bytes{kOpen, kPartyRemove},
              Keys({kDownKey, kDownKey, kFireKey}),
              Bytes{kOpen, kPartyMakeLeader},
              kStepsAndDraw,
              Keys({kDownKey, kFireKey}),
              party_update(kOtherHeroes[1], 1, 3, 4),
              Bytes{kOpen, kPartySettings},
              kStepsAndDraw,
              party_update(kOtherHeroes[1], 0, 9, 5),
              kStepsAndDraw,
              Bytes{kOpen, kPartyView},
              party_leaves(kOtherHeroes[1]),
              party_leaves(40),
              kStepsAndDraw,
              Keys({kLeftSoftKey}),
              kStepsAndDraw})});
    // The smith's window over the worn items: walked, an item's information, repairs until the gold runs
    // out, a listed item leaving the bag and the cash changing while it is open, tapped; closed by the
    // server over the information window, opened again and left with OK.
    const Bytes open_repair = AnyPacketOp(Packet("SVP_OPEN_REPAIR"));
    seeds.push_back(
        {"flow-repair",
         Ops({FilledBag(),
              open_repair,
              kStepsAndDraw,
              Keys({kRightKey, kDownKey, kUpKey, kFireKey}),
              kStepsAndDraw,
              Keys({kLeftSoftKey, kRightSoftKey, kRightSoftKey}),
              BagUpdate(0, 0, 22, 0),
              AnyPacketOp(Packet("SVP_UPDATE_ITEM_DURABILITY", {{"slot_id", 26}, {"durability", 100}})),
              AnyPacketOp(Packet("SVP_CASH_UPDATE", {{"gold", 0}, {"second_amount", 0}})),
              kStepsAndDraw,
              Keys({kRightKey, kRightSoftKey, kRightSoftKey}),
              kStepsAndDraw,
              Keys({kFireKey}),
              Bytes{kTap, 100, 100, kTap, 160, 120, kTap, 250, 230},
              kStepsAndDraw,
              Keys({kFireKey}),
              AnyPacketOp(Packet("SVP_COMMAND", {{"command", 1}})),
              kStepsAndDraw,
              open_repair,
              Keys({kRightSoftKey, kLeftSoftKey}),
              kStepsAndDraw})});
    // The loot window: a container of seven stacks (one of no units, one too large for the bag) opened,
    // scrolled, a stack taken by key and one by taps, take-all stopping at the large one, bag updates while
    // it is open, the cancel; the waiting window of a locked container, its picture sliding, cancelled.
    auto command = [](int code) { return AnyPacketOp(Packet("SVP_COMMAND", {{"command", code}})); };
    const Bytes container = AnyPacketOp(Packet(
        "SVP_CONTAINER_ITEMS",
        {{"items", Value::List({Value::List({80, 3, 0}), Value::List({1, 1, 60}), Value::List({81, 0, 0}),
                                Value::List({60, 255, 0}), Value::List({5, 1, 90}), Value::List({82, 7, 0}),
                                Value::List({22, 1, 100})})}}));
    seeds.push_back(
        {"flow-loot",
         Ops({command(2),
              container,
              command(4),
              kStepsAndDraw,
              Keys({kRightKey, kRightKey, kRightKey, kRightKey, kRightKey, kRightKey, kDownKey, kUpKey}),
              kStepsAndDraw,
              Keys({kLeftKey, kLeftKey, kLeftKey, kLeftKey, kFireKey}),
              BagUpdate(80, 18, 14, 0),
              kStepsAndDraw,
              Bytes{kTap, 120, 40, kTap, 120, 40},
              kStepsAndDraw,
              Keys({kLeftKey, kFireKey}),
              kStepsAndDraw,
              Keys({kLeftSoftKey}),
              kStepsAndDraw,
              command(3),
              kStepsAndDraw,
              kStepsAndDraw,
              Bytes{kTap, 160, 120},
              Keys({kLeftSoftKey}),
              kStepsAndDraw,
              command(7),
              kStepsAndDraw,
              command(2),
              container,
              command(4),
              kStepsAndDraw,
              Keys({kFireKey}),
              kStepsAndDraw,
              command(1),
              kStepsAndDraw})});
    // The trade's windows: a stack through the count window and a single item put into the offer, the gold
    // field, the offer sent, accepted and ended, the count window open when the trade ends, the gold lowered
    // under the amount typed and the trade closed.
    seeds.push_back({"flow-trade-windows",
                     Ops({FilledBag(),
                          Bytes{kOpen, kTrade},
                          AnyPacketOp(Packet("SVP_TRADE_OFFER",
                                             {{"gold", 40}, {"items", Value::List({Value::List({80, 5})})}})),
                          kStepsAndDraw,
                          Keys({kFireKey}),
                          kStepsAndDraw,
                          Keys({kFireKey}),
                          kStepsAndDraw,
                          Keys({kRightKey, kRightKey, kRightSoftKey}),
                          kStepsAndDraw,
                          Keys({kRightKey, kFireKey}),
                          kStepsAndDraw,
                          Keys({kRightKey, kRightKey, kDownKey, kUpKey, kFireKey}),
                          kStepsAndDraw,
                          Keys({kUpKey, kLeftKey, kFireKey}),
                          kStepsAndDraw,
                          Keys({kLeftSoftKey}),
                          Keys({kDownKey, kDownKey}),
                          Bytes{kType, 0, kType, 8, kTap, 150, 180},
                          kStepsAndDraw,
                          AnyPacketOp(Packet("SVP_CASH_UPDATE", {{"gold", 1}, {"second_amount", 0}})),
                          kStepsAndDraw,
                          Keys({kUpKey, kRightSoftKey}),
                          AnyPacketOp(Packet("SVP_TRADE_COMMAND", {{"command", 1}})),
                          kStepsAndDraw,
                          Keys({kRightSoftKey}),
                          kStepsAndDraw,
                          AnyPacketOp(Packet("SVP_TRADE_COMMAND", {{"command", 0}})),
                          kStepsAndDraw,
                          Bytes{kTap, 60, 100, kTap, 60, 150},
                          kStepsAndDraw,
                          Keys({kLeftSoftKey, kLeftSoftKey}),
                          Bytes{kOpen, kTrade},
                          Keys({kFireKey, kFireKey}),
                          AnyPacketOp(Packet("SVP_TRADE_COMMAND", {{"command", 0}})),
                          kStepsAndDraw,
                          Bytes{kOpen, kTrade},
                          Keys({kFireKey, kFireKey}),
                          AnyPacketOp(Packet("SVP_COMMAND", {{"command", 1}})),
                          kStepsAndDraw})});
    // The item radials: a swift potion drunk and the cooldown's seconds on the radial opened again, the
    // hotkeys window from it, a helmet put on, the blade of the special flag offered no discard, a dagger
    // thrown away after the question and another question answered after its slot changed; the worn
    // sword's radial: the arena rating, the weapon-set swap and a cancelled question.
    const Bytes wait_lock = Bytes{kSteps, 8, kSteps, 4};
    seeds.push_back({"flow-item-radials", Ops({FilledBag(),
                                               BagUpdate(84, 3, 27, 0),
                                               Window(kBagItemRadial, 13),
                                               kStepsAndDraw,
                                               Keys({kFireKey}),
                                               AnyPacketOp(Packet("SVP_ITEM_USED", {{"cooldown", 3}})),
                                               BagUpdate(84, 2, 27, 0),
                                               Window(kBagItemRadial, 13),
                                               kStepsAndDraw,
                                               kStepsAndDraw,
                                               Keys({kRightKey}),
                                               kStepsAndDraw,
                                               Keys({kLeftSoftKey}),
                                               Window(kBagItemRadial, 7),
                                               Keys({kFireKey}),
                                               BagUpdate(22, 1, 1, 100),
                                               BagUpdate(0, 0, 21, 0),
                                               Window(kBagItemRadial, 12),
                                               Keys({kDownKey}),
                                               kStepsAndDraw,
                                               Keys({kLeftSoftKey}),
                                               Window(kBagItemRadial, 8),
                                               Keys({kDownKey}),
                                               wait_lock,
                                               Keys({kRightSoftKey}),
                                               BagUpdate(0, 0, 22, 0),
                                               Window(kBagItemRadial, 6),
                                               Keys({kDownKey}),
                                               BagUpdate(1, 1, 20, 100),
                                               wait_lock,
                                               Keys({kRightSoftKey}),
                                               Window(kWornItemRadial, 2),
                                               kStepsAndDraw,
                                               Keys({kLeftKey}),
                                               kStepsAndDraw,
                                               Keys({kLeftSoftKey}),
                                               Window(kWornItemRadial, 2),
                                               Keys({kFireKey}),
                                               Window(kWornItemRadial, 2),
                                               Keys({kDownKey}),
                                               wait_lock,
                                               Bytes{kTap, 20, 230},
                                               Keys({kLeftSoftKey}),
                                               Window(kWornItemRadial, 5),
                                               Keys({kDownKey, kRightKey, kUpKey}),
                                               Bytes{kTap, 160, 120},
                                               kStepsAndDraw,
                                               Keys({kLeftSoftKey}),
                                               kStepsAndDraw})});
    // The social radials: the players radial's trade mode cancelled; the party radial without a party, its
    // invite, then as a member (the information, the leave) and as the leader (the list, the lead, the
    // removal, the settings); the ignore radial's three windows; a vote of each kind and a vote item leaving
    // under its radial; a quest with a stored dialog shown, its progress, its abandon question answered
    // before and after the quest left; the chat channel pages turned and a channel chosen.
    const auto social_progress = [](const char* name, int stage) {
        return AnyPacketOp(Packet("SVP_UPDATE_QUESTS_PROGRESS", {{"name", name}, {"stage", stage}}));
    };
    const auto vote_item = [](u16 loot_id) {
        return AnyPacketOp(
            Packet("SVP_PENDING_LOOT_VOTE", {{"item_id", 20}, {"timeout", 600}, {"loot_id", loot_id}}));
    };
    const auto social_update = [](u16 leader) {
        return AnyPacketOp(Packet("SVP_GROUP_UPDATE", {{"leader_id", leader}}));
    };
    seeds.push_back(
        {"flow-social-radials",
         Ops({Bytes{kOpen, kPlayersRadial, kDraw},
              Keys({kUpKey}),
              kStepsAndDraw,
              Keys({kLeftSoftKey}),
              Bytes{kOpen, kPartyRadial, kDraw},
              Keys({kLeftKey, kFireKey, kUpKey}),
              Bytes{kTap, 160, 120},
              kStepsAndDraw,
              AnyPacketOp(Packet("SVP_GROUP_ADD_HERO", {{"hero_id", kOtherHeroes[0]}, {"name", "Wynne"}})),
              social_update(kOtherHeroes[0]),
              Bytes{kOpen, kPartyRadial, kDraw},
              Keys({kRightKey, kFireKey}),
              kStepsAndDraw,
              Keys({kLeftSoftKey}),
              Bytes{kOpen, kPartyRadial},
              Keys({kDownKey}),
              social_update(kHeroId),
              Bytes{kOpen, kPartyRadial, kDraw},
              Keys({kLeftKey, kLeftSoftKey}),
              Bytes{kOpen, kPartyRadial},
              Keys({kRightKey, kLeftSoftKey}),
              Bytes{kOpen, kPartyRadial},
              Keys({kDownKey, kLeftSoftKey}),
              Bytes{kOpen, kPartyRadial},
              AnyPacketOp(Packet("SVP_GROUP_REMOVE_HERO", {{"hero_id", kOtherHeroes[0]}})),
              kStepsAndDraw,
              Keys({kFireKey, kLeftSoftKey}),
              Bytes{kOpen, kIgnoreRadial, kDraw},
              Keys({kFireKey, kLeftSoftKey}),
              Bytes{kOpen, kIgnoreRadial},
              Keys({kDownKey, kLeftSoftKey}),
              Bytes{kOpen, kIgnoreRadial},
              Keys({kUpKey, kLeftSoftKey}),
              vote_item(40),
              vote_item(41),
              vote_item(42),
              Bytes{kOpen, kVoteRadial, kDraw},
              Keys({kUpKey}),
              Bytes{kOpen, kVoteRadial},
              Keys({kDownKey}),
              Bytes{kOpen, kVoteRadial},
              AnyPacketOp(Packet("SVP_PENDING_LOOT_REMOVE", {{"list", 2}, {"loot_id", 42}})),
              kStepsAndDraw,
              Keys({kUpKey}),
              social_progress("wolf_hunt", 1),
              AnyPacketOp(Packet("SVP_COMMAND", {{"command", 5}})),
              AnyPacketOp(Packet("SVP_QUEST_DIALOG_OPEN", {{"name", "wolf_hunt"}, {"dialog", 2}})),
              Bytes{kOpen, kQuestRadial, kDraw},
              Keys({kUpKey}),
              kStepsAndDraw,
              Keys({kLeftSoftKey}),
              Bytes{kOpen, kQuestRadial},
              Keys({kFireKey}),
              kStepsAndDraw,
              Keys({kLeftSoftKey}),
              Bytes{kOpen, kQuestRadial},
              Keys({kDownKey}),
              kStepsAndDraw,
              Bytes{kSteps, 7, kSteps, 7},
              Keys({kRightSoftKey}),
              Bytes{kOpen, kQuestRadial},
              Keys({kDownKey}),
              social_progress("wolf_hunt", 255),
              Bytes{kSteps, 7, kSteps, 7},
              Keys({kRightSoftKey}),
              kStepsAndDraw,
              Bytes{kOpen, kChatRadial1, kDraw},
              Keys({kRightSoftKey}),
              Bytes{kDraw},
              Keys({kUpKey, kRightSoftKey, kRightKey}),
              Bytes{kOpen, kChatRadial2},
              Keys({kLeftSoftKey}),
              Bytes{kOpen, kChatRadial1},
              Keys({kFireKey}),
              kStepsAndDraw})});
    // Other players' content: each kind once with a plain name or text and once with an overlong zero,
    // stray continuations and control units, then the windows it reached drawn and walked.
    const auto name = [](const std::string& text) {
        Bytes bytes(text.begin(), text.end());
        bytes.resize(kHeroNameSize);
        return bytes;
    };
    Bytes content;
    for (const std::string& text : {std::string("Wynne"), std::string("A\xC0\x80n\x80\x80\x01n\x1F")}) {
        Append(content,
               Ops({Bytes{kContent, kOwnName}, name(text), Bytes{kContent, kViewedName, 0}, name(text),
                    Bytes{kContent, kMemberName, 1}, name(text), Bytes{kContent, kIgnoredName, 2}, name(text),
                    Bytes{kContent, kPartnerName}, name(text), kStepsAndDraw, Keys({kLeftSoftKey})}));
    }
    Append(content, Bytes{kContent, kChatLine, 4, 'A', 0, 0x1F, 0, ' ', 0, 0, 0});
    Append(content, Bytes{kContent, kChatValues, 0, 3, 'A', 'n', 'n', 2, 'h', 'i'});
    Append(content, Bytes{kContent, kChatValues, 1, 2, 0xC0, 0x80});
    Append(content, Bytes{kContent, kQuestionValues, 3, 2, 'B', 'o', 2, '5', '0'});
    Append(content, Ops({kStepsAndDraw, Keys({kRightSoftKey})}));
    Append(content, Bytes{kContent, kQuestionValues, 0, 1, 0x01});
    Append(content, Bytes{kContent, kQuestionValues, 4, 0});
    Append(content, Ops({kStepsAndDraw, Bytes{kOpen, kIgnoreView}, kStepsAndDraw, Keys({kLeftSoftKey})}));
    seeds.push_back({"content", content});
    return seeds;
}
