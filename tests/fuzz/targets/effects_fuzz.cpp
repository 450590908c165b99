// Fuzz target: server effects as the game server puts them into its packets and actions, queued with
// delays on a small world (the local hero, another hero and a monster) and applied through the effect
// handlers, with the visual effects they start updated alongside.
#include <cstdlib>
#include <cstring>

#include "engine/system/system.h"
#include "host/testing.h"
#include "sources/Actions_Effects/EffectsManager.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/Actors/RemotePlayer.h"
#include "sources/Actors/SolidMonster.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/PathFinder.h"
#include "tests/fuzz/actor_world.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// One input record: the 8 effect bytes, then the delay in update steps (u8) and an operation byte
// (bit 0: one update step after queueing; bit 1: the effects of the record's actor applied at once).
constexpr size_t kRecordSize = 10;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static host::test::TempProgramFolder folder;
    fuzz::AssertTally::BeginInput();
    {
        lumora::System system;
        system.Init("Duskmere", 0x159000);
        {
            GlobalData g_data;
            g_data.system = &system;
            PathFinder finder;
            g_data.path_finder = &finder;
            GamePlay play;
            fuzz::WireSession(play, &g_data);
            for (int y = 0; y < 20; ++y)
                play.location.scheme[SchemeIndex(14, y)] = 0x00;
            play.local_player = fuzz::Place<LocalPlayer>(play, &g_data, 1, {5, 5});
            fuzz::Place<RemotePlayer>(play, &g_data, 2, {9, 5});
            fuzz::Place<fuzz::Monster>(play, &g_data, 3, {20, 20});
            for (size_t at = 0; at + kRecordSize <= size; at += kRecordSize) {
                const uint8_t* record = data + at;
                EffectData effect;
                effect.actor_id = static_cast<lumora::u16>(record[0] | record[1] << 8);
                effect.effect_id = record[2];
                memcpy(effect.data, record + 3, sizeof(effect.data));
                play.effects_manager.QueueEffect(effect, record[8] * 2184);
                if (record[9] & 1) {
                    play.effects_manager.Update();
                    play.fx_manager.Update();
                    for (auto it = play.actors.begin(); it != play.actors.end(); ++it)
                        it->value->UpdateBuffs();
                }
                if (record[9] & 2)
                    play.effects_manager.ApplyFor(effect.actor_id);
            }
            play.effects_manager.ApplyAll();
            play.fx_manager.Update();
            for (auto it = play.actors.begin(); it != play.actors.end(); ++it)
                it->value->ClearBuffs();
        }
        system.Shutdown();
    }
    fuzz::AssertTally::EndInput();
    return 0;
}

std::vector<fuzz::Seed> fuzz::Seeds() {
    // Records written out from the effect layouts: damage, a buff and its removal, a jump, set health.
    const fuzz::Bytes mixed = {
        3, 0, 1,  0,  20, 0,  0,  0,   0, 1,  // damage 20 of type 0 to the monster
        1, 0, 8,  19, 7,  0,  5,  0,   2, 1,  // stun, id 7, 5 s on the local hero
        1, 0, 8,  25, 8,  0,  1,  0,   0, 1,  // frozen, id 8
        1, 0, 9,  19, 7,  0,  0,  0,   0, 1,  // stun 7 removed
        2, 0, 22, 0,  0,  0,  1,  0,   0, 1,  // jump next to the local hero
        1, 0, 22, 0,  25, 3,  0,  0,   0, 3,  // jump behind the wall
        2, 0, 19, 0,  60, 0,  50, 0,   0, 1,  // health above its maximum
        1, 0, 23, 4,  5,  0,  0,  0,   0, 1,  // statistics of the local hero
        2, 0, 11, 1,  2,  3,  4,  5,   0, 1,  // resists for another hero
        3, 0, 30, 0,  40, 40, 0,  0,   0, 1,  // beam to a cell off the map
        1, 0, 8,  28, 9,  0,  0,  128, 0, 1,  // a bond of 32768 s
        1, 0, 9,  28, 10, 0,  0,  0,   0, 1,  // removal before arrival
        1, 0, 8,  28, 10, 0,  1,  0,   0, 1,  // its arrival
    };
    return {{"mixed.bin", mixed}};
}
