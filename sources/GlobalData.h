// The global data record: the one place through which every game object reaches every service.
#pragma once

#include "engine/core/types.h"
#include "engine/render/picture.h"
#include "sources/DebugInfo.h"

namespace lumora {
class ColorTable;
class Font;
class Render2D;
class System;
struct SinCosTables;
}  // namespace lumora

class ConnectManager;
class Console;
class GameConfig;
class GameGraphics;
class GameGui;
class GamePlay;
class HelpManager;
class HeroAnimationDB;
class IconsTable;
class ItemsTable;
class Language;
class LocationLoader;
class MultiTapInput;
class PathFinder;
class SoundManager;
class StringTable;
struct BonusData;
struct ClassData;
struct HairColorData;
struct IAObjectData;
struct MonsterData;
struct NpcDollData;
struct SkillData;
template <typename T>
class DataTable;

// Set up by the game object's constructor; every pointer but the two sessions stays valid for the whole
// run. The record owns only game_play and connect_manager: whoever deletes one clears its pointer.
struct GlobalData {
    lumora::System* system = nullptr;
    lumora::Render2D* render = nullptr;
    lumora::System* system2 = nullptr;  // the same system
    GameGraphics* game_graphics = nullptr;
    GamePlay* game_play = nullptr;              // null outside a game-server session
    ConnectManager* connect_manager = nullptr;  // null outside a master-server session
    GameGui* game_gui = nullptr;
    GameConfig* game_config = nullptr;
    ItemsTable* items_table = nullptr;
    IconsTable* icons_table = nullptr;
    DataTable<MonsterData>* monster_table = nullptr;
    DataTable<IAObjectData>* ia_object_table = nullptr;
    DataTable<ClassData>* classes_table = nullptr;
    DataTable<HairColorData>* hair_colors_table = nullptr;
    DataTable<SkillData>* skills_table = nullptr;
    DataTable<BonusData>* bonuses_table = nullptr;
    DataTable<NpcDollData>* npc_dolls_table = nullptr;
    StringTable* monster_dts = nullptr;
    HeroAnimationDB* hero_animation_db = nullptr;
    PathFinder* path_finder = nullptr;
    lumora::SinCosTables* sin_cos_tables = nullptr;
    LocationLoader* location_loader = nullptr;
    SoundManager* sound_manager = nullptr;
    HelpManager* help_manager = nullptr;
    Console* console = nullptr;
    Language* language = nullptr;
    MultiTapInput* kbd_mapper = nullptr;
    lumora::u32* random_seed = nullptr;
    lumora::Font* font_5 = nullptr;
    lumora::Font* font_5b = nullptr;
    lumora::Font* font_7 = nullptr;
    lumora::Font* font_7b = nullptr;
    lumora::Font* font_chat = nullptr;
    lumora::Font* font_digits = nullptr;
    lumora::ColorTable* color_list = nullptr;        // four colours, set at start-up
    lumora::ColorTable* bold_font_colors = nullptr;  // one colour, set at start-up
    lumora::i32 draw_sequence = 0;   // running counter of the world drawing: 100 more per object drawn
    lumora::Picture draw_transform;  // the transform of every world draw call; scratch
    DebugInfo debug_info;                            // values the debug overlay shows
};
