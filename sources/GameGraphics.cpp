// GameGraphics: the store of the pictures that more than one screen uses, in numbered slots.
#include "sources/GameGraphics.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

#include "engine/core/byte_stream.h"
#include "engine/core/text.h"
#include "engine/data/dt_resource.h"
#include "engine/pack/pack_dir.h"
#include "engine/render/color_remap.h"
#include "engine/system/assert.h"
#include "engine/system/system.h"
#include "sources/Actors/Player.h"
#include "sources/Animation/HeroAnimationDB.h"
#include "sources/Animation/IAObjectAnimation.h"
#include "sources/Animation/MonsterAnimation.h"
#include "sources/GlobalData.h"
#include "sources/Tables/StringTable.h"

using lumora::ColorRemap;
using lumora::ColorRemapSet;
using lumora::DtResource;
using lumora::i16;
using lumora::i32;
using lumora::Palette;
using lumora::Picture;
using lumora::String;
using lumora::u16;
using lumora::u32;

namespace {

// The GUI tree's nodes in export order, each followed by the lookups of its slots.
const char* const kGuiNodes[] = {
    "palette/common/buttons", "palette/common/backgrounds", "palette/common/frames",
    "palette/common/pixels",  "palette/common/checkboxes",  "palette/common/misc",
    "palette/common/chat",    "palette/common/keyboard",    "palette/windows",
    "palette/icons",
};
// LoadOptionalNodes takes this list and the two below, so a node that cannot be exported is
// skipped. In kGuiNodes such a node fails the whole load.
const char* const kInGameNodes[] = {
    "palette/darts", "palette/cursors", "palette/corpses", "palette/shadows", "palette/b_markers",
};
const char* const kEffectsNodes[] = {"palette/particles", "palette/pixels"};
const char* const kBuffIconsNodes[] = {"palette"};

// The cached animation of the key, or a new one created and loaded; a failed load is deleted, asserts with
// assertion and gives null, so nothing is cached and a later call loads again.
template <typename Animation>
Animation* CachedAnimation(lumora::Map<AnimationKey, Animation*>& cache, GlobalData* g_data, u16 id_dt,
                           u16 id_anim, const char* assertion) {
    // The key is the pair of ids, so two animations of the same id_dt are cached separately.
    auto found = cache.find(AnimationKey{id_dt, id_anim});
    if (found != cache.end())
        return found->value;
    Animation* animation = new Animation(g_data);
    if (!animation->Load(id_dt, id_anim)) {
        delete animation;
        lumora::ReportAssertFailure(assertion, __FILE__, __LINE__);
        return nullptr;
    }
    // From here the cache owns the object. Callers get a plain pointer that stays valid until the
    // matching Clear method runs.
    cache.insert(AnimationKey{id_dt, id_anim}, animation);
    return animation;
}

// Deletes every object of the cache in key order and empties it.
template <typename Animation>
void ClearCache(lumora::Map<AnimationKey, Animation*>& cache) {
    // The map holds raw pointers, so clearing it alone would leak the objects. Pointers handed out
    // earlier are dangling after this.
    for (auto it = cache.begin(); it != cache.end(); ++it)
        delete it->value;
    cache.clear();
}

// The first entry of the palette named name, or null.
Picture* FindPicture(const Palette& palette, const char* name) {
    for (Picture* entry : palette) {
        // Null entries and entries without a name are skipped, as strcmp must not be given a null
        // pointer.
        if (entry && entry->tree_ref && strcmp(entry->tree_ref, name) == 0)
            return entry;
    }
    return nullptr;
}

// Reports a failed assertion whose text is made of parts: resource->ExportNode("node", &palette).
void ReportExportFailure(const char* resource, const char* node, const char* palette, int line) {
    // For the last GUI node the text reads gui_resource->ExportNode("palette/icons",
    // &gui_palette). The line number comes from the caller, so the report points at the failed
    // export and not at this helper.
    String text = resource;
    text += "->ExportNode(\"";
    text += node;
    text += "\", &";
    text += palette;
    text += ")";
    lumora::ReportAssertFailure(text.c_str(), __FILE__, line);
}

}  // namespace

