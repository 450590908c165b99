// Camera: following the local hero and the cursor.
#include "sources/Camera.h"

#include "engine/render/render2d.h"
#include "sources/Actors/BaseActor.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Location.h"

using namespace lumora;

namespace {

constexpr i32 kLocationPixels = Map_Total_Cells * kCellSide;

// The origin on one axis: the hero centred (less half a cell), half-way to the cursor while following,
// then at least 0 and at most the location less the screen.
i32 Origin(Fixed hero, Fixed cursor, i32 screen, bool follow) {
    i32 origin = (hero - ((screen & ~1) / 2 - kCellSide / 2) * kFixedOne) >> 16;
    if (follow)
        origin -= (hero - cursor) >> 17;
    if (origin < 0)
        origin = 0;
    if (origin > kLocationPixels - screen)
        origin = kLocationPixels - screen;
    return origin;
}

}  // namespace

void Camera::Update() {
    GamePlay* play = g_data->game_play;
    const BaseActor* hero = play ? play->local_player : nullptr;
    if (!hero || !hero->initialised)
        return;
    const FixedPoint& cursor = play->cursor.PixelPosition();
    x = Origin(hero->PixelPosition().x, cursor.x, g_data->render->GetWidth(), follow != 0);
    y = Origin(hero->PixelPosition().y, cursor.y, g_data->render->GetHeight(), follow != 0);
}
