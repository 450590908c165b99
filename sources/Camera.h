// Camera: the view origin that keeps the local hero, or the middle between it and the cursor, in view.
#pragma once

#include "engine/core/types.h"

struct GlobalData;

// The game session's camera; Update once per in-game step and when a location has been entered.
class Camera {
public:
    // Centres the local hero (once initialised), moves half-way towards the cursor while following, then
    // clamps each axis to 0 and to the location's size minus the screen's; a screen larger than the
    // location gets a negative origin.
    void Update();

    GlobalData* g_data = nullptr;
    lumora::i32 x = 0;  // the location pixel at the view's top-left corner
    lumora::i32 y = 0;
    lumora::i32 follow = 0;  // 1: the view centres on the middle between the hero and the cursor
};