GameGraphics::GameGraphics() = default;

// Frees the cached animations and palettes, then the resources. The slots only point at pictures,
// so they are set to null and not deleted, and this happens before the resources go.
GameGraphics::~GameGraphics() {
    ClearMonsterAnimations();
    ClearIAObjectAnimations();
    ClearMonsterPalettes();
    for (Picture*& slot : pictures)
        slot = nullptr;
    for (Picture**& run : animation_runs)
        run = nullptr;
    delete main_wnd_resource;
    delete country_flags_resource;
    delete gui_resource;
    delete in_game_resource;
    delete effects_resource;
    delete buff_icons_resource;
}

bool GameGraphics::Init(GlobalData* data) {
    // Stored before the loads because both pass g_data on to their resource. The main window,
    // in-game, effects and buff icon pictures are not loaded here; each has its own load method.
    g_data = data;
    LM_ASSERT(LoadGuiGraphics(), false);
    LM_ASSERT(LoadCountryFlagsGraphic(), false);
    return true;
}

// Walks the whole slot table and fills the slots that belong to this tree and node from the
// palette just exported. Animation slots are left to FillAnimationSlots.
bool GameGraphics::FillSlots(DtResource* resource, GuiTree tree, const char* node, Palette& palette) {
    // The palette's first picture of each name, indexed at the node's first picture slot.
    std::unordered_map<std::string_view, Picture*> by_name;
    // The index is built only when the node turns out to have a picture slot. Its keys are views
    // of the tree_ref strings, so it must not outlive the palette's pictures; it lasts for this
    // call only.
    bool indexed = false;
    for (u32 id = 0; id < GPI_COUNT; ++id) {
        const GuiPictureSlot& slot = kGuiPictureSlots[id];
        if (slot.tree != tree || strcmp(slot.node, node) != 0)
            continue;
        if (slot.kind == GuiSlotKind::kPicture) {
            if (!indexed) {
                by_name.reserve(palette.size());
                // emplace keeps the entry already there, so of two pictures with the same name the
                // earlier one wins.
                for (Picture* entry : palette) {
                    if (entry && entry->tree_ref)
                        by_name.emplace(entry->tree_ref, entry);
                }
                indexed = true;
            }
            const auto found = by_name.find(slot.name);
            // A name missing from the palette leaves a null slot and is not an error, so users of
            // a slot have to expect null.
            pictures[id] = found != by_name.end() ? found->second : nullptr;
        } else if (slot.kind == GuiSlotKind::kPressedCopy) {
            // The source is the slot just before, for example slot 12 copies slot 11. The table
            // must therefore keep a pressed copy directly behind its picture, and the ascending
            // loop has filled that picture by then. Slot 0 has no predecessor and fails.
            pictures[id] = id > 0 ? resource->CopyPicture(pictures[id - 1]) : nullptr;
            if (!pictures[id]) {
                lumora::ReportAssertFailure(slot.name, __FILE__, __LINE__);
                return false;
            }
        }
    }
    return true;
}

// Matches slots by tree alone, not by node. The runs point into the palette, so it must live on
// unchanged after the call: callers pass a member such as dart_animations, while the palettes
// given to FillSlots can be locals.
void GameGraphics::FillAnimationSlots(GuiTree tree, Palette& palette) {
    for (u32 id = 0; id < GPI_COUNT; ++id) {
        const GuiPictureSlot& slot = kGuiPictureSlots[id];
        if (slot.tree != tree || slot.kind != GuiSlotKind::kAnimation)
            continue;
        animation_runs[id] = palette.FindByName(slot.name);
        // The plain slot gets the first picture of the run, so an animation slot can also be drawn
        // as a still picture. A missing run gives null in both arrays.
        pictures[id] = animation_runs[id] ? *animation_runs[id] : nullptr;
    }
}

bool GameGraphics::LoadOptionalNodes(DtResource* resource, GuiTree tree, const char* const* nodes, u32 count,
                                     Palette& palette) {
    for (u32 i = 0; i < count; ++i) {
        // A failed export is passed over and its slots keep their values. Only a node that was
        // exported but whose slots could not be filled ends the load.
        if (resource->ExportNode(nodes[i], &palette) && !FillSlots(resource, tree, nodes[i], palette))
            return false;
    }
    return true;
}

