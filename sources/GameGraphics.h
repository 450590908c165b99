// GameGraphics: the store of the pictures that more than one screen uses, in numbered slots.
#pragma once

#include "engine/core/map.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/data/palette.h"
#include "sources/GuiPictureId.h"
#include "sources/GuiPictureTable.h"

namespace lumora {
class ColorRemap;
class ColorRemapSet;
class DtResource;
struct Picture;
}  // namespace lumora

struct GlobalData;
class MonsterAnimation;
class IAObjectAnimation;

// Key of the animation caches: data-tree number, then animation number.
struct AnimationKey {
    lumora::u16 id_dt = 0;
    lumora::u16 id_anim = 0;

    bool operator<(const AnimationKey& other) const {
        return id_dt != other.id_dt ? id_dt < other.id_dt : id_anim < other.id_anim;
    }
    bool operator==(const AnimationKey& other) const {
        return id_dt == other.id_dt && id_anim == other.id_anim;
    }
};

// Owned by the game object. GUI pictures and flags load at start-up, the main-window pictures when the
// main menu first shows, the world pictures at the first game session; slots point at pictures owned by
// the resource they came from. Only the three caches and the main-window pictures are ever released before
// the destructor.
class GameGraphics {
public:
    GameGraphics();
    ~GameGraphics();
    GameGraphics(const GameGraphics&) = delete;
    GameGraphics& operator=(const GameGraphics&) = delete;

    // Stores g_data, then the GUI pictures and the server flags; false after a failed assertion.
    bool Init(GlobalData* g_data);
    // "ingame/gui": slots 4..293, the help pictures and the marker animations. A node that cannot be
    // exported, a pressed copy without its source or a help picture name given twice fails an assertion.
    // A second call reads the tree anew.
    bool LoadGuiGraphics();
    // "ingame/flags", node "flags", into country_flags_palette.
    bool LoadCountryFlagsGraphic();
    // Slots 0..3; true at once while the main-window resource exists.
    bool LoadMainWndGraphic();
    // Frees the main-window resource and empties slots 0..3; the next LoadMainWndGraphic reads them again.
    void ReleaseMainWndGraphic();
    // The world stage, called in this order at the first game session; each returns true at once while
    // its resource exists. Missing nodes and pictures only leave slots null.
    bool LoadInGameResources();
    // The hero animation data of g_data: binds it to the system once and loads it (the 17 animation steps,
    // the descriptions, the skin colours, then the sort); later calls repeat the first call's result
    // without reading anything.
    bool LoadAnimationDB();
    bool LoadEffectsGraphic();
    bool LoadBuffIcons();

    // The first flag picture of that name, or null.
    lumora::Picture* GetCountryFlag(const char* name);
    // Big rank icon: slot 238 + rank for alliance 1, 249 + rank for alliance 0; rank 1..11 and alliance 0..1,
    // else an assertion and null.
    lumora::Picture* GetRankIcon(lumora::i32 alliance, lumora::i32 rank);
    // Small rank icon: "icon_rank_no" for rank 0, else slot 216 + rank (alliance 1) or 227 + rank
    // (alliance 0); rank above 11 or alliance above 1: an assertion and null.
    lumora::Picture* GetSmallRankIcon(lumora::i32 alliance, lumora::i32 rank);

    // Remap number index of the monster's colour set, or null. The set is read from
    // "monsters/<tree name>_plt.dat" on the first call for id_dt and cached, also when reading failed.
    const lumora::ColorRemap* GetMonsterPalette(lumora::u16 id_dt, lumora::i16 index);
    // The cached animations of a kind, created and loaded on the first call for the key; a failed load
    // asserts, caches nothing and gives null. The objects stay valid until the caches are cleared.
    MonsterAnimation* GetMonsterAnimation(lumora::u16 id_dt, lumora::u16 id_anim);
    IAObjectAnimation* GetIAObjectAnimation(lumora::u16 id_dt, lumora::u16 id_anim);
    // Delete every cached object and empty the cache.
    void ClearMonsterAnimations();
    void ClearIAObjectAnimations();
    void ClearMonsterPalettes();

    // Indexed by GuiPictureId; a null slot draws nothing. An animation slot (markers, missiles, effects)
    // holds the named head of its run, which draws nothing itself.
    lumora::Picture* pictures[GPI_COUNT] = {};
    // For the animation slots: the run's place in its animation palette (head, frames, null), as
    // Palette::FindByName gives it; null for every other slot and for a missing animation.
    lumora::Picture** animation_runs[GPI_COUNT] = {};
    lumora::Map<lumora::String, lumora::Picture*> help_images;
    GlobalData* g_data = nullptr;
    lumora::DtResource* main_wnd_resource = nullptr;
    lumora::DtResource* country_flags_resource = nullptr;
    lumora::DtResource* gui_resource = nullptr;
    lumora::DtResource* in_game_resource = nullptr;
    lumora::DtResource* effects_resource = nullptr;
    lumora::DtResource* buff_icons_resource = nullptr;
    lumora::Palette country_flags_palette;
    lumora::Palette marker_animations;
    lumora::Palette dart_animations;
    lumora::Palette effect_animations;
    lumora::Map<AnimationKey, MonsterAnimation*> monster_animations;
    lumora::Map<AnimationKey, IAObjectAnimation*> ia_object_animations;
    lumora::Map<lumora::u16, lumora::ColorRemapSet*> monster_palettes;  // by the monster's data-tree number

private:
    // Empties the picture and animation slots of tree.
    void ClearSlots(GuiTree tree);
    // Fills the picture and pressed-copy slots of tree that come from node by name from palette; false
    // after the assertion of a pressed copy without its source.
    bool FillSlots(lumora::DtResource* resource, GuiTree tree, const char* node, lumora::Palette& palette);
    // Fills the animation slots of tree by name from palette.
    void FillAnimationSlots(GuiTree tree, lumora::Palette& palette);
    // Exports each of the nodes into palette and fills its slots; a node that fails is skipped.
    bool LoadOptionalNodes(lumora::DtResource* resource, GuiTree tree, const char* const* nodes,
                           lumora::u32 count, lumora::Palette& palette);
    bool LoadMonsterPalette(lumora::u16 id_dt, lumora::ColorRemapSet& set);
};
