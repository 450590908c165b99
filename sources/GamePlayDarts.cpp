// GamePlay: the session's missiles, updated after the effects and drawn with the world's objects.
#include "sources/FX/DartBase.h"
#include "sources/GamePlay.h"

void GamePlay::UpdateDarts() {
    // Removing a dart shifts only those after it.
    for (lumora::u32 i = darts.size(); i-- > 0;) {
        DartBase* dart = darts[i];
        dart->Update();
        if (!dart->flying)
            RemoveDart(dart);
    }
}

void GamePlay::RemoveDart(DartBase* dart) {
    if (!dart)
        return;
    fx_manager.RemoveFor(dart);
    cursor.RemoveTarget(dart);
    for (lumora::u32 i = 0; i < darts.size(); ++i) {
        if (darts[i] == dart) {
            darts.erase(darts.begin() + i, darts.begin() + i + 1);
            break;
        }
    }
    delete dart;
}

void GamePlay::DrawDarts() {
    for (DartBase* dart : darts)
        dart->Draw();
}

void GamePlay::ClearDarts() {
    for (DartBase* dart : darts) {
        fx_manager.RemoveFor(dart);
        delete dart;
    }
    darts.clear();
}