// Unlike the other loaders, this one loads afresh on each call. The slots are cleared before the
// old resource is deleted, so none of them points at a freed picture.
bool GameGraphics::LoadGuiGraphics() {
    ClearSlots(GuiTree::kGui);
    delete gui_resource;
    gui_resource = new DtResource;
    // These two also hold pictures of the deleted resource, so they are emptied before the new one
    // fills them.
    help_images.clear();
    marker_animations.clear();
    LM_ASSERT(gui_resource->Init(g_data, "ingame/gui"), false);

    Palette gui_palette;
    // Each node must export and fill its slots; the first failure ends the load with the later
    // nodes untouched.
    for (const char* node : kGuiNodes) {
        if (!gui_resource->ExportNode(node, &gui_palette)) {
            ReportExportFailure("gui_resource", node, "gui_palette", __LINE__);
            return false;
        }
        if (!FillSlots(gui_resource, GuiTree::kGui, node, gui_palette))
            return false;
    }

    Palette help_palette;
    LM_ASSERT(gui_resource->ExportNode("palette/help", &help_palette), false);
    // Help pictures get no numbered slots; they are found by name in help_images. Unnamed ones are
    // skipped.
    for (Picture* picture : help_palette) {
        if (!picture || !picture->tree_ref)
            continue;
        String name = picture->tree_ref;
        // Two help pictures with the same name fail the whole load, whereas FillSlots quietly
        // takes the first.
        if (help_images.find(name) != help_images.end()) {
            lumora::ReportAssertFailure("help_images.insert(value).second", __FILE__, __LINE__);
            return false;
        }
        help_images.insert(name, picture);
    }

    // The markers are optional: without this path marker_animations stays empty and the load still
    // succeeds.
    if (gui_resource->EnterPath("palette/markers"))
        gui_resource->ExportAnimation("palette/markers", &marker_animations);
    FillAnimationSlots(GuiTree::kGui, marker_animations);
    // The tree goes only after the last export, since exporting reads it.
    gui_resource->FreeTree();
    return true;
}

bool GameGraphics::LoadCountryFlagsGraphic() {
    if (country_flags_resource)
        return true;
    country_flags_resource = new DtResource;
    LM_ASSERT(country_flags_resource->Init(g_data, "ingame/flags"), false);
    // The flags go into a member palette and not into slots, because GetCountryFlag searches it by
    // name on each call.
    LM_ASSERT(country_flags_resource->ExportNode("flags", &country_flags_palette), false);
    return true;
}

bool GameGraphics::LoadMainWndGraphic() {
    if (main_wnd_resource)
        return true;
    main_wnd_resource = new DtResource;
    LM_ASSERT(main_wnd_resource->Init(g_data, "ingame/main_wnd"), false);
    // The palette can be a local because the slots keep the picture pointers themselves. Those
    // stay valid until ReleaseMainWndGraphic deletes the resource.
    Palette main_wnd_palette;
    LM_ASSERT(main_wnd_resource->ExportNode("palette", &main_wnd_palette), false);
    return FillSlots(main_wnd_resource, GuiTree::kMainWnd, "palette", main_wnd_palette);
}

// Every tree shares the same two arrays, so only the slots the table assigns to this tree are
// reset and the other trees' pictures stay usable.
void GameGraphics::ClearSlots(GuiTree tree) {
    for (u32 id = 0; id < GPI_COUNT; ++id) {
        if (kGuiPictureSlots[id].tree == tree) {
            pictures[id] = nullptr;
            animation_runs[id] = nullptr;
        }
    }
}

void GameGraphics::ReleaseMainWndGraphic() {
    // Slots first, then the resource, so that no slot is left pointing at a freed picture. The
    // null pointer afterwards lets LoadMainWndGraphic load again.
    ClearSlots(GuiTree::kMainWnd);
    delete main_wnd_resource;
    main_wnd_resource = nullptr;
}

