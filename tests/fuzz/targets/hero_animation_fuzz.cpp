// Fuzz target: the hero animation data: one of the body part trees, their sprite trees, the strike
// descriptions or the skin palettes replaced, then the whole load as the first game session runs it.
#include <string>

#include "sources/Animation/HeroAnimationDB.h"
#include "sources/GameGraphics.h"
#include "sources/GlobalData.h"
#include "tests/fuzz/reader_world.h"

namespace {

fuzz::ReaderFamily& Family() {
    static fuzz::ReaderFamily family([](const std::string& entry) { return entry.rfind("man/", 0) == 0; },
                                     [](fuzz::ReaderRun& run) {
                                         GlobalData data;
                                         GameGraphics graphics;
                                         HeroAnimationDB animations;
                                         data.system = &run.system;
                                         data.system2 = &run.system;
                                         data.render = &run.render;
                                         data.game_graphics = &graphics;
                                         data.hero_animation_db = &animations;
                                         graphics.g_data = &data;
                                         graphics.LoadAnimationDB();
                                     });
    return family;
}

}  // namespace

DM_READER_FUZZ_TARGET(Family)
