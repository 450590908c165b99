// Fuzz target: the data trees and their pictures as the shared graphics read them (the GUI, flag, main
// window, in-game, effect and buff icon trees): one tree file or one of its image files replaced.
#include <string>

#include "sources/GameGraphics.h"
#include "sources/GlobalData.h"
#include "sources/Tables/StringTable.h"
#include "tests/fuzz/reader_world.h"

namespace {

fuzz::ReaderFamily& Family() {
    static fuzz::ReaderFamily family(
        [](const std::string& entry) {
            return entry.rfind("ingame/", 0) == 0 || entry.rfind("icons/", 0) == 0 ||
                   entry.rfind("fxs/", 0) == 0;
        },
        [](fuzz::ReaderRun& run) {
            GlobalData data;
            GameGraphics graphics;
            StringTable monster_dts;
            monster_dts.Bind(&run.system, nullptr);
            data.system = &run.system;
            data.system2 = &run.system;
            data.render = &run.render;
            data.game_graphics = &graphics;
            data.monster_dts = &monster_dts;
            if (!graphics.Init(&data))
                return;
            graphics.LoadMainWndGraphic();
            graphics.LoadInGameResources();
            graphics.LoadEffectsGraphic();
            graphics.LoadBuffIcons();
        });
    return family;
}

}  // namespace

DM_READER_FUZZ_TARGET(Family)
