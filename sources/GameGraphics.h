// GameGraphics: the store of the pictures that more than one screen uses, in numbered slots.
#pragma once

#include "engine/core/map.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/data/palette.h"
#include "sources/GuiPictureId.h"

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
    bool LoadGuiGraphics();
    bool LoadCountryFlagsGraphic();
    // Slots 0..3; true at once while the main-window resource exists.
    bool LoadMainWndGraphic();
    // Frees the main-window resource and empties slots 0..3; the next LoadMainWndGraphic reads them again.
    void ReleaseMainWndGraphic();
    bool LoadInGameResources();
    bool LoadAnimationDB();
    bool LoadEffectsGraphic();
    bool LoadBuffIcons();

    // The first flag picture of that name, or null.
    lumora::Picture* GetCountryFlag(const char* name);
    lumora::Picture* GetRankIcon(lumora::i32 alliance, lumora::i32 rank);
    lumora::Picture* GetSmallRankIcon(lumora::i32 alliance, lumora::i32 rank);

    // Remap number index of the monster's colour set, or null.
    const lumora::ColorRemap* GetMonsterPalette(lumora::u16 id_dt, lumora::i16 index);
    MonsterAnimation* GetMonsterAnimation(lumora::u16 id_dt, lumora::u16 id_anim);
    IAObjectAnimation* GetIAObjectAnimation(lumora::u16 id_dt, lumora::u16 id_anim);
    void ClearMonsterAnimations();
    void ClearIAObjectAnimations();
    void ClearMonsterPalettes();

    // Indexed by GuiPictureId; a null slot draws nothing.
    lumora::Picture* pictures[GPI_COUNT] = {};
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
};