bool GameGraphics::LoadInGameResources() {
    if (in_game_resource)
        return true;
    in_game_resource = new DtResource;
    LM_ASSERT(in_game_resource->Init(g_data, "ingame/ingame"), false);
    Palette in_game_palette;
    if (!LoadOptionalNodes(in_game_resource, GuiTree::kInGame, kInGameNodes,
                           sizeof(kInGameNodes) / sizeof(kInGameNodes[0]), in_game_palette))
        return false;
    // The darts node is exported a second time, now as animations, into a member palette that the
    // runs can keep pointing into.
    in_game_resource->ExportAnimation("palette/darts", &dart_animations);
    FillAnimationSlots(GuiTree::kInGame, dart_animations);
    in_game_resource->FreeTree();
    return true;
}

bool GameGraphics::LoadAnimationDB() {
    HeroAnimationDB* db = g_data ? g_data->hero_animation_db : nullptr;
    if (!db)
        return false;
    // A load that failed stays failed: its tables are incomplete.
    if (db->bound)
        return db->load_failed == 0;
    db->SetSystem(g_data->system);
    // SetSystem is expected to set bound; if it did not, there is nothing to load from.
    if (!db->bound)
        return false;
    // The loop goes on from the database's own load_step, so steps already done are not repeated.
    // The first failing step ends the call.
    while (db->load_step < kHeroLoadStepCount) {
        if (!db->LoadStep())
            return false;
    }
    // The skin palettes are tried only when the description has loaded. A failure of either is
    // recorded in load_failed, which later calls read.
    if (!db->LoadDescription() || !db->LoadSkinPalettes()) {
        db->load_failed = 1;
        return false;
    }
    // Sorting comes last, when all the tables have been filled.
    db->SortTables();
    return true;
}

bool GameGraphics::LoadEffectsGraphic() {
    if (effects_resource)
        return true;
    effects_resource = new DtResource;
    LM_ASSERT(effects_resource->Init(g_data, "fxs/effects"), false);
    Palette effects_palette;
    if (!LoadOptionalNodes(effects_resource, GuiTree::kEffects, kEffectsNodes,
                           sizeof(kEffectsNodes) / sizeof(kEffectsNodes[0]), effects_palette))
        return false;
    // The still pictures come from the nodes under "palette", the animations from the separate
    // "effects" node. Animation slots are filled from the second export only.
    effects_resource->ExportAnimation("effects", &effect_animations);
    FillAnimationSlots(GuiTree::kEffects, effect_animations);
    effects_resource->FreeTree();
    return true;
}

bool GameGraphics::LoadBuffIcons() {
    if (buff_icons_resource)
        return true;
    buff_icons_resource = new DtResource;
    LM_ASSERT(buff_icons_resource->Init(g_data, "icons/BuffIcons"), false);
    // The export below is optional, so the slot is set to null first and stays null when the node
    // is missing.
    pictures[GPI_BUFF_ICON_BASE] = nullptr;
    Palette buff_icons_palette;
    if (!LoadOptionalNodes(buff_icons_resource, GuiTree::kBuffIcons, kBuffIconsNodes,
                           sizeof(kBuffIconsNodes) / sizeof(kBuffIconsNodes[0]), buff_icons_palette))
        return false;
    buff_icons_resource->FreeTree();
    return true;
}

Picture* GameGraphics::GetCountryFlag(const char* name) {
    // A null or unknown name gives null without an assertion, so callers must be ready to show no
    // flag.
    return name ? FindPicture(country_flags_palette, name) : nullptr;
}

Picture* GameGraphics::GetRankIcon(i32 alliance, i32 rank) {
    LM_ASSERT(ActorRanks::IsValid(rank), nullptr);
    LM_ASSERT(ActorAlliances::IsValid(alliance), nullptr);
    // There is no large icon for Rank_None, so asking for one is an assertion; GetSmallRankIcon
    // has a picture for that case.
    LM_ASSERT(rank != ActorRanks::Rank_None, nullptr);
    // Rank 1 gives the base slot itself and rank 3 the slot two further on, so the slots of one
    // alliance must stay consecutive and in rank order. An alliance other than 1 takes the _N row.
    return alliance == 1 ? pictures[GPI_ICON_B_RANK_1_P - 1 + rank]
                         : pictures[GPI_ICON_B_RANK_1_N - 1 + rank];
}

