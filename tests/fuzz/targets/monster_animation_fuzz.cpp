// Fuzz target: the demo monsters' data: one of their description files "_descr.dat", animation trees,
// image pages or colour sets replaced, then both kinds loaded through the shared graphics and every state,
// direction and attack description asked for, as the game session and the strike operations ask.
#include <string>

#include "sources/Animation/AnimationPlayer.h"
#include "sources/Animation/MonsterAnimation.h"
#include "sources/GameGraphics.h"
#include "sources/GlobalData.h"
#include "sources/Tables/StringTable.h"
#include "tests/fuzz/reader_world.h"

namespace {

fuzz::ReaderFamily& Family() {
    static fuzz::ReaderFamily family(
        [](const std::string& entry) { return entry.rfind("monsters/", 0) == 0; },
        [](fuzz::ReaderRun& run) {
            GlobalData data;
            StringTable monster_dts;
            data.system = &run.system;
            data.system2 = &run.system;
            data.render = &run.render;
            data.monster_dts = &monster_dts;
            monster_dts.Bind(&run.system, nullptr);
            if (!monster_dts.LoadTable("monsters_dt.dat"))
                return;
            GameGraphics graphics;
            graphics.g_data = &data;
            data.game_graphics = &graphics;
            for (lumora::u16 kind = 1; kind <= 2; ++kind) {
                graphics.GetMonsterPalette(kind, 0);
                MonsterAnimation* animation = graphics.GetMonsterAnimation(kind, 0);
                if (!animation)
                    continue;
                for (lumora::i32 state = -1; state <= 11; ++state) {
                    animation->HasAnimationForState(state);
                    for (lumora::i32 direction = -1; direction <= 4; ++direction) {
                        AnimationPlayer player;
                        player.Set(animation->GetAnimation(state, direction), 1);
                        player.Advance(7);
                        if (state >= 2 && state <= 4 && animation->HasAnimationForState(state))
                            animation->GetAttackDescription(state, direction);
                    }
                }
            }
            graphics.ClearMonsterAnimations();
            graphics.ClearMonsterPalettes();
        });
    return family;
}

}  // namespace

DM_READER_FUZZ_TARGET(Family)
