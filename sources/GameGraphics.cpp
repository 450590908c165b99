// GameGraphics: the store of the pictures that more than one screen uses, in numbered slots.
#include "sources/GameGraphics.h"

#include "engine/data/dt_resource.h"
#include "engine/render/color_remap.h"

GameGraphics::GameGraphics() = default;

GameGraphics::~GameGraphics() {
    ClearMonsterAnimations();
    ClearIAObjectAnimations();
    ClearMonsterPalettes();
    delete main_wnd_resource;
    delete country_flags_resource;
    delete gui_resource;
    delete in_game_resource;
    delete effects_resource;
    delete buff_icons_resource;
}

void GameGraphics::ClearMonsterAnimations() {
    monster_animations.clear();
}

void GameGraphics::ClearIAObjectAnimations() {
    ia_object_animations.clear();
}

void GameGraphics::ClearMonsterPalettes() {
    for (auto it = monster_palettes.begin(); it != monster_palettes.end(); ++it)
        delete it->value;
    monster_palettes.clear();
}