Picture* GameGraphics::GetSmallRankIcon(i32 alliance, i32 rank) {
    LM_ASSERT(ActorRanks::IsValid(rank), nullptr);
    LM_ASSERT(ActorAlliances::IsValid(alliance), nullptr);
    // Handled before the arithmetic below, which starts at rank 1.
    if (rank == ActorRanks::Rank_None)
        return pictures[GPI_ICON_RANK_NO];
    return alliance == 1 ? pictures[GPI_ICON_RANK_1_P - 1 + rank] : pictures[GPI_ICON_RANK_1_N - 1 + rank];
}

const ColorRemap* GameGraphics::GetMonsterPalette(u16 id_dt, i16 index) {
    // A negative index means no recolouring and gives null quietly, while an index past the end is
    // an assertion.
    if (index < 0)
        return nullptr;
    ColorRemapSet* set = nullptr;
    auto found = monster_palettes.find(id_dt);
    if (found != monster_palettes.end()) {
        set = found->value;
    } else {
        set = new ColorRemapSet;
        // The set enters the map before it is loaded, so the map owns it even when the load fails,
        // and a later call for the same id does not read the file again.
        monster_palettes.insert(id_dt, set);
        if (!LoadMonsterPalette(id_dt, *set))
            return nullptr;
    }
    // With count 4 the indexes 0 to 3 are valid and 4 asserts. The pointer leads into the cached
    // set and is valid until ClearMonsterPalettes.
    const ColorRemap* palette = index < set->count ? &set->remaps[index] : nullptr;
    LM_ASSERT(palette, nullptr);
    return palette;
}

bool GameGraphics::LoadMonsterPalette(u16 id_dt, ColorRemapSet& set) {
    const char16_t* tree =
        g_data && g_data->monster_dts ? g_data->monster_dts->GetString(id_dt) : StringTable::kNoString;
    // A table string "wolf" would give "monsters/wolf_plt.dat".
    String name = "monsters/";
    name += lumora::WStrToUtf8(lumora::WString(tree));
    name += "_plt.dat";
    constexpr int npos = -1;
    lumora::PackDir* pack = g_data && g_data->system ? g_data->system->GetPackDir() : nullptr;
    // A missing record, system or pack ends up as npos too, so the assertion below also protects
    // the g_data->system access after it.
    int item = pack ? pack->Find(name.c_str()) : npos;
    LM_ASSERT(item != npos, false);
    lumora::ByteStream palette_resource;
    // clang-format off
    LM_ASSERT(g_data->system->GetPackDir()->LoadFile( item, palette_resource ), false);
    // clang-format on
    return set.Load(palette_resource);
}

// Both animation getters share CachedAnimation and differ in the cache, the type and the assertion
// text. A null result means the load failed.
MonsterAnimation* GameGraphics::GetMonsterAnimation(u16 id_dt, u16 id_anim) {
    return CachedAnimation(monster_animations, g_data, id_dt, id_anim, "monster_anim->Load(id_dt, id_anim)");
}

IAObjectAnimation* GameGraphics::GetIAObjectAnimation(u16 id_dt, u16 id_anim) {
    return CachedAnimation(ia_object_animations, g_data, id_dt, id_anim, "ia_obj_anim->Load(id_dt, id_anim)");
}

void GameGraphics::ClearMonsterAnimations() {
    ClearCache(monster_animations);
}

void GameGraphics::ClearIAObjectAnimations() {
    ClearCache(ia_object_animations);
}

// This map is keyed by id_dt alone, so ClearCache, which takes AnimationKey maps, does not fit.
// Any ColorRemap pointer from GetMonsterPalette is invalid afterwards.
void GameGraphics::ClearMonsterPalettes() {
    for (auto it = monster_palettes.begin(); it != monster_palettes.end(); ++it)
        delete it->value;
    monster_palettes.clear();
}
