// Fuzz target: the demo interactive object's animation tree "ia_objects/object1" or its image page
// replaced, then the kind loaded through the shared graphics and an object taken through every state.
#include <string>

#include "sources/Animation/IAObjectAnimation.h"
#include "sources/GameGraphics.h"
#include "sources/GlobalData.h"
#include "sources/InteractiveObjects/InteractiveObject.h"
#include "tests/fuzz/reader_world.h"

namespace {

fuzz::ReaderFamily& Family() {
    static fuzz::ReaderFamily family(
        [](const std::string& entry) { return entry.rfind("ia_objects/", 0) == 0; },
        [](fuzz::ReaderRun& run) {
            GlobalData data;
            data.system = &run.system;
            data.system2 = &run.system;
            data.render = &run.render;
            GameGraphics graphics;
            graphics.g_data = &data;
            data.game_graphics = &graphics;
            IAObjectAnimation* animation = graphics.GetIAObjectAnimation(1, 0);
            IAObject object;
            object.Init(&data);
            object.SetAnimation(animation);
            for (lumora::i32 state : {0, 1, 2, 3, 4, 0xFFFF}) {
                object.SetState(state);
                for (int update = 0; update < 40; ++update)
                    object.Update();
            }
            graphics.ClearIAObjectAnimations();
        });
    return family;
}

}  // namespace

DM_READER_FUZZ_TARGET(Family)
